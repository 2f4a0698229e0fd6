// The manifest of a backup archive.
#include "backup/BackupManifest.h"

#include "backup/BackupCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const BackupManifest::EntityInfo* BackupManifest::entityInfo(const QString& name) const
{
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
        { QStringLiteral("usesICloud"), usesICloud },
        { QStringLiteral("entities"), entityList },
    };
    if (companyName)
        object.insert(QStringLiteral("companyName"), *companyName);
    if (companyNames && !companyNames->isEmpty())
        object.insert(QStringLiteral("companyNames"), QJsonArray::fromStringList(*companyNames));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}
