// The payment statuses of the expense list.
#include "expenses/ExpenseStatusFilter.h"

#include "expenses/ExpenseListEntry.h"
#include "store/RawValueTable.h"

namespace {

// The names are the texts of "expense.filter." + raw text.
constexpr auto expenseStatusFilterTable = rawValueTable<ExpenseStatusFilter>({
    { ExpenseStatusFilter::all, u"all" },
    { ExpenseStatusFilter::open, u"open" },
    { ExpenseStatusFilter::overdue, u"overdue" },
    { ExpenseStatusFilter::paid, u"paid" },
    { ExpenseStatusFilter::toReview, u"toReview" },
}, u"expense.filter.");

} // namespace

// Answers which expenses a status filter lets through, and reads its cases, raw texts and titles
// from one table. Both keeps overloads end in the same switch over a list entry, so the rules
// stand in one place.
QList<ExpenseStatusFilter> ExpenseStatusFilter::allCases()
{
    return expenseStatusFilterTable.allCases();
}

std::optional<ExpenseStatusFilter> ExpenseStatusFilter::fromRawValue(const QString& raw)
{
    return expenseStatusFilterTable.fromRawValue(raw);
}

QString ExpenseStatusFilter::rawValue() const
{
    return expenseStatusFilterTable.rawValue(*this);
}

QString ExpenseStatusFilter::title() const
{
    return expenseStatusFilterTable.localizedName(*this);
}

bool ExpenseStatusFilter::keeps(const Expense& expense, const Date& now) const
{
    // Reduces the expense to its list entry and the moment to a local day, so that both overloads
    // give the same answer.
    return keeps(ExpenseListEntry::statusOf(expense), now.localDay());
}

bool ExpenseStatusFilter::keeps(const ExpenseListEntry& entry, const QDate& today) const
{
    switch (m_value) {
    case all:
        return true;
    case open:
        // The due date plays no part: an unpaid expense counts as open, overdue or not.
        return !entry.markedPaid;
    case overdue:
        return entry.isOverdue(today);
    case paid:
        return entry.markedPaid;
    case toReview:
        return entry.needsReview;
    }
    return false;
}
