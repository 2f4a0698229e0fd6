// The match of one expense against the list's filter.
#include "expenses/ExpenseListFilter.h"

#include "expenses/ExpenseListEntry.h"
#include "expenses/ExpenseSearch.h"
#include "model/Expense.h"

// Tests one expense against period, category and search text. The overload for a live expense
// fills a bare entry with only the date and category, so its search fields are folded only after
// those two have passed.
bool ExpenseListFilter::matches(const Expense& expense, const Date& now) const
{
    ExpenseListEntry entry;
    entry.invoiceDate = expense.invoiceDate();
    entry.categoryKey = expense.categoryKey();
    if (!matches(entry, period.dateInterval(now), std::nullopt))
        return false;
    return matchesSearchText(expense);
}

bool ExpenseListFilter::matchesSearchText(const Expense& expense) const
{
    const std::optional<ExpenseSearch> search = ExpenseSearch::parse(searchText);
    return !search || search->matches(ExpenseSearch::foldedFields(expense), ExpenseSearch::grossText(expense));
}

bool ExpenseListFilter::matches(const ExpenseListEntry& entry, const std::optional<std::pair<Date, Date>>& interval,
    const std::optional<ExpenseSearch>& search) const
{
    if (interval && (entry.invoiceDate < interval->first || !(entry.invoiceDate < interval->second)))
        return false;
    if (categoryKey) {
        // With the no-category key, an entry holding a key fails, even an empty one. Otherwise the
        // optionals are compared, so an entry without a key differs from every chosen key.
        if (*categoryKey == QLatin1String(noCategoryKey) ? entry.categoryKey.has_value() : entry.categoryKey != categoryKey)
            return false;
    }
    return !search || search->matches(entry.foldedSearchFields, entry.grossText);
}
