// The coding rules of backup archives, driven by the object model alone: which entities,
// attributes and relationships are written and in which order, how values, records and
// identities are coded, and the file name offered for a backup.
#pragma once

#include "backup/BackupValue.h"
#include "store/EntityDescription.h"
#include "store/Result.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>

namespace BackupCoding {

// ---- Entities and properties ----------------------------------------------------------------
// Never written to a backup.
const QSet<QString>& excludedEntities();
// A backup of only these is a master-data backup.
const QSet<QString>& masterDataEntities();
// Every entity after the entities its to-one relationships point to; ties and cycles by name.
QList<const EntityDescription*> orderedEntities(const ObjectModel& model);
// Attributes other than "id", sorted by name.
QList<const PropertyDescription*> storedAttributes(const EntityDescription& entity);
// To-one relationships, sorted by name.
QList<const PropertyDescription*> storedRelationships(const EntityDescription& entity);
// The to-one relationship whose inverse is a cascading to-many: the record's owner.
const PropertyDescription* owningRelationship(const EntityDescription& entity);

// ---- Values -----------------------------------------------------------------------------------
// None for an absent value or one of another kind than the type expects. Dates become seconds
// since 2001-01-01 UTC, UUIDs their upper-case text.
std::optional<BackupValue> encodeValue(const QVariant& value, AttributeType type);
// The value to store, or the invalidValue error naming entity and attribute.
Result<QVariant> decodeValue(const BackupValue& value, AttributeType type, const QString& entity,
    const QString& attribute);

// ---- Identity ---------------------------------------------------------------------------------
// SHA-256 of the URI, first 16 bytes, marked as a version 5 UUID of the RFC 4122 variant.
QUuid derivedID(const QString& objectURI);
// Upper case, with hyphens, no braces.
QString uuidText(const QUuid& uuid);

// ---- JSON -------------------------------------------------------------------------------------
// One record without white space, its keys sorted.
QByteArray recordJson(const QString& id, const QJsonObject& attributes, const QJsonObject& relationships);
// The same bytes written straight from the values, without a JSON object per record: attributes
// and relationships in the order of their names, appended to `json` (emptied first).
void writeRecordJson(QByteArray& json, QStringView id, const QList<std::pair<QStringView, const BackupValue*>>& attributes,
    const QList<std::pair<QStringView, QStringView>>& relationships);
// A value, and a text as a JSON string, as QJsonDocument writes them.
void appendJson(QByteArray& json, const BackupValue& value);
void appendJsonString(QByteArray& json, QStringView text);

// ---- File name --------------------------------------------------------------------------------
inline constexpr char fileExtension[] = "twbackup";
inline constexpr char documentType[] = "application/x-tallwick-backup";
// "Quorvel-Sicherung 2024-03-05 14.07.twbackup": the stamp in the local time of `date`, an
// optional company in parentheses.
QString backupFileName(const QDateTime& date, const QString& companyName, bool masterData);

} // namespace BackupCoding
