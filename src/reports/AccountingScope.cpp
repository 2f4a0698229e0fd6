// What counts in a reported period.
#include "reports/AccountingScope.h"

#include "reports/ReportCalendar.h"

#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/InvoicePaymentRules.h"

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

bool AccountingScope::includes(const Invoice& invoice) const
{
    if (!isLiveRecord(invoice) || invoice.isTrashed() || invoice.documentType() == DocumentType::correction)
        return false;
    if (basis == ReportDateBasis::document) {
        const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
        return status && *status != DocumentStatus::draft && !invoice.invoiceNumber().isEmpty()
            && contains(invoice.invoiceDate());
    }
    return invoice.isIssued() && !paymentEvents(invoice).isEmpty();
}

QList<PaymentEvent> AccountingScope::paymentEvents(const Invoice& invoice) const
{
    if (!isLiveRecord(invoice))
        return {};
    // An ordinary invoice is paid on the days of its payment rows or on its paid day (else its issue
    // day): when none of these lies in the period, no payment of it does, and its allocation need
    // not be worked out.
    if (invoice.documentType().isOrdinaryInvoice()) {
        bool mayBeInside = contains(invoice.paidDate().value_or(invoice.invoiceDate()));
        if (!mayBeInside) {
            for (const InvoicePayment* row : invoice.paymentRows()) {
                if (contains(row->date())) {
                    mayBeInside = true;
                    break;
                }
            }
        }
        if (!mayBeInside)
            return {};
    }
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
    const std::optional<Date> date = countedDate(expense);
    return date && contains(*date);
}

std::optional<Date> AccountingScope::countedDate(const Expense& expense) const
{
    if (!isLiveRecord(expense) || expense.isTrashed())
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
