// The review queue of expenses.
#include "expenses/ExpenseReviewQueue.h"

#include "model/Expense.h"

#include <QUuid>

#include <algorithm>

namespace ExpenseReviewQueue {

// Filters expenses down to those waiting for review and puts them in a repeatable order. `of`
// copies the sort values of each waiting expense into a candidate, and `ordered` sorts these and
// returns the bare pointers.
bool waits(const Expense& expense)
{
    return !expense.isDeleted() && expense.isValid() && expense.managedObjectContext() && expense.needsReview()
        && !expense.isTrashed();
}

QList<Expense*> ordered(QList<Candidate> candidates)
{
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt < b.createdAt;
        // `std::sort` doesn't keep the order of equal elements, so the id decides between expenses
        // created at the same instant.
        return a.idText < b.idText;
    });
    QList<Expense*> queue;
    queue.reserve(candidates.size());
    for (const Candidate& candidate : std::as_const(candidates))
        queue.append(candidate.expense);
    return queue;
}

QList<Expense*> of(const QList<Expense*>& expenses)
{
    QList<Candidate> candidates;
    for (Expense* expense : expenses) {
        // Dereferenced untested, so the list must hold no null pointers.
        if (waits(*expense))
            candidates.append({ expense->createdAt(), expense->id().toString(QUuid::WithoutBraces).toUpper(), expense });
    }
    return ordered(std::move(candidates));
}

} // namespace ExpenseReviewQueue
