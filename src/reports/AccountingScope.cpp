// What counts in a reported period.
#include "reports/AccountingScope.h"

#include "reports/ReportCalendar.h"

#include "model/Expense.h"
#include "model/ExpenseRow.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/InvoicePaymentRules.h"
#include "payments/PaymentAllocation.h"

#include <algorithm>

namespace {

bool isLiveRecord(const ManagedObject& object)
{
    return !object.isDeleted() && object.managedObjectContext() && object.isValid();
}

} // namespace

AccountingScope AccountingScope::make(const Date& start, const Date& end, ReportDateBasis basis, const Date& now)
{
    AccountingScope scope;
    scope.start = start;
    scope.end = end;
    scope.basis = basis;
    scope.now = now;
    const Date today = ReportCalendar::startOfDay(now).value_or(now);
    scope.endOfToday = ReportCalendar::addingDays(today, 1).value_or(now);
    return scope;
}

bool AccountingScope::mayInclude(const Invoice& invoice) const
{
    // Asked of every invoice of a long history, most of which lie outside the period: the dates
    // rule out the most and are read first.
    if (!isLiveRecord(invoice))
        return false;
    if (basis == ReportDateBasis::document)
        return contains(invoice.invoiceDate()) && invoice.documentType() != DocumentType::correction;
    const DocumentType type = invoice.documentType();
    if (type == DocumentType::correction)
        return false;
    // A refund counts by the money it gives back, dated by its original's receipts.
    return !type.isOrdinaryInvoice() || PaymentAllocation::mayReceiveWithin(invoice, start, end);
}

bool AccountingScope::includes(const Invoice& invoice) const
{
    if (!mayInclude(invoice) || invoice.isTrashed())
        return false;
    if (basis == ReportDateBasis::document) {
        const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
        return status && *status != DocumentStatus::draft && !invoice.invoiceNumber().isEmpty();
    }
    if (!invoice.isIssued())
        return false;
    const QList<PaymentEvent> events = payments->events(invoice);
    return std::any_of(events.cbegin(), events.cend(), [this](const PaymentEvent& event) { return contains(event.date); });
}

QList<PaymentEvent> AccountingScope::paymentEvents(const Invoice& invoice) const
{
    if (!isLiveRecord(invoice))
        return {};
    // Most invoices of a long history were paid outside the period: their events are never built.
    // Once built (as for every invoice the period includes) they are filtered as they are.
    if (!payments->eventsByInvoice.contains(&invoice) && invoice.documentType().isOrdinaryInvoice()
        && !PaymentAllocation::mayReceiveWithin(invoice, start, end))
        return {};
    QList<PaymentEvent> inside;
    for (const PaymentEvent& event : payments->events(invoice)) {
        if (contains(event.date))
            inside.append(event);
    }
    return inside;
}

std::optional<Date> AccountingScope::paymentDate(const Invoice& invoice) const
{
    if (!isLiveRecord(invoice))
        return std::nullopt;
    std::optional<Date> latestInside;
    std::optional<Date> latest;
    for (const PaymentEvent& event : payments->events(invoice)) {
        if (!latest || *latest < event.date)
            latest = event.date;
        if (contains(event.date) && (!latestInside || *latestInside < event.date))
            latestInside = event.date;
    }
    return latestInside ? latestInside : latest;
}

Date AccountingScope::reportDate(const Invoice& invoice) const
{
    if (basis == ReportDateBasis::document)
        return invoice.invoiceDate();
    return paymentDate(invoice).value_or(invoice.invoiceDate());
}

QList<AccountingScope::IncomeEntry> AccountingScope::incomeEntries(
    const Invoice& invoice, std::optional<CompanyCountry> country) const
{
    QList<IncomeEntry> entries;
    if (basis == ReportDateBasis::document) {
        if (includes(invoice))
            entries.append({ invoice.invoiceDate(), invoice.grossAfterDeductions(),
                InvoicePaymentRules::netAfterDeductions(invoice, country) });
        return entries;
    }
    if (!invoice.isIssued() || invoice.isTrashed() || invoice.documentType() == DocumentType::correction)
        return entries;
    for (const PaymentEvent& event : paymentEvents(invoice))
        entries.append({ event.date, event.gross, event.netAmount(country) });
    return entries;
}

bool AccountingScope::includes(const Expense& expense) const
{
    return countedDateInside(expense).has_value();
}

std::optional<Date> AccountingScope::countedDateInside(const Expense& expense) const
{
    // The counted date can only be the invoice date or, on the payment basis, the paid date: most
    // expenses of a long history fall outside on it before their state is read.
    std::optional<Date> candidate = basis == ReportDateBasis::payment ? expense.paidDate() : std::nullopt;
    if (!candidate)
        candidate = expense.invoiceDate();
    if (!contains(*candidate))
        return std::nullopt;
    const std::optional<Date> date = countedDate(expense);
    return date && contains(*date) ? date : std::nullopt;
}

template <typename E> std::optional<Date> AccountingScope::countedDateOf(const E& expense) const
{
    if (expense.isTrashed())
        return std::nullopt;
    if (basis == ReportDateBasis::document)
        return expense.invoiceDate();
    // Paid as of today: marked paid, without a paid date or paid on a day up to today's.
    if (!expense.hasPaidStatus())
        return std::nullopt;
    const std::optional<Date> paid = expense.paidDate();
    if (paid && !(*paid < endOfToday))
        return std::nullopt;
    return paid.value_or(expense.invoiceDate());
}

std::optional<Date> AccountingScope::countedDate(const Expense& expense) const
{
    if (!isLiveRecord(expense))
        return std::nullopt;
    return countedDateOf(expense);
}

std::optional<Date> AccountingScope::countedDate(const ExpenseRow& expense) const
{
    return countedDateOf(expense);
}

Date AccountingScope::reportDate(const Expense& expense) const
{
    if (basis == ReportDateBasis::document)
        return expense.invoiceDate();
    return expense.paidDate().value_or(expense.invoiceDate());
}

QList<Date> AccountingScope::monthStarts() const
{
    QList<Date> starts;
    std::optional<Date> month = ReportCalendar::startOfMonth(start);
    while (month && *month < end) {
        starts.append(*month);
        month = ReportCalendar::addingMonths(*month, 1);
        // A month start one month on is again a month start, unless the calendar cannot form it.
        if (month)
            month = ReportCalendar::startOfMonth(*month);
    }
    return starts;
}

Date AccountingScope::expectedReportDate(const Date& generationDate, int leadDays, int paymentTermDays) const
{
    Date invoiceDate = generationDate;
    if (leadDays > 0) {
        const Date creation = ReportCalendar::addingDays(generationDate, -leadDays).value_or(generationDate);
        invoiceDate = creation < now ? std::min(now, generationDate) : creation;
    }
    if (basis == ReportDateBasis::document)
        return invoiceDate;
    return ReportCalendar::addingDays(invoiceDate, paymentTermDays).value_or(invoiceDate);
}

bool AccountingScope::isPlannedInScope(
    const Date& generationDate, const Date& limit, int leadDays, int paymentTermDays) const
{
    return generationDate < limit && expectedReportDate(generationDate, leadDays, paymentTermDays) < end;
}

bool newestFirst(const Invoice& a, const Invoice& b, const AccountingScope& scope)
{
    const Date dateA = scope.reportDate(a);
    const Date dateB = scope.reportDate(b);
    if (dateA != dateB)
        return dateB < dateA;
    return b.createdAt() < a.createdAt();
}

bool newestFirst(const Expense& a, const Expense& b, const AccountingScope& scope)
{
    const Date dateA = scope.reportDate(a);
    const Date dateB = scope.reportDate(b);
    if (dateA != dateB)
        return dateB < dateA;
    return b.createdAt() < a.createdAt();
}
