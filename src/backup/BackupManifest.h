// The manifest of a backup archive: what made it, for which company, and the entities it holds.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct BackupManifest
{
    struct EntityInfo
    {
        QString name;
        QString file;
        qint64 count = 0;
        QStringList attributes;
        QStringList relationships;

        bool operator==(const EntityInfo&) const = default;
    };

    static constexpr char formatName[] = "quorvel-backup";
    static constexpr int currentFormatVersion = 1;

    QString format = QString::fromLatin1(formatName);
    int formatVersion = currentFormatVersion;
    // UTC, whole seconds.
    QDateTime createdAt;
    QString appVersion;
    QString appBuild;
    QString platform;
    QString deviceName;
    std::optional<QString> companyName;
    // Absent rather than empty.
    std::optional<QStringList> companyNames;
    bool isAutomatic = false;
    // Written as "usesICloud", the key backups have always carried.
    bool usesCounterStore = false;
    QList<EntityInfo> entities;

    bool operator==(const BackupManifest&) const = default;

    const EntityInfo* entityInfo(const QString& name) const;
    // Only company, client, supplier and catalog entities (also when there are none).
    bool isMasterDataOnly() const;

    // Pretty-printed JSON with sorted keys.
    QByteArray toJson() const;
    // The manifest of an archive; none when a required key is missing or of another type, or the
    // date is not ISO 8601. Unknown keys are ignored.
    static std::optional<BackupManifest> fromJson(const QByteArray& json);

    // What a manifest says of itself before the rest is read, so that a backup of another version
    // is told as one whatever else its manifest holds: whether it names this format, its format
    // version (none when it has no whole number there) and the version of the writing application.
    struct Heading
    {
        bool namesFormat = false;
        std::optional<qint64> formatVersion;
        QString appVersion;
    };
    static Heading heading(const QByteArray& json);
};
