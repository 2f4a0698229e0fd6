// The imported expenses that still wait for their review, oldest first.
#pragma once

#include "store/Date.h"

#include <QList>
#include <QString>

class Expense;

namespace ExpenseReviewQueue {

struct Candidate
{
    Date createdAt;
    // The upper-case id text, which orders expenses created at the same instant.
    QString idText;
    Expense* expense = nullptr;
};

// Not deleted, still in its context, without review date and not in the trash (a locked expense with a
// trash date is not in it).
bool waits(const Expense& expense);
// By creation, then by id text.
QList<Expense*> ordered(QList<Candidate> candidates);
QList<Expense*> of(const QList<Expense*>& expenses);

} // namespace ExpenseReviewQueue
