// What the expense list narrows to: a period of the invoice date, a payment status, a category and a
// search text.
#pragma once

#include "expenses/ExpenseStatusFilter.h"
#include "model/ExpensePeriod.h"
#include "store/Date.h"

#include <QString>

#include <optional>
#include <utility>

class Expense;
struct ExpenseListEntry;
struct ExpenseSearch;

struct ExpenseListFilter
{
    // The category key that keeps only expenses without a category.
    static constexpr char noCategoryKey[] = "__none__";

    ExpensePeriod period = ExpensePeriod::all;
    // Applied by the list after the match.
    ExpenseStatusFilter status = ExpenseStatusFilter::all;
    // None: every category; an empty key counts as a category.
    std::optional<QString> categoryKey;
    QString searchText;

    bool operator==(const ExpenseListFilter& other) const
    {
        return period == other.period && status == other.status && categoryKey == other.categoryKey
            && searchText == other.searchText;
    }

    // Period (start included, end excluded, local midnight), category and search; not the status.
    bool matches(const Expense& expense, const Date& now) const;
    bool matchesSearchText(const Expense& expense) const;

    // The same test over a prepared expense, with the period's interval and the search read once.
    bool matches(const ExpenseListEntry& entry, const std::optional<std::pair<Date, Date>>& interval,
        const std::optional<ExpenseSearch>& search) const;
};
