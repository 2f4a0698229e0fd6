// The JSON form both recurrence journals share: an array of objects, UUIDs as upper-case text,
// dates as seconds since 2001-01-01 00:00 UTC.
#pragma once

#include "store/Date.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

class UserDefaults;

namespace RecurrenceJournalCoding {

QString uuidText(const QUuid& id);
// The UUID under the key; none when missing or not a UUID text.
std::optional<QUuid> uuid(const QJsonObject& object, const char* key);
std::optional<Date> date(const QJsonObject& object, const char* key);

// The objects of the stored array under the key; none when the key is missing or does not read.
std::optional<QList<QJsonObject>> loadObjects(const UserDefaults& defaults, const char* key);
// Stores the objects; an empty list removes the key.
void storeObjects(UserDefaults& defaults, const char* key, const QList<QJsonObject>& objects);

} // namespace RecurrenceJournalCoding
