// The JSON form of the recurrence journals.
#include "recurring/RecurrenceJournalCoding.h"

#include "store/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace RecurrenceJournalCoding {

// Turns UUIDs, dates and lists of objects into the JSON kept in the user defaults and back. The
// reading functions answer none for a value of the wrong shape, so a caller can tell unreadable
// data from data that is there. What storeObjects writes, loadObjects reads under the same key.
QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuid(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // QUuid also parses the form in braces; the length check admits just the 36 characters that
    // uuidText writes.
    if (!value.isString() || value.toString().size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(value.toString());
    if (id.isNull())
        return std::nullopt;
    return id;
}

std::optional<Date> date(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    return Date(value.toDouble());
}

std::optional<QList<QJsonObject>> loadObjects(const UserDefaults& defaults, const char* key)
{
    const QString name = QLatin1String(key);
    if (!defaults.contains(name))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(defaults.dataValue(name));
    if (!document.isArray())
        return std::nullopt;
    QList<QJsonObject> objects;
    for (const QJsonValue& element : document.array()) {
        // One element that is no object rejects the whole array, so callers get no partial
        // journal.
        if (!element.isObject())
            return std::nullopt;
        objects.append(element.toObject());
    }
    return objects;
}

void storeObjects(UserDefaults& defaults, const char* key, const QList<QJsonObject>& objects)
{
    const QString name = QLatin1String(key);
    // After storing an empty list, loadObjects returns none, not an empty list.
    if (objects.isEmpty()) {
        defaults.remove(name);
        return;
    }
    QJsonArray array;
    for (const QJsonObject& object : objects)
        array.append(object);
    defaults.setValue(name, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace RecurrenceJournalCoding
