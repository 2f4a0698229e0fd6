// Reading the records of an entity file.
#include "backup/BackupRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<QList<BackupRecord>> BackupRecord::listFromJson(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<BackupRecord> records;
    records.reserve(array.size());
    for (const QJsonValue& item : array) {
        const QJsonObject object = item.toObject();
        const QJsonValue id = object.value(QStringLiteral("id"));
        const QJsonValue attributes = object.value(QStringLiteral("attributes"));
        const QJsonValue relationships = object.value(QStringLiteral("relationships"));
        if (!item.isObject() || !id.isString() || !attributes.isObject() || !relationships.isObject())
            return std::nullopt;
        BackupRecord record;
        record.id = id.toString();
        const QJsonObject attributeObject = attributes.toObject();
        for (auto it = attributeObject.begin(); it != attributeObject.end(); ++it) {
            std::optional<BackupValue> value = BackupValue::fromJson(it.value());
            if (!value)
                return std::nullopt;
            record.attributes.insert(it.key(), std::move(*value));
        }
        const QJsonObject relationshipObject = relationships.toObject();
        for (auto it = relationshipObject.begin(); it != relationshipObject.end(); ++it) {
            if (!it.value().isString())
                return std::nullopt;
            record.relationships.insert(it.key(), it.value().toString());
        }
        records.append(std::move(record));
    }
    return records;
}
