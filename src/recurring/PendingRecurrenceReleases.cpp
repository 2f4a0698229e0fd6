// The journal of recurrence claims to give back.
#include "recurring/PendingRecurrenceReleases.h"

#include "recurring/RecurrenceJournalCoding.h"

using namespace RecurrenceJournalCoding;

// Keeps the queue of claims to give back as JSON objects holding a template ID and a date. Changes
// go through load and store of the whole list, and one object that does not read makes load return
// an empty list. Order is kept, since new entries go to the end.
QList<PendingRecurrenceReleases::Entry> PendingRecurrenceReleases::load() const
{
    const std::optional<QList<QJsonObject>> objects = loadObjects(*m_defaults, key);
    if (!objects)
        return {};
    QList<Entry> entries;
    for (const QJsonObject& object : *objects) {
        const std::optional<QUuid> templateID = uuid(object, "templateID");
        const std::optional<Date> day = date(object, "date");
        if (!templateID || !day)
            return {};
        entries.append(Entry { *templateID, *day });
    }
    return entries;
}

void PendingRecurrenceReleases::store(const QList<Entry>& entries) const
{
    QList<QJsonObject> objects;
    for (const Entry& entry : entries) {
        objects.append(QJsonObject {
            { QStringLiteral("templateID"), uuidText(entry.templateID) },
            { QStringLiteral("date"), entry.date.secondsSinceReference() },
        });
    }
    storeObjects(*m_defaults, key, objects);
}

void PendingRecurrenceReleases::add(const QList<Entry>& entries) const
{
    QList<Entry> queued = load();
    for (const Entry& entry : entries) {
        // The check runs against the growing list, so it also catches repeats within the given
        // entries: with A queued, adding A, B, B leaves A, B.
        if (!queued.contains(entry))
            queued.append(entry);
    }
    store(queued);
}

void PendingRecurrenceReleases::remove(const Entry& entry) const
{
    QList<Entry> queued = load();
    queued.removeAll(entry);
    store(queued);
}
