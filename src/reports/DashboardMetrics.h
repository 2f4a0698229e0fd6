// The dashboard's key figures of the active company, counted on the payment basis from each record's
// share (`DashboardShares`): income of the month and year, what customers and suppliers still owe,
// the waiting quotes, expenses, and six months of income and expenses for the chart.
#pragma once

#include "reports/AccountingScope.h"

#include "store/Date.h"
#include "store/Predicate.h"
#include "tax/CompanyCountry.h"

#include <QList>

#include <QString>

#include <optional>

class Expense;
class Invoice;

struct DashboardMetrics
{
    double revenueThisMonth = 0;
    double revenueThisYear = 0;
    double outstandingReceivables = 0;
    int openQuoteCount = 0;
    double expensesThisMonth = 0;
    double expensesThisYear = 0;
    double openPayables = 0;
    int overduePayableCount = 0;
    // Expenses left out of every sum: no amount in the base currency.
    int unconvertedExpenseCount = 0;
    // At least one live expense outside the trash.
    bool hasExpenses = false;
    // One point per chart month, oldest first.
    QList<IncomeExpensePoint> months;

    bool operator==(const DashboardMetrics&) const = default;

    struct Inputs
    {
        // Fetched with `paidInvoicesPredicate()` and `outstandingInvoicesPredicate()`.
        QList<Invoice*> paidInvoices;
        QList<Invoice*> outstandingInvoices;
        int openQuoteCount = 0;
        QList<Expense*> expenses;
        bool net = false;
        // "CHF" for a company in Switzerland, else "EUR".
        QString currencyCode = QStringLiteral("EUR");
        CompanyCountry country = CompanyCountry::germany;
        Date now;
        int chartMonths = 6;
    };

    // Not a draft, not in the trash, and with payment information (a paid date, the status paid,
    // payment rows) or a cancellation or credit note (their events are refunds).
    static const Predicate& paidInvoicesPredicate();
    // Sent or overdue, not in the trash.
    static const Predicate& outstandingInvoicesPredicate();
    // The statuses of the outstanding invoices alone, which the index of statuses answers by itself.
    static const Predicate& outstandingStatusesPredicate();
    // The expenses the dashboard reads: outside the trash, or locked.
    static const Predicate& expensesPredicate();
    // The waiting quotes: sent, not in the trash.
    static const Predicate& openQuotesPredicate();

    // The live unpaid expenses outside the trash, credit notes left out: those with a due date first,
    // the earlier due date first, then the earlier invoice date, then the id text.
    static QList<Expense*> openExpenses(const QList<Expense*>& expenses);
};
