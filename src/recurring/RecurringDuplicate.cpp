// The recurring duplicate report.
#include "recurring/RecurringDuplicate.h"

#include "recurring/RecurringSchedule.h"

#include "format/DateFormatting.h"
#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"

#include <algorithm>

namespace {

// Finds invoices that one template generated for the same day, and remembers which of these
// findings the user dismissed. forInvoice collects the counting invoices with the same recurrence
// key date, checks the group against the reporting start and lets make build the sorted report.
// The report's id is derived from its invoices, and dismiss adds it to a newline-separated text in
// the user defaults that dismissed reads back.
QString idText(const Invoice& invoice)
{
    return invoice.id().toString(QUuid::WithoutBraces).toUpper();
}

using DateFormatting::germanDate;

} // namespace

Date RecurringDuplicate::reportingStart(UserDefaults& defaults, const Date& now)
{
    const QVariant stored = defaults.value(QLatin1String(reportingStartKey));
    // A missing value fails this check too, so the first call stores and returns now; later calls
    // return the stored moment.
    if (stored.userType() == QMetaType::QDateTime && stored.toDateTime().isValid())
        return Date::fromDateTime(stored.toDateTime());
    defaults.setValue(QLatin1String(reportingStartKey), now.toDateTime());
    return now;
}

bool RecurringDuplicate::countsAsOccurrence(const Invoice& invoice)
{
    if (!RecurringSchedule::isLive(&invoice) || !invoice.recurringInvoice() || invoice.isTrashed()
        || invoice.cancelledByInvoiceID())
        return false;
    const std::optional<DocumentType> type = invoice.storedDocumentType();
    // An invoice without a stored type counts as a standard one; any other stored type rules it
    // out.
    return !type || *type == DocumentType::standard;
}

bool RecurringDuplicate::isReportable(const QList<Invoice*>& group, const Date& since)
{
    // Older invoices stay in the group: one from before the start plus one from after it is
    // reportable, two from before it are not.
    return group.size() >= 2
        && std::any_of(group.cbegin(), group.cend(), [&](const Invoice* invoice) { return !(invoice->createdAt() < since); });
}

std::optional<RecurringDuplicate> RecurringDuplicate::forInvoice(
    const Invoice& invoice, const Date& reportingStart, const RecurrenceCalendar& calendar)
{
    if (!countsAsOccurrence(invoice))
        return std::nullopt;
    const Date key = RecurringSchedule::recurrenceKeyDate(invoice);
    QList<Invoice*> group;
    for (Invoice* member : invoice.recurringInvoice()->generatedInvoices()) {
        // Key dates match by calendar day, not by instant, so two different times on one day fall
        // into the same group.
        if (countsAsOccurrence(*member) && calendar.isSameDay(RecurringSchedule::recurrenceKeyDate(*member), key))
            group.append(member);
    }
    if (!isReportable(group, reportingStart))
        return std::nullopt;
    return make(group);
}

std::optional<RecurringDuplicate> RecurringDuplicate::make(const QList<Invoice*>& group)
{
    if (group.isEmpty() || !group.first()->recurringInvoice())
        return std::nullopt;
    RecurringDuplicate report;
    report.m_billed = RecurringSchedule::recurrenceKeyDate(*group.first());
    report.m_templateName = group.first()->recurringInvoice()->name();
    report.m_invoices = group;
    // Of two drafts and an issued invoice, the issued one comes first even when it is the newest.
    // The stable sort keeps the given order for equal creation times.
    std::stable_sort(report.m_invoices.begin(), report.m_invoices.end(), [](const Invoice* a, const Invoice* b) {
        if (a->isIssued() != b->isIssued())
            return a->isIssued();
        return a->createdAt() < b->createdAt();
    });
    return report;
}

QString RecurringDuplicate::id() const
{
    QStringList ids;
    for (const Invoice* invoice : m_invoices)
        ids.append(idText(*invoice));
    // Sorting makes the id independent of the display order, so issuing one of the drafts keeps a
    // dismissal valid. A third invoice joining the group gives a new id, and the report shows
    // again.
    ids.sort();
    return ids.join(QLatin1Char(','));
}

QString RecurringDuplicate::message() const
{
    if (m_invoices.isEmpty())
        return {};
    const Invoice& first = *m_invoices.first();
    // The count is passed twice below: as the number for the plural and as an argument of the
    // text.
    const qlonglong count = m_invoices.size();
    // The first invoice in report order speaks for the group: its full service period is
    // preferred, then its delivery date, then its invoice date.
    if (first.servicePeriodStart() && first.servicePeriodEnd()) {
        return LocalizedStrings::plural(QStringLiteral("recurring.duplicate.message.period %@ %@ %lld"), count,
            { germanDate(*first.servicePeriodStart()), germanDate(*first.servicePeriodEnd()), count });
    }
    if (first.deliveryDate()) {
        return LocalizedStrings::plural(
            QStringLiteral("recurring.duplicate.message.delivery %@ %lld"), count, { germanDate(*first.deliveryDate()), count });
    }
    return LocalizedStrings::plural(
        QStringLiteral("recurring.duplicate.message.invoiceDate %@ %lld"), count, { germanDate(first.invoiceDate()), count });
}

QString RecurringDuplicate::draftLabel(const Invoice& invoice) const
{
    if (invoice.isIssued())
        return invoice.displayNumber();
    // Drafts are numbered among themselves in report order: with one issued invoice and two
    // drafts, the older draft gets 1 and the newer 2.
    QList<const Invoice*> drafts;
    for (const Invoice* member : m_invoices) {
        if (!member->isIssued())
            drafts.append(member);
    }
    const QString single = LocalizedStrings::text(QStringLiteral("Entwurf"));
    if (drafts.size() < 2)
        return single;
    for (qsizetype i = 0; i < drafts.size(); ++i) {
        if (drafts.at(i)->id() == invoice.id())
            return LocalizedStrings::format(QStringLiteral("recurring.duplicate.draft %lld"), { qlonglong(i + 1) });
    }
    // Reached when the given draft is not in this report.
    return single;
}

QSet<QString> RecurringDuplicate::nonEmptyLines(const QString& text)
{
    QSet<QString> lines;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.insert(line);
    return lines;
}

QString RecurringDuplicate::newlineJoined(const QSet<QString>& lines)
{
    QStringList sorted(lines.cbegin(), lines.cend());
    // A QSet has no fixed order; sorting gives the same text for the same set.
    sorted.sort();
    return sorted.join(QLatin1Char('\n'));
}

QSet<QString> RecurringDuplicate::dismissed(const UserDefaults& defaults)
{
    return nonEmptyLines(defaults.stringValue(QLatin1String(dismissedKey)));
}

void RecurringDuplicate::dismiss(const QString& id, UserDefaults& defaults)
{
    // Starts from the stored set, since the write below replaces the whole text. Dismissing an id
    // twice leaves one line.
    QSet<QString> set = dismissed(defaults);
    set.insert(id);
    defaults.setValue(QLatin1String(dismissedKey), newlineJoined(set));
}
