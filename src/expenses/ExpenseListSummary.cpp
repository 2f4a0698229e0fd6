// The totals of a list of expenses.
#include "expenses/ExpenseListSummary.h"

#include "expenses/ExpenseListEntry.h"
#include "model/Expense.h"
#include "tax/Money.h"

#include <map>

ExpenseListSummary ExpenseListSummary::of(
    const QList<Expense*>& expenses, const QString& baseCurrencyCode, bool splitByRate)
{
    QList<ExpenseListEntry> entries;
    entries.reserve(expenses.size());
    for (Expense* expense : expenses)
        entries.append(ExpenseListEntry::of(*expense, baseCurrencyCode, splitByRate));
    QList<const ExpenseListEntry*> pointers;
    pointers.reserve(entries.size());
    for (const ExpenseListEntry& entry : std::as_const(entries))
        pointers.append(&entry);
    return of(pointers, splitByRate);
}

ExpenseListSummary ExpenseListSummary::of(const QList<const ExpenseListEntry*>& entries, bool splitByRate)
{
    ExpenseListSummary summary;
    summary.count = int(entries.size());
    // Shares of equal rates only; they are rounded once, at the end.
    std::map<double, double> byRate;
    for (const ExpenseListEntry* entry : entries) {
        if (!entry->amounts) {
            ++summary.unconvertedCount;
            continue;
        }
        summary.totals = summary.totals + *entry->amounts;
        if (!entry->markedPaid)
            summary.openGross = Money::roundedToCents(summary.openGross + entry->amounts->gross);
        if (splitByRate) {
            for (const auto& [rate, share] : entry->inputTaxShares)
                byRate[rate] += share;
        }
    }
    for (auto it = byRate.crbegin(); it != byRate.crend(); ++it) {
        const double amount = Money::roundedToCents(it->second);
        if (amount != 0)
            summary.inputTaxByRate.append({ it->first, amount });
    }
    return summary;
}
