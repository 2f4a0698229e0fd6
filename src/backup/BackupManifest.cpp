// The manifest of a backup archive.
#include "backup/BackupManifest.h"

#include "backup/BackupCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

// Turns a manifest into JSON and back, and answers questions about its entity list. What toJson
// writes under each key, fromJson expects under the same key and of the same kind, so a key
// changed on one side makes the program refuse its own backups. fromJson takes a manifest whole or
// not at all, while heading reads three keys leniently and cannot fail.
const BackupManifest::EntityInfo* BackupManifest::entityInfo(const QString& name) const
{
    // The pointer handed out reaches into `entities`, so it holds only while that list is left
    // unchanged. Of two entries with one name the first is found.
    for (const EntityInfo& info : entities)
        if (info.name == name)
            return &info;
    return nullptr;
}

bool BackupManifest::isMasterDataOnly() const
{
    for (const EntityInfo& info : entities)
        if (!BackupCoding::masterDataEntities().contains(info.name))
            return false;
    return true;
}

// The "Z" in the date pattern is literal text, hence the toUTC before it: 14:30 at +02:00 is
// written as 12:30:00Z. Milliseconds are dropped, so a manifest holding some does not compare
// equal after being read back.
QByteArray BackupManifest::toJson() const
{
    QJsonArray entityList;
    for (const EntityInfo& info : entities) {
        entityList.append(QJsonObject {
            { QStringLiteral("name"), info.name },
            { QStringLiteral("file"), info.file },
            { QStringLiteral("count"), QJsonValue(info.count) },
            { QStringLiteral("attributes"), QJsonArray::fromStringList(info.attributes) },
            { QStringLiteral("relationships"), QJsonArray::fromStringList(info.relationships) },
        });
    }
    // QJsonObject keeps its keys sorted, which the format asks for.
    QJsonObject object {
        { QStringLiteral("format"), format },
        { QStringLiteral("formatVersion"), formatVersion },
        { QStringLiteral("createdAt"), createdAt.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")) },
        { QStringLiteral("appVersion"), appVersion },
        { QStringLiteral("appBuild"), appBuild },
        { QStringLiteral("platform"), platform },
        { QStringLiteral("deviceName"), deviceName },
        { QStringLiteral("isAutomatic"), isAutomatic },
        { QStringLiteral("usesICloud"), usesCounterStore },
        { QStringLiteral("entities"), entityList },
    };
    if (companyName)
        object.insert(QStringLiteral("companyName"), *companyName);
    // An empty list is left out like an absent one and reads back as absent.
    if (companyNames && !companyNames->isEmpty())
        object.insert(QStringLiteral("companyNames"), QJsonArray::fromStringList(*companyNames));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

namespace {

// One item that is not a string refuses the whole list. A missing key arrives as undefined and is
// refused too, while an empty array gives an empty list.
std::optional<QStringList> stringList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

// isDouble holds for every JSON number; the variant's type tells whether it is a 64-bit integer. 3
// passes and 3.5 does not, for which toInteger would quietly give 0.
bool isInteger(const QJsonValue& value)
{
    return value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong;
}

} // namespace

// Unreadable JSON yields an empty object, and with it a heading without format, version or
// application version.
BackupManifest::Heading BackupManifest::heading(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject object = document.object();
    Heading heading;
    heading.namesFormat = object.value(QLatin1String("format")) == QLatin1String(formatName);
    if (const QJsonValue version = object.value(QLatin1String("formatVersion")); isInteger(version))
        heading.formatVersion = version.toInteger();
    heading.appVersion = object.value(QLatin1String("appVersion")).toString();
    return heading;
}

// The format's name and version are checked for their type only, so a manifest naming another
// format still parses; comparing them is up to the caller.
std::optional<BackupManifest> BackupManifest::fromJson(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Returns the value whatever its type. A missing key gives undefined, which fails every type
    // test below.
    auto string = [&](const char* key) { return object.value(QLatin1String(key)); };
    for (const char* key : { "format", "createdAt", "appVersion", "appBuild", "platform", "deviceName" })
        if (!string(key).isString())
            return std::nullopt;
    if (!isInteger(string("formatVersion")) || !string("isAutomatic").isBool() || !string("usesICloud").isBool()
        || !string("entities").isArray())
        return std::nullopt;

    BackupManifest manifest;
    manifest.format = string("format").toString();
    const qint64 version = string("formatVersion").toInteger();
    // Clamped, because a plain cast could wrap: 4294967297 would turn into 1, the current version.
    manifest.formatVersion = version > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
        : version < std::numeric_limits<int>::min()                    ? std::numeric_limits<int>::min()
                                                                       : int(version);
    manifest.createdAt = QDateTime::fromString(string("createdAt").toString(), Qt::ISODate);
    if (!manifest.createdAt.isValid())
        return std::nullopt;
    manifest.createdAt = manifest.createdAt.toUTC();
    manifest.appVersion = string("appVersion").toString();
    manifest.appBuild = string("appBuild").toString();
    manifest.platform = string("platform").toString();
    manifest.deviceName = string("deviceName").toString();
    manifest.isAutomatic = string("isAutomatic").toBool();
    manifest.usesCounterStore = string("usesICloud").toBool();
    // Only a missing key counts as absent; an explicit null is not a string and refuses the
    // manifest.
    if (const QJsonValue name = string("companyName"); !name.isUndefined()) {
        if (!name.isString())
            return std::nullopt;
        manifest.companyName = name.toString();
    }
    if (const QJsonValue names = string("companyNames"); !names.isUndefined()) {
        manifest.companyNames = stringList(names);
        if (!manifest.companyNames)
            return std::nullopt;
    }
    for (const QJsonValue& item : string("entities").toArray()) {
        // An item that is no object becomes an empty one here, and the check below refuses it.
        const QJsonObject entity = item.toObject();
        const QJsonValue name = entity.value(QStringLiteral("name"));
        const QJsonValue file = entity.value(QStringLiteral("file"));
        const QJsonValue count = entity.value(QStringLiteral("count"));
        const std::optional<QStringList> attributes = stringList(entity.value(QStringLiteral("attributes")));
        const std::optional<QStringList> relationships = stringList(entity.value(QStringLiteral("relationships")));
        if (!item.isObject() || !name.isString() || !file.isString() || !isInteger(count) || !attributes || !relationships)
            return std::nullopt;
        // The values follow the order of EntityInfo's fields; swapping two of the same type would
        // still compile.
        manifest.entities.append({ name.toString(), file.toString(), count.toInteger(), *attributes, *relationships });
    }
    return manifest;
}
