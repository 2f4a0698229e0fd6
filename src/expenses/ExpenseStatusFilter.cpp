// The payment statuses of the expense list.
#include "expenses/ExpenseStatusFilter.h"

#include "expenses/ExpenseListEntry.h"
#include "store/LocalizedStrings.h"

namespace {

const char* const statusRawValues[] = { "all", "open", "overdue", "paid", "toReview" };

} // namespace

QList<ExpenseStatusFilter> ExpenseStatusFilter::allCases()
{
    return { all, open, overdue, paid, toReview };
}

std::optional<ExpenseStatusFilter> ExpenseStatusFilter::fromRawValue(const QString& raw)
{
    for (ExpenseStatusFilter status : allCases()) {
        if (status.rawValue() == raw)
            return status;
    }
    return std::nullopt;
}

QString ExpenseStatusFilter::rawValue() const
{
    return QString::fromLatin1(statusRawValues[m_value]);
}

QString ExpenseStatusFilter::title() const
{
    return LocalizedStrings::text(QStringLiteral("expense.filter.") + rawValue());
}

bool ExpenseStatusFilter::keeps(const Expense& expense, const Date& now) const
{
    return keeps(ExpenseListEntry::statusOf(expense), now.localDay());
}

bool ExpenseStatusFilter::keeps(const ExpenseListEntry& entry, const QDate& today) const
{
    switch (m_value) {
    case all:
        return true;
    case open:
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
