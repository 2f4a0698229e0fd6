// What the trash does for a generated draft: before the draft's move to the trash is saved, its
// template steps back over the periods ahead of their due day that now have only trashed drafts,
// so they will be generated again when due; once the save succeeded, the released due dates are
// queued to be given back to the claim service of several machines.
#pragma once

#include "recurring/PendingRecurrenceReleases.h"
#include "recurring/RecurrenceCalendar.h"

#include "store/Date.h"

#include <QList>

class Invoice;
class UserDefaults;

namespace RecurringDraftRelease {

// Call after setting the draft's `trashedAt` and before saving. Changes objects only; a rollback
// of the caller's snapshot undoes it. Empty for an invoice without template.
QList<PendingRecurrenceReleases::Entry> rewindTemplate(Invoice& trashedDraft, const Date& now,
    const RecurrenceCalendar& calendar = {});
// Call after the save succeeded.
void queueReleases(const QList<PendingRecurrenceReleases::Entry>& releases, UserDefaults& defaults);

} // namespace RecurringDraftRelease
