// Which documents belong to a cancelled case (an original, its cancellation and the corrections of
// it) that the invoice list hides, and how many cases a list holds.
#pragma once

#include <QList>
#include <QSet>
#include <QUuid>

class Invoice;

namespace CancelledDocuments {

struct Hidden
{
    QSet<QUuid> ids;
    int caseCount = 0;
};

// Over all live invoices of a company, whatever the period. Trashed documents are never hidden.
Hidden hiddenIDs(const QList<Invoice *> &invoices);
// The cases among the listed documents: a cancellation or correction counts under its original.
int hiddenCaseCount(const QList<Invoice *> &invoices, const QSet<QUuid> &hidden);

} // namespace CancelledDocuments
