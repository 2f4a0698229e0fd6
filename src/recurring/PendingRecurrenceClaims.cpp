// The journal of unclaimed recurring drafts.
#include "recurring/PendingRecurrenceClaims.h"

#include "recurring/RecurrenceJournalCoding.h"

#include "store/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace RecurrenceJournalCoding;

namespace {

// Keeps the list of pending claims as JSON objects under one defaults key, with toObject and
// fromObject as the two directions of the coding. Both must use the same four field names, or
// written entries no longer read back. Nothing is cached between calls: append and remove load the
// whole list, change it and store it again.
QJsonObject toObject(const PendingRecurrenceClaims::Entry& entry)
{
    return QJsonObject {
        { QStringLiteral("templateID"), uuidText(entry.templateID) },
        { QStringLiteral("date"), entry.date.secondsSinceReference() },
        { QStringLiteral("invoiceID"), uuidText(entry.invoiceID) },
        { QStringLiteral("generatedAt"), entry.generatedAt.secondsSinceReference() },
    };
}

std::optional<PendingRecurrenceClaims::Entry> fromObject(const QJsonObject& object)
{
    const std::optional<QUuid> templateID = uuid(object, "templateID");
    const std::optional<Date> day = date(object, "date");
    const std::optional<QUuid> invoiceID = uuid(object, "invoiceID");
    const std::optional<Date> generatedAt = date(object, "generatedAt");
    // All four fields are required; an object lacking one gives no entry rather than a partly
    // filled one.
    if (!templateID || !day || !invoiceID || !generatedAt)
        return std::nullopt;
    return PendingRecurrenceClaims::Entry { *templateID, *day, *invoiceID, *generatedAt };
}

} // namespace

QList<PendingRecurrenceClaims::Entry> PendingRecurrenceClaims::load() const
{
    const std::optional<QList<QJsonObject>> objects = loadObjects(*m_defaults, key);
    if (!objects)
        return {};
    QList<Entry> entries;
    for (const QJsonObject& object : *objects) {
        const std::optional<Entry> entry = fromObject(object);
        // One entry that does not read makes the whole list count as empty, so callers get either
        // the complete journal or nothing.
        if (!entry)
            return {};
        entries.append(*entry);
    }
    return entries;
}

void PendingRecurrenceClaims::store(const QList<Entry>& entries) const
{
    QList<QJsonObject> objects;
    for (const Entry& entry : entries)
        objects.append(toObject(entry));
    storeObjects(*m_defaults, key, objects);
}

void PendingRecurrenceClaims::append(const Entry& entry) const
{
    QList<Entry> entries = load();
    // Equal entries are not filtered here: appending the same one twice stores it twice, and a
    // single remove drops both.
    entries.append(entry);
    store(entries);
}

void PendingRecurrenceClaims::remove(const Entry& entry) const
{
    QList<Entry> entries = load();
    // Equality covers all four fields, so an entry for the same template and date but another
    // invoice or generation time stays.
    entries.removeAll(entry);
    store(entries);
}
