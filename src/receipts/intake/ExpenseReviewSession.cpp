// Stepping through several expenses one by one.
#include "receipts/intake/ExpenseReviewSession.h"

#include "model/Expense.h"
#include "store/Date.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <QStringList>

ExpenseReviewSession::ExpenseReviewSession(ObjectContext& context, QList<ObjectID> expenseIDs)
    : m_context(context)
    , m_expenseIDs(std::move(expenseIDs))
{ }

Expense* ExpenseReviewSession::expense(int index) const
{
    if (index < 0 || index >= total())
        return nullptr;
    const Result<ManagedObject*> loaded = m_context.existingObject(m_expenseIDs[index]);
    if (!loaded.ok())
        return nullptr;
    auto* expense = ManagedObject::as<Expense>(loaded.value());
    // Tested anew on each call, so an expense reviewed or moved to the trash elsewhere during the
    // session is passed over.
    if (!expense || expense->isDeleted() || expense->isTrashed() || !expense->needsReview())
        return nullptr;
    return expense;
}

std::optional<int> ExpenseReviewSession::currentIndex() const
{
    // Searches without moving the position; only markReviewed(), skip() and discard() advance it.
    for (int i = m_index; i < std::max(m_index, total()); ++i) {
        if (expense(i))
            return i;
    }
    return std::nullopt;
}

void ExpenseReviewSession::markReviewed(int i)
{
    ++m_reviewed;
    // Continues from i, not from the old position: if 2 and 3 were passed over and 4 was shown,
    // the next search starts at 5.
    m_index = i + 1;
}

void ExpenseReviewSession::skip(int i)
{
    ++m_skipped;
    m_index = i + 1;
}

ExpenseReviewSession::DiscardOutcome ExpenseReviewSession::discard(Expense& expense, int i)
{
    // Advances before the checks, so a refused or failed discard moves on as well. That expense
    // still needs review but does not come up again in this session.
    m_index = i + 1;
    ObjectContext* context = expense.managedObjectContext();
    if (expense.isLocked() || !context)
        return DiscardOutcome::refused;
    // Must be taken before the setters below, since it is the state a failed save returns to.
    const ChangeSnapshot before = context->changeSnapshot();
    const Date now = Date::now();
    expense.setTrashedAt(now);
    expense.setUpdatedAt(now);
    if (!saveOrRollBack(*context, before, QStringLiteral("Aktion")))
        return DiscardOutcome::failed;
    ++m_discarded;
    return DiscardOutcome::discarded;
}

QString ExpenseReviewSession::summaryText() const
{
    QStringList lines;
    const auto add = [&lines](const char* key, int count) {
        // With 2 reviewed, 0 skipped and 1 discarded, the summary has two parts.
        if (count > 0)
            lines.append(LocalizedStrings::plural(QString::fromUtf8(key), double(count), { qint64(count) }));
    };
    add("expense.review.reviewed %lld", m_reviewed);
    add("expense.review.skipped %lld", m_skipped);
    add("expense.review.discarded %lld", m_discarded);
    return lines.join(QStringLiteral(" · "));
}
