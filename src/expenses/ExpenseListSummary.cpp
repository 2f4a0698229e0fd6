// The totals of a list of expenses.
#include "expenses/ExpenseListSummary.h"

#include "expenses/ExpenseListEntry.h"
#include "model/Expense.h"
#include "tax/Money.h"

#include <algorithm>

// Adds expenses up in whole cents and turns the sums into amounts only at the end. The overload
// for expenses prepares entries and hands them to the one for entries, which feeds an accumulator:
// converted expenses enter the sums, the others only the two counts.
ExpenseListSummary ExpenseListSummary::of(
    const QList<Expense*>& expenses, const QString& baseCurrencyCode, bool splitByRate)
{
    QList<ExpenseListEntry> entries;
    entries.reserve(expenses.size());
    for (Expense* expense : expenses)
        entries.append(ExpenseListEntry::of(*expense, baseCurrencyCode, splitByRate));
    // These point into the local entries, which must neither grow nor go away before the sum is
    // made.
    QList<const ExpenseListEntry*> pointers;
    pointers.reserve(entries.size());
    for (const ExpenseListEntry& entry : std::as_const(entries))
        pointers.append(&entry);
    return of(pointers, splitByRate);
}

void ExpenseListSummary::Accumulator::add(qint64 grossCents, qint64 inputTaxCents, qint64 netCostCents, bool markedPaid,
    const std::pair<double, double>* shares, qsizetype shareCount)
{
    ++m_count;
    // The amounts are whole cents, so rounding each addition to cents is adding their cent counts.
    m_gross += grossCents;
    m_inputTax += inputTaxCents;
    m_netCost += netCostCents;
    // A negative gross lowers the open amount too: 10000 and -2500 cents unpaid leave 7500.
    if (!markedPaid)
        m_open += grossCents;
    for (qsizetype i = 0; i < shareCount; ++i) {
        // Not a structured binding: clang 14, which builds the fuzz targets, cannot capture one.
        const auto& rate = shares[i].first;
        const auto& share = shares[i].second;
        const auto same = std::find_if(m_byRate.begin(), m_byRate.end(), [rate](const auto& sum) { return sum.first == rate; });
        if (same == m_byRate.end())
            m_byRate.append({ rate, share });
        else
            same->second += share;
    }
}

ExpenseListSummary ExpenseListSummary::Accumulator::result() const
{
    ExpenseListSummary summary;
    summary.count = m_count;
    summary.unconvertedCount = m_unconverted;
    summary.totals = { double(m_gross) / 100, double(m_inputTax) / 100, double(m_netCost) / 100 };
    summary.openGross = double(m_open) / 100;
    // Sorting a copy leaves the accumulator unchanged, so more can be added after a result is
    // read.
    QList<std::pair<double, double>> byRate = m_byRate;
    std::sort(byRate.begin(), byRate.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [rate, sum] : std::as_const(byRate)) {
        // Rounding the sum keeps small shares: 0.004 twice at one rate gives 0.008 and so 0.01,
        // where rounding each first would give nothing.
        const double amount = Money::roundedToCents(sum);
        if (amount != 0)
            summary.inputTaxByRate.append({ rate, amount });
    }
    return summary;
}

ExpenseListSummary ExpenseListSummary::of(const QList<const ExpenseListEntry*>& entries, bool splitByRate)
{
    Accumulator sum;
    for (const ExpenseListEntry* entry : entries) {
        if (!entry->amounts) {
            sum.addUnconverted();
            continue;
        }
        // Without the split the null pointer comes with a count of zero, so it is never read.
        sum.add(entry->grossCents, entry->inputTaxCents, entry->netCostCents, entry->markedPaid,
            splitByRate ? entry->inputTaxShares.constData() : nullptr, splitByRate ? entry->inputTaxShares.size() : 0);
    }
    return sum.result();
}
