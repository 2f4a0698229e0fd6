// The schedule rules of a recurring template that the scheduler, the early generation, the trash
// and the screens share: due limits, periods and their key days, the early-generation date, the
// generated invoices of a template and the rewind after a generated draft went to the trash.
#pragma once

#include "recurring/RecurrenceCalendar.h"

#include "store/Date.h"

#include <QList>

#include <optional>

class Invoice;
class ManagedObject;
class RecurringInvoice;

namespace RecurringSchedule {

// The time of supply that an invoice of an occurrence states.
struct ServiceDates
{
    std::optional<Date> deliveryDate;
    std::optional<Date> periodStart;
    std::optional<Date> periodEnd;
    bool operator==(const ServiceDates&) const = default;
};

// Not deleted and still in a context.
bool isLive(const ManagedObject* object);
bool hasLiveClient(const RecurringInvoice& recurring);

// An occurrence is due while it lies before this: the start of the day after now plus the
// template's effective lead days.
Date dueLimit(const RecurringInvoice& recurring, const Date& now, const RecurrenceCalendar& calendar = {});
// The start of the day after the end date; none without an end date.
std::optional<Date> endLimit(const RecurringInvoice& recurring, const RecurrenceCalendar& calendar = {});

// The day that stands for the period an occurrence bills: the previous occurrence when the template
// bills in arrears, the occurrence itself otherwise. It equals the key date of its invoice.
Date periodKeyDate(const RecurringInvoice& recurring, const Date& occurrence, const RecurrenceCalendar& calendar = {});
ServiceDates serviceDates(const RecurringInvoice& recurring, const Date& occurrence, const RecurrenceCalendar& calendar = {});

// The day an invoice stands for within its template: the service period's start, else the delivery
// date, else the invoice date.
Date recurrenceKeyDate(const Invoice& invoice);
// Whether a generated invoice that is not deleted (trashed ones count) stands for the period of
// the due date.
bool hasGeneratedInvoice(const RecurringInvoice& recurring, const Date& dueDate, const RecurrenceCalendar& calendar = {});
// The generated invoices outside the trash, newest invoice date first, then newest creation.
QList<Invoice*> liveGeneratedInvoices(const RecurringInvoice& recurring);

// The next date when it may be brought forward now: a live, active template with a live client
// whose next date is not yet due and lies on or before its end day; none otherwise.
std::optional<Date> earlyGenerationDate(const RecurringInvoice& recurring, const Date& now,
    const RecurrenceCalendar& calendar = {});
// How many invoices a run would make at once for the template as it stands (switched on): its due
// dates from the next one up to the due limit and the end day.
int dueOccurrenceCount(const RecurringInvoice& recurring, const Date& now, const RecurrenceCalendar& calendar = {});

// After a generated draft went to the trash: steps the template back over every period ahead of
// its due day whose invoices are all trashed drafts, unlinks those drafts, and gives the released
// dates, latest first. Changes objects only; the caller saves.
QList<Date> relinkGeneratedInvoices(RecurringInvoice& recurring, const Date& now, const RecurrenceCalendar& calendar = {});

} // namespace RecurringSchedule
