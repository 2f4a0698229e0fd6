// Reading the records of an entity file.
#include "backup/BackupRecord.h"

#include "backup/BackupRecordReader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Attribute and relationship names are few and repeat in every record: each record shares one
// copy of a name instead of holding its own.
QString sharedName(const QString& name)
{
    thread_local QSet<QString> names;
    const auto known = names.constFind(name);
    if (known != names.cend())
        return *known;
    // A file cannot make the table grow without bound: past a few thousand names each keeps its own.
    if (names.size() < 4096)
        names.insert(name);
    return name;
}

} // namespace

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
        record.attributes.insert(sharedName(it.key()), std::move(*value));
    }
    const QJsonObject relationshipObject = relationships.toObject();
    for (auto it = relationshipObject.begin(); it != relationshipObject.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        record.relationships.insert(sharedName(it.key()), it.value().toString());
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
