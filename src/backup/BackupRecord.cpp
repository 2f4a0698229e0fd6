// Reading the records of an entity file.
#include "backup/BackupRecord.h"

#include "backup/BackupRecordReader.h"

#include <QJsonDocument>
#include <QJsonObject>

std::optional<BackupRecord> BackupRecord::fromJson(QByteArrayView json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), json.size()), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue attributes = object.value(QStringLiteral("attributes"));
    const QJsonValue relationships = object.value(QStringLiteral("relationships"));
    if (!id.isString() || !attributes.isObject() || !relationships.isObject())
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
    return record;
}

std::optional<QList<BackupRecord>> BackupRecord::listFromJson(const QByteArray& json)
{
    QList<BackupRecord> records;
    BackupRecordReader reader([&records](BackupRecord&& record, qint64) -> Status {
        records.append(std::move(record));
        return {};
    });
    if (!reader.feed(json).ok() || !reader.finish().ok())
        return std::nullopt;
    return records;
}
