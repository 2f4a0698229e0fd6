// What counts in a reported period: which invoices, payments and expenses, under which date, with
// which amounts and in which month. The one definition that the dashboard, the reports, the
// builder, the tax adviser export and the revenue query all count with.
#pragma once

#include "reports/ReportDateBasis.h"

#include "payments/PaymentAllocationLookup.h"
#include "payments/PaymentEvent.h"
#include "store/Date.h"
#include "tax/CompanyCountry.h"

#include <QList>

#include <memory>
#include <optional>

class Expense;
class ExpenseRow;
class Invoice;

// One month of an income-and-expense chart.
struct IncomeExpensePoint
{
    // The first moment of the month.
    Date start;
    double income = 0;
    double expenses = 0;

    bool operator==(const IncomeExpensePoint&) const = default;
};

struct AccountingScope
{
    // What one invoice contributes as income on a date.
    struct IncomeEntry
    {
        Date date;
        double gross = 0;
        double net = 0;

        bool operator==(const IncomeEntry&) const = default;
    };

    // The start belongs to the period, the end does not.
    Date start;
    Date end;
    ReportDateBasis basis;
    // Whether an expense is paid yet, and when a planned invoice would be created, is judged here.
    Date now;
    // The first moment of the day after `now`: an expense paid before it is paid as of today. Set by
    // `make`, so that the day of `now` is worked out once rather than for every expense.
    Date endOfToday;
    // The payment events of each invoice, computed once; shared by all copies of the scope. A new
    // scope for every computation gets a new one.
    std::shared_ptr<PaymentAllocationLookup> payments = std::make_shared<PaymentAllocationLookup>();

    // Calendar days and months are those of the current time zone.
    static AccountingScope make(const Date& start, const Date& end, ReportDateBasis basis, const Date& now);

    bool contains(const Date& date) const { return !(date < start) && date < end; }

    // ---- Invoices ----------------------------------------------------------------------------------
    // Never a deleted, detached or trashed invoice, nor a correction (its original carries the
    // amounts). Document basis: issued, numbered and dated in the period. Payment basis: issued, with
    // a payment event in the period.
    bool includes(const Invoice& invoice) const;
    // The checks of `includes` that read neither status nor payment events: false rules the invoice
    // out, true leaves it to `includes`. Lets a caller read what the events need for those only.
    bool mayInclude(const Invoice& invoice) const;
    // The invoice's payments and refunds dated in the period, in the order of the lookup.
    QList<PaymentEvent> paymentEvents(const Invoice& invoice) const;
    // The latest event date inside the period, else the latest of all; none without events.
    std::optional<Date> paymentDate(const Invoice& invoice) const;
    // The invoice date on the document basis; the payment date (or the invoice date) on the payment basis.
    Date reportDate(const Invoice& invoice) const;
    // Payment basis: one entry per event in the period, refunds negative. Document basis: one entry of
    // the amounts after deducted deposits when the invoice counts.
    QList<IncomeEntry> incomeEntries(const Invoice& invoice, std::optional<CompanyCountry> country) const;

    // ---- Expenses ----------------------------------------------------------------------------------
    // Never a deleted, detached or trashed expense (a locked one is never trashed). On the payment
    // basis only one paid as of today. Its report date must lie in the period.
    bool includes(const Expense& expense) const;
    // The counted date when it lies in the period, else none.
    std::optional<Date> countedDateInside(const Expense& expense) const;
    // The report date of an expense that counts on this basis as of `now`, whatever the period; none
    // for one that never counts. Scopes of one basis and `now` share it, so it is read once for all.
    std::optional<Date> countedDate(const Expense& expense) const;
    // The same for a stored row of a live expense.
    std::optional<Date> countedDate(const ExpenseRow& expense) const;
    // The invoice date on the document basis; the paid date (or the invoice date) on the payment basis.
    Date reportDate(const Expense& expense) const;

    // ---- Months and planned invoices ---------------------------------------------------------------
    // The first moments of the months that the period touches, in order.
    QList<Date> monthStarts() const;
    // The date under which an invoice generated on that day (created the lead days before, paid
    // after the term on the payment basis) would be reported.
    Date expectedReportDate(const Date& generationDate, int leadDays, int paymentTermDays) const;
    // Generated before the limit and reported before the period ends.
    bool isPlannedInScope(const Date& generationDate, const Date& limit, int leadDays, int paymentTermDays) const;

private:
    template <typename E> std::optional<Date> countedDateOf(const E& expense) const;
};

// Later report date first; on the same date the later created first.
bool newestFirst(const Invoice& a, const Invoice& b, const AccountingScope& scope);
bool newestFirst(const Expense& a, const Expense& b, const AccountingScope& scope);
