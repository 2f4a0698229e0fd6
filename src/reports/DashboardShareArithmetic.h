// What each invoice and expense contributes to the dashboard's key figures, and the figures of their
// sums. Sums are held in whole millionths of a cent: adding and taking back is exact, and the figures
// are rounded to cents by the shared rule only when they are read.
#pragma once

#include "reports/DashboardMetrics.h"

#include "store/Date.h"

#include <QList>

#include <algorithm>

#include <optional>
#include <vector>

class Expense;
class Invoice;
class PaymentAllocationLookup;

class DashboardShareArithmetic
{
public:
    DashboardShareArithmetic() = delete;

    // The month, the year and the chart of the day of `now`, each from its start to its end.
    struct Periods
    {
        Date monthStart;
        Date monthEnd;
        Date yearStart;
        Date yearEnd;
        Date chartStart;

        // Nothing dated before it adds to a figure.
        Date earliest() const { return std::min({ monthStart, yearStart, chartStart }); }
    };
    // None when the calendar cannot form them.
    static std::optional<Periods> periodsOf(const DashboardMetrics::Inputs& inputs);
    // A sum of millionths of a cent in cents, rounded as the figures are.
    static double rounded(qint64 sum);

    // ---- What a record adds, whatever the day ---------------------------------------------------
    // The amounts in millionths of a cent, gross and net (net under the company's country).
    struct Units
    {
        qint64 gross = 0;
        qint64 net = 0;

        bool operator==(const Units&) const = default;
    };
    // An invoice: its payment events and refunds by their day while it counts as income (`paid`: it
    // meets `paidInvoicesPredicate`), and what is still receivable while it is owed (`outstanding`:
    // it meets `outstandingInvoicesPredicate`). The lookup computes the split over the rates
    // (`splitsByCategory`) when the net amounts are wanted.
    struct InvoiceAmounts
    {
        QList<std::pair<Date, Units>> events;
        std::optional<Units> receivable;
    };
    static InvoiceAmounts invoiceAmounts(
        const Invoice& invoice, bool paid, bool outstanding, CompanyCountry country, PaymentAllocationLookup& lookup);
    // A live expense outside the trash: paid (counted under its paid date, or its invoice date, once
    // paid as of the day) or payable (overdue after its due date, a credit note never). Without an
    // amount in the base currency it is unconverted and adds no amount.
    struct ExpenseCount
    {
        bool paid = false;
        std::optional<Date> date;
        std::optional<Date> paidDate;
        std::optional<Units> amounts;
    };
    static ExpenseCount expenseCount(const Expense& expense, const QString& currencyCode);

    // ---- What it shows --------------------------------------------------------------------------
    // The figures' sums in millionths of a cent, and their counts.
    struct Totals
    {
        qint64 revenueMonth = 0;
        qint64 revenueYear = 0;
        qint64 receivables = 0;
        qint64 expensesMonth = 0;
        qint64 expensesYear = 0;
        qint64 payables = 0;
        qsizetype overduePayables = 0;
        qsizetype unconverted = 0;
        qsizetype liveExpenses = 0;
        // By chart month, oldest first.
        std::vector<qint64> income;
        std::vector<qint64> expenses;
    };
    // The figures of the totals, their chart months starting on these days, in cents.
    static DashboardMetrics metrics(const Totals& totals, const QList<Date>& chartStarts, int openQuoteCount);
};
