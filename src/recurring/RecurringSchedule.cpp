// The schedule rules of a recurring template.
#include "recurring/RecurringSchedule.h"

#include "recurring/RecurrenceInterval.h"
#include "recurring/RecurringServicePeriodMode.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"

#include <algorithm>

namespace RecurringSchedule {

// Works out which occurrences of a template are due, which period each one bills and which invoice
// already stands for it. Limits are exclusive: a date counts while it lies before dueLimit and, if
// there is one, before endLimit. Invoices and occurrences are matched by key day, periodKeyDate on
// the template's side and recurrenceKeyDate on the invoice's, so these two and serviceDates must
// stay in step. Apart from relinkGeneratedInvoices, which moves the next date back and unlinks
// drafts, the functions only read.
bool isLive(const ManagedObject* object)
{
    // The null test comes first, so callers can pass an optional relation such as the client
    // unchecked.
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

bool hasLiveClient(const RecurringInvoice& recurring)
{
    return isLive(recurring.client());
}

Date dueLimit(const RecurringInvoice& recurring, const Date& now, const RecurrenceCalendar& calendar)
{
    // Example: on 10 March with 5 lead days the limit is the start of 16 March, so an occurrence
    // on 15 March is due at any time of that day.
    return calendar.dateAfterDays(RecurringTemplateOrder::effectiveLeadDays(recurring), now);
}

std::optional<Date> endLimit(const RecurringInvoice& recurring, const RecurrenceCalendar& calendar)
{
    const std::optional<Date> end = recurring.endDate();
    if (!end)
        return std::nullopt;
    // An end date of 31 March gives the start of 1 April, so comparing with < keeps the whole end
    // day inside.
    return calendar.startOfNextDay(*end);
}

Date periodKeyDate(const RecurringInvoice& recurring, const Date& occurrence, const RecurrenceCalendar& calendar)
{
    // Example for a monthly template: in arrears the occurrence of 1 March has the key 1 February,
    // in the other modes 1 March.
    if (RecurringServicePeriodMode::of(recurring) == RecurringServicePeriodMode::previousPeriod)
        return RecurrenceInterval::of(recurring).previousOccurrence(recurring.startDate(), occurrence, calendar);
    return occurrence;
}

ServiceDates serviceDates(const RecurringInvoice& recurring, const Date& occurrence, const RecurrenceCalendar& calendar)
{
    ServiceDates dates;
    switch (RecurringServicePeriodMode::of(recurring).value()) {
    case RecurringServicePeriodMode::generationDay:
        dates.deliveryDate = occurrence;
        break;
    case RecurringServicePeriodMode::currentPeriod: {
        const Date next = RecurrenceInterval::of(recurring).nextOccurrence(recurring.startDate(), occurrence, calendar);
        dates.periodStart = occurrence;
        // The period ends the day before the next occurrence: monthly from 1 February 2025, next 1
        // March, gives 28 February. If the day cannot be worked out, the next occurrence itself is
        // used.
        dates.periodEnd = calendar.addingDays(next, -1).value_or(next);
        break;
    }
    case RecurringServicePeriodMode::previousPeriod:
        // Taken from periodKeyDate so that the invoice's key day is the one hasGeneratedInvoice
        // looks for.
        dates.periodStart = periodKeyDate(recurring, occurrence, calendar);
        dates.periodEnd = calendar.addingDays(occurrence, -1).value_or(occurrence);
        break;
    }
    return dates;
}

Date recurrenceKeyDate(const Invoice& invoice)
{
    // The period start has to be asked first: it is the key day in both period modes, while the
    // delivery date is the key day in the generation-day mode.
    if (const std::optional<Date> start = invoice.servicePeriodStart())
        return *start;
    if (const std::optional<Date> delivery = invoice.deliveryDate())
        return *delivery;
    return invoice.invoiceDate();
}

bool hasGeneratedInvoice(const RecurringInvoice& recurring, const Date& dueDate, const RecurrenceCalendar& calendar)
{
    const Date key = periodKeyDate(recurring, dueDate, calendar);
    const QList<Invoice*> invoices = recurring.generatedInvoices();
    return std::any_of(invoices.cbegin(), invoices.cend(), [&](const Invoice* invoice) {
        // Days are compared, not moments, so a different time of day still matches.
        return isLive(invoice) && calendar.isSameDay(recurrenceKeyDate(*invoice), key);
    });
}

QList<Invoice*> liveGeneratedInvoices(const RecurringInvoice& recurring)
{
    QList<Invoice*> invoices;
    for (Invoice* invoice : recurring.generatedInvoices()) {
        if (isLive(invoice) && !invoice->isTrashed())
            invoices.append(invoice);
    }
    // Invoices equal in both dates keep the order in which the template lists them.
    std::stable_sort(invoices.begin(), invoices.end(), [](const Invoice* a, const Invoice* b) {
        if (a->invoiceDate() != b->invoiceDate())
            return a->invoiceDate() > b->invoiceDate();
        return a->createdAt() > b->createdAt();
    });
    return invoices;
}

std::optional<Date> earlyGenerationDate(const RecurringInvoice& recurring, const Date& now, const RecurrenceCalendar& calendar)
{
    if (!isLive(&recurring) || !RecurringTemplateOrder::effectiveIsActive(recurring) || !hasLiveClient(recurring))
        return std::nullopt;
    const Date next = recurring.nextGenerationDate();
    // A next date before the limit is already due, so there is nothing to bring forward.
    if (next < dueLimit(recurring, now, calendar))
        return std::nullopt;
    // With an end day of 31 March a next date on 1 April is not before the limit, and no date is
    // given.
    if (const std::optional<Date> end = endLimit(recurring, calendar); end && !(next < *end))
        return std::nullopt;
    return next;
}

int dueOccurrenceCount(const RecurringInvoice& recurring, const Date& now, const RecurrenceCalendar& calendar)
{
    // The active flag is left out on purpose of the caller's question: the list asks before the
    // template is switched on.
    if (!hasLiveClient(recurring))
        return 0;
    const Date due = dueLimit(recurring, now, calendar);
    const std::optional<Date> end = endLimit(recurring, calendar);
    // Example: monthly, next date 1 January, now 10 March, no lead days. The limit is 11 March, so
    // 1 January, 1 February and 1 March give 3.
    const QList<Date> dates = RecurrenceInterval::of(recurring).occurrences(recurring.startDate(),
        recurring.nextGenerationDate(), 100000,
        [&](const Date& date) { return date < due && (!end || date < *end); }, calendar);
    return int(dates.size());
}

QList<Date> relinkGeneratedInvoices(RecurringInvoice& recurring, const Date& now, const RecurrenceCalendar& calendar)
{
    QList<Date> released;
    const Date threshold = dueLimit(recurring, now, calendar);
    const RecurrenceInterval interval = RecurrenceInterval::of(recurring);
    // Each round goes back one period and never before the start date. Example: monthly, next date
    // 1 May, now 10 March, no lead days, a trashed draft for 1 April. 1 April is released; 1 March
    // then lies before the limit of 11 March and ends the loop.
    while (recurring.nextGenerationDate() > recurring.startDate()) {
        const Date previous = interval.previousOccurrence(recurring.startDate(), recurring.nextGenerationDate(), calendar);
        // A period that is already due is never handed back.
        if (previous < threshold)
            break;
        const Date key = periodKeyDate(recurring, previous, calendar);
        QList<Invoice*> group;
        for (Invoice* invoice : recurring.generatedInvoices()) {
            if (isLive(invoice) && calendar.isSameDay(recurrenceKeyDate(*invoice), key))
                group.append(invoice);
        }
        // all_of is true for an empty list, so without this test a period without invoices would
        // be released as well.
        if (group.isEmpty())
            break;
        // One invoice that is issued or outside the trash is enough to keep the period as billed.
        const bool allTrashedDrafts = std::all_of(group.cbegin(), group.cend(),
            [](const Invoice* invoice) { return invoice->isTrashed() && !invoice->isIssued(); });
        if (!allTrashedDrafts)
            break;
        // The link must go, because hasGeneratedInvoice also counts trashed invoices and would
        // still take the period as billed.
        for (Invoice* invoice : std::as_const(group))
            invoice->setRecurringInvoice(nullptr);
        // The loop condition and the next round's previous date read this value, so setting it is
        // what moves the loop on.
        recurring.setNextGenerationDate(previous);
        recurring.setUpdatedAt(now);
        released.append(previous);
    }
    return released;
}

} // namespace RecurringSchedule
