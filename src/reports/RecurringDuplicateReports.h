// The recurring-duplicate reports the dashboard shows: invoices a template produced more than once
// for the same billed day, newest first, less those the user dismissed.
#pragma once

#include "recurring/RecurringDuplicate.h"

#include <QList>
#include <QSet>

class Invoice;

namespace RecurringDuplicateReports {

// Over the invoices in their listed order (latest invoice date first): grouped by template and the
// billed date's day; groups of two or more with one invoice created since the reporting start.
QList<RecurringDuplicate> find(const QList<Invoice*>& invoices, const Date& since);
// The reports whose identifiers are not in the dismissed set, order kept.
QList<RecurringDuplicate> shown(const QList<RecurringDuplicate>& reports, const QSet<QString>& dismissed);

} // namespace RecurringDuplicateReports
