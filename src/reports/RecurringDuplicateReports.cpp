// The recurring-duplicate reports of the dashboard.
#include "reports/RecurringDuplicateReports.h"

#include "reports/ReportCalendar.h"

#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "recurring/RecurringSchedule.h"

#include <QHash>

#include <algorithm>

namespace RecurringDuplicateReports {

// Groups invoices by template and billed day, and turns the groups that qualify into reports,
// newest billed day first. A hash gathers the groups while a separate key list remembers their
// order, because a QHash has no dependable order of its own. Reports of the same billed date
// therefore stay in the order in which their groups first appeared. Dismissed reports are filtered
// in a separate step, which leaves the found list untouched.
QList<RecurringDuplicate> find(const QList<Invoice*>& invoices, const Date& since)
{
    // Groups keep the walking order; the key list keeps the order in which groups first appear.
    QHash<QPair<QUuid, double>, QList<Invoice*>> groups;
    QList<QPair<QUuid, double>> keys;
    for (Invoice* invoice : invoices) {
        // The key below reads the template's id without a null test, so this check must let
        // through only invoices that have a template.
        if (!invoice || !RecurringDuplicate::countsAsOccurrence(*invoice))
            continue;
        const Date billed = RecurringSchedule::recurrenceKeyDate(*invoice);
        // Reducing the date to the start of its day puts invoices billed at 08:00 and 17:00 into
        // one group. If that start cannot be formed, the exact moment serves as key, and only
        // identical moments meet.
        const QPair<QUuid, double> key { invoice->recurringInvoice()->id(),
            ReportCalendar::startOfDay(billed).value_or(billed).secondsSinceReference() };
        auto found = groups.find(key);
        if (found == groups.end()) {
            keys.append(key);
            groups.insert(key, { invoice });
        } else {
            found->append(invoice);
        }
    }
    QList<RecurringDuplicate> reports;
    for (const auto& key : keys) {
        const QList<Invoice*>& group = groups[key];
        if (!RecurringDuplicate::isReportable(group, since))
            continue;
        // A group that yields no report is passed over without ending the search.
        if (std::optional<RecurringDuplicate> report = RecurringDuplicate::make(group))
            reports.append(std::move(*report));
    }
    std::stable_sort(reports.begin(), reports.end(),
        [](const RecurringDuplicate& a, const RecurringDuplicate& b) { return b.billed() < a.billed(); });
    return reports;
}

QList<RecurringDuplicate> shown(const QList<RecurringDuplicate>& reports, const QSet<QString>& dismissed)
{
    QList<RecurringDuplicate> result;
    for (const RecurringDuplicate& report : reports) {
        if (!dismissed.contains(report.id()))
            result.append(report);
    }
    return result;
}

} // namespace RecurringDuplicateReports
