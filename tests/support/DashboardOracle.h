// The dashboard's figures computed in full from the fetched records, one record after the other:
// what the tests compare every reading of them against, the stored shares and the window's unsaved
// changes on top of them alike.
#pragma once

#include "reports/AccountingScope.h"
#include "reports/DashboardShareArithmetic.h"
#include "reports/DashboardMetrics.h"

#include "model/Expense.h"
#include "model/Invoice.h"
#include "payments/PaymentAllocationLookup.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace DashboardOracle {

// The null test comes first, as the later ones call into the object.
inline bool isLive(const ManagedObject* object)
{
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

// Invoices are added first, then expenses, into integer totals that DashboardShareArithmetic turns
// into the metrics. Without periods only the open quote count is filled in.
inline DashboardMetrics compute(const DashboardMetrics::Inputs& inputs)
{
    DashboardMetrics none;
    none.openQuoteCount = inputs.openQuoteCount;
    const std::optional<DashboardShareArithmetic::Periods> periods = DashboardShareArithmetic::periodsOf(inputs);
    if (!periods)
        return none;
    const AccountingScope month = AccountingScope::make(periods->monthStart, periods->monthEnd, ReportDateBasis::payment, inputs.now);
    const AccountingScope year = AccountingScope::make(periods->yearStart, periods->yearEnd, ReportDateBasis::payment, inputs.now);
    // The chart ends with the month's own end, so a payment of this month counts in the month and
    // in a chart column as well.
    const AccountingScope chart = AccountingScope::make(periods->chartStart, periods->monthEnd, ReportDateBasis::payment, inputs.now);
    const QList<Date> starts = chart.monthStarts();
    const auto chartMonth = [&](const Date& date) -> std::optional<size_t> {
        if (!chart.contains(date) || starts.isEmpty() || date < starts.first())
            return std::nullopt;
        // The first start after the date, less one, is its month: with starts on 1 January, 1
        // February and 1 March, 14 February gives 2 - 1 = 1. A date before the first start would
        // wrap below zero, hence the test above.
        return size_t(std::upper_bound(starts.cbegin(), starts.cend(), date) - starts.cbegin()) - 1;
    };
    DashboardShareArithmetic::Totals totals;
    totals.income.assign(size_t(starts.size()), 0);
    totals.expenses.assign(size_t(starts.size()), 0);

    PaymentAllocationLookup lookup;
    lookup.splitsByCategory = inputs.net;
    const QSet<const Invoice*> owed(inputs.outstandingInvoices.cbegin(), inputs.outstandingInvoices.cend());
    QSet<const Invoice*> counted;
    const auto addInvoice = [&](const Invoice* invoice, bool paid) {
        // An invoice in both lists is counted once. The paid list is added first, so such an
        // invoice counts as paid, while `owed` still reports it as outstanding.
        if (!isLive(invoice) || counted.contains(invoice))
            return;
        counted.insert(invoice);
        const DashboardShareArithmetic::InvoiceAmounts amounts
            = DashboardShareArithmetic::invoiceAmounts(*invoice, paid, owed.contains(invoice), inputs.country, lookup);
        for (const auto& [date, units] : amounts.events) {
            const qint64 amount = inputs.net ? units.net : units.gross;
            totals.revenueMonth += month.contains(date) ? amount : 0;
            totals.revenueYear += year.contains(date) ? amount : 0;
            if (const std::optional<size_t> at = chartMonth(date))
                totals.income[*at] += amount;
        }
        if (amounts.receivable)
            totals.receivables += inputs.net ? amounts.receivable->net : amounts.receivable->gross;
    };
    for (const Invoice* invoice : inputs.paidInvoices)
        addInvoice(invoice, true);
    for (const Invoice* invoice : inputs.outstandingInvoices)
        addInvoice(invoice, false);

    for (const Expense* expense : inputs.expenses) {
        if (!isLive(expense) || expense->isTrashed())
            continue;
        // Counted before any date or currency test, so expenses that add no amount are included.
        ++totals.liveExpenses;
        // An unpaid expense has no date here and so stays out of month, year and chart.
        const std::optional<Date> date = expense->hasPaidStatus() ? month.countedDate(*expense) : std::nullopt;
        const bool inMonth = date && month.contains(*date);
        const bool inYear = date && year.contains(*date);
        const std::optional<size_t> at = date ? chartMonth(*date) : std::nullopt;
        // Leaves before the conversion, so a paid expense outside all the periods cannot raise the
        // unconverted count.
        if (expense->hasPaidStatus() && !inMonth && !inYear && !at)
            continue;
        const std::optional<ExpenseAmounts> amounts = expense->amounts(inputs.currencyCode);
        if (!amounts) {
            ++totals.unconverted;
            continue;
        }
        const double value = inputs.net ? amounts->netCost : amounts->gross;
        // Amounts are summed as whole hundred-millionths, 12.34 as 1234000000, so the order of
        // adding does not change a total. A value that is not finite counts as 0, since llround
        // has no defined result for it.
        const qint64 amount = std::isfinite(value) ? qint64(std::llround(value * 1e8)) : 0;
        // Unpaid expenses are payables whatever their date, and overdue ones are also counted by
        // number.
        if (!expense->hasPaidStatus()) {
            totals.payables += amount;
            totals.overduePayables += expense->isOverdue(inputs.now) ? 1 : 0;
            continue;
        }
        totals.expensesMonth += inMonth ? amount : 0;
        totals.expensesYear += inYear ? amount : 0;
        if (at)
            totals.expenses[*at] += amount;
    }
    return DashboardShareArithmetic::metrics(totals, starts, inputs.openQuoteCount);
}

} // namespace DashboardOracle
