// A planned recurring invoice and its order.
#include "reports/PlannedRecurringInvoice.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "payments/InvoicePaymentRules.h"
#include "recurring/RecurrenceInterval.h"
#include "recurring/RecurringLineAmounts.h"
#include "recurring/RecurringSchedule.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/Money.h"

#include <QLocale>

#include <algorithm>

// Forecasts the invoices that recurring templates still lead to in a period. Templates are
// expanded into dated occurrences, drafts already created from a template are added under their
// own dates, and the joint list is then sorted and summed. An item's source holds either a
// template or a draft, so of the two accessors the one that does not match gives null.
RecurringInvoice* PlannedRecurringInvoice::recurringTemplate() const
{
    const auto* recurring = std::get_if<RecurringInvoice*>(&source);
    return recurring ? *recurring : nullptr;
}

Invoice* PlannedRecurringInvoice::draft() const
{
    const auto* invoice = std::get_if<Invoice*>(&source);
    return invoice ? *invoice : nullptr;
}

bool PlannedRecurringInvoice::chronologicalOrder(const PlannedRecurringInvoice& a, const PlannedRecurringInvoice& b)
{
    if (a.date != b.date)
        return a.date < b.date;
    return a.id < b.id;
}

namespace {

// Compares the stored text exactly. A status outside these four, even an unknown one, counts as
// not issued and leaves the invoice in the forecast.
bool isIssuedStatus(const QString& status)
{
    return status == QLatin1String("sent") || status == QLatin1String("paid") || status == QLatin1String("overdue")
        || status == QLatin1String("cancelled");
}

// The occurrences of one template whose report date lies in the scope, each with its amounts.
void appendOccurrences(RecurringInvoice& recurring, const AccountingScope& scope, CompanyCountry country,
    QList<PlannedRecurringInvoice>& items, bool& upcoming)
{
    if (!RecurringSchedule::isLive(&recurring) || !RecurringTemplateOrder::effectiveIsActive(recurring)
        || !RecurringSchedule::hasLiveClient(recurring))
        return;
    const std::optional<Date> endLimit = RecurringSchedule::endLimit(recurring);
    const Date first = recurring.nextGenerationDate();
    // The end limit is exclusive: a template whose next date falls on the limit has nothing left
    // to produce.
    if (endLimit && !(first < *endLimit))
        return;
    // Set before the scope is looked at, so a template whose next invoice lies beyond the period
    // still counts as upcoming. It is not reset here, so one such template is enough for the whole
    // forecast.
    upcoming = true;

    const int leadDays = RecurringTemplateOrder::effectiveLeadDays(recurring);
    const int termDays = recurring.paymentTermDays();
    const QList<Date> dueDates
        = RecurrenceInterval::of(recurring).occurrences(recurring.startDate(), first, 10000, [&](const Date& date) {
              // Compares the expected report date with the end of the scope, not the due date,
              // since lead days and payment term enter into the former. Occurrences reported
              // before the scope begins pass this test and are dropped in the loop below.
              return (!endLimit || date < *endLimit) && scope.expectedReportDate(date, leadDays, termDays) < scope.end;
          });

    // Worked out at the first occurrence inside the scope and reused for the later ones; a
    // template without such an occurrence never has its amounts computed.
    std::optional<EInvoiceAmounts> amounts;
    double base = 0;
    double gross = 0;
    bool flatRate = false;
    for (const Date& due : dueDates) {
        const Date reported = scope.expectedReportDate(due, leadDays, termDays);
        if (!scope.contains(reported))
            continue;
        if (!amounts) {
            amounts = RecurringLineAmounts::amounts(recurring);
            double tax = 0;
            for (const EInvoiceAmounts::Category& category : std::as_const(amounts->categories)) {
                base += category.basis();
                tax += category.tax;
            }
            gross = Money::roundedToCents(base + tax);
            flatRate = recurring.appliesAgriculturalFlatRate(country);
        }
        // Depends on the due date, so it is asked for each occurrence anew. The retained tax
        // raises the net and leaves the gross alone: a base of 100 with 7.80 retained gives a net
        // of 107.80.
        const double retained = flatRate ? AgriculturalFlatRates::flatRateRetainedVAT(due, amounts->categories) : 0;
        // The item is dated by its report date but identified by its due date, so its id does not
        // change with the report basis.
        items.append({ &recurring, reported, gross, Money::roundedToCents(base + retained),
            PlannedRecurringInvoice::occurrenceID(recurring, due) });
    }
}

} // namespace

QString PlannedRecurringInvoice::occurrenceID(const RecurringInvoice& recurring, const Date& dueDate)
{
    // The 'f' format keeps large values out of exponent notation. The shortest form drops the
    // fraction of whole seconds, so ".0" is added back: 1767225600 becomes "1767225600.0", while
    // 1767225600.5 stays as it is.
    QString seconds = QString::number(dueDate.unixSeconds(), 'f', QLocale::FloatingPointShortest);
    if (!seconds.contains(QLatin1Char('.')))
        seconds += QStringLiteral(".0");
    return recurring.id().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('-') + seconds;
}

PlannedRecurringInvoice::Forecast PlannedRecurringInvoice::forecast(const QList<RecurringInvoice*>& templates,
    const QList<Invoice*>& drafts, const AccountingScope& scope, CompanyCountry companyCountry)
{
    Forecast result;
    for (RecurringInvoice* recurring : templates) {
        if (recurring)
            appendOccurrences(*recurring, scope, companyCountry, result.items, result.hasUpcomingTemplates);
    }
    for (Invoice* invoice : drafts) {
        // The null test has to come first, as the others read the invoice. Drafts without a
        // template are left out, as are trashed invoices and corrections.
        if (!invoice || !RecurringSchedule::isLive(invoice) || invoice->trashedAt() || isIssuedStatus(invoice->statusRaw())
            || !invoice->recurringInvoice() || invoice->documentType() == DocumentType::correction)
            continue;
        // A draft has real dates, so they are read directly instead of being estimated from lead
        // days and payment term as for a template.
        const Date date = scope.basis == ReportDateBasis::document ? invoice->invoiceDate() : invoice->dueDate();
        if (!scope.contains(date))
            continue;
        // The bare id has no seconds appended, so it cannot coincide with the id of a template's
        // occurrence.
        result.items.append({ invoice, date, invoice->grossAfterDeductions(),
            InvoicePaymentRules::netAfterDeductions(*invoice, companyCountry), invoice->id().toString(QUuid::WithoutBraces).toUpper() });
    }
    std::stable_sort(result.items.begin(), result.items.end(), &chronologicalOrder);
    double gross = 0;
    double net = 0;
    for (const PlannedRecurringInvoice& item : std::as_const(result.items)) {
        gross += item.gross;
        net += item.net;
    }
    // The occurrences enter the sums already rounded; this rounding removes what adding doubles
    // leaves behind, as in 0.1 + 0.2.
    result.grossTotal = Money::roundedToCents(gross);
    result.netTotal = Money::roundedToCents(net);
    return result;
}
