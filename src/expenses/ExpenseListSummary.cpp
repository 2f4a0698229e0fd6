// The totals of a list of expenses.
#include "expenses/ExpenseListSummary.h"

#include "expenses/ExpenseListEntry.h"
#include "model/Expense.h"
#include "tax/Money.h"

#include <algorithm>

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
    // The amounts are whole cents, so rounding each addition to cents is adding their cent counts.
    qint64 gross = 0;
    qint64 inputTax = 0;
    qint64 netCost = 0;
    qint64 open = 0;
    // Shares of exactly equal rates only; they are rounded once, at the end. Lists hold few rates.
    QList<std::pair<double, double>> byRate;
    for (const ExpenseListEntry* entry : entries) {
        if (!entry->amounts) {
            ++summary.unconvertedCount;
            continue;
        }
        gross += entry->grossCents;
        inputTax += entry->inputTaxCents;
        netCost += entry->netCostCents;
        if (!entry->markedPaid)
            open += entry->grossCents;
        if (!splitByRate)
            continue;
        for (const auto& [rate, share] : entry->inputTaxShares) {
            const auto same = std::find_if(byRate.begin(), byRate.end(), [rate](const auto& sum) { return sum.first == rate; });
            if (same == byRate.end())
                byRate.append({ rate, share });
            else
                same->second += share;
        }
    }
    summary.totals = { double(gross) / 100, double(inputTax) / 100, double(netCost) / 100 };
    summary.openGross = double(open) / 100;
    std::sort(byRate.begin(), byRate.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [rate, sum] : std::as_const(byRate)) {
        const double amount = Money::roundedToCents(sum);
        if (amount != 0)
            summary.inputTaxByRate.append({ rate, amount });
    }
    return summary;
}
