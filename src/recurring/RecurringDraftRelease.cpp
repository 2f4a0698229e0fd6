// The release of a recurring due date whose generated draft went to the trash.
#include "recurring/RecurringDraftRelease.h"

#include "recurring/RecurringSchedule.h"

#include "model/Invoice.h"
#include "model/RecurringInvoice.h"

namespace RecurringDraftRelease {

// Takes a trashed draft's template back and passes on the due dates this frees. rewindTemplate
// leaves the stepping back to relinkGeneratedInvoices and pairs each date it returns with the
// template's id. The caller keeps that list over its save and then hands it to queueReleases.
QList<PendingRecurrenceReleases::Entry> rewindTemplate(Invoice& trashedDraft, const Date& now,
    const RecurrenceCalendar& calendar)
{
    RecurringInvoice* recurring = trashedDraft.recurringInvoice();
    if (!recurring || !RecurringSchedule::isLive(recurring))
        return {};
    QList<PendingRecurrenceReleases::Entry> releases;
    for (const Date& date : RecurringSchedule::relinkGeneratedInvoices(*recurring, now, calendar))
        releases.append({ recurring->id(), date });
    return releases;
}

void queueReleases(const QList<PendingRecurrenceReleases::Entry>& releases, UserDefaults& defaults)
{
    if (!releases.isEmpty())
        PendingRecurrenceReleases(defaults).add(releases);
}

} // namespace RecurringDraftRelease
