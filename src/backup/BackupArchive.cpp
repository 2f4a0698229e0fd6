// Opening backup files for a restore.
#include "backup/BackupArchive.h"

#include "backup/BackupCoding.h"
#include "backup/BackupError.h"
#include "export/TemporaryFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

namespace {

// The unreadable-backup error with what made it so underneath, for the log.
Error unreadable(const Error& reason)
{
    Error error = BackupError::notABackup();
    error.setUnderlying(reason);
    return error;
}

Error unreadable(const QString& reason)
{
    return unreadable(Error(QString::fromLatin1(BackupError::domain), 0, reason));
}

} // namespace

BackupArchive::BackupArchive(QString path, BackupManifest manifest, std::unique_ptr<ZipArchiveReader> reader)
    : m_path(std::move(path))
    , m_manifest(std::move(manifest))
    , m_reader(std::move(reader))
{
}

Result<QString> BackupArchive::stageCopy(const QString& chosenPath, const QString& temporaryFolder)
{
    QString base = temporaryFolder;
    if (base.isEmpty()) {
        const std::optional<QString> privateFolder = TemporaryFolders::privateFolder();
        if (!privateFolder)
            return Error(QString::fromLatin1(ErrorDomain::POSIX), EACCES, QStringLiteral("no private temporary folder"));
        base = *privateFolder;
    }
    const QString folder = QDir(base).filePath(
        QStringLiteral("Backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!QDir().mkpath(folder))
        return Error(QString::fromLatin1(ErrorDomain::POSIX), EACCES, folder);
    const QString destination = QDir(folder).filePath(QFileInfo(chosenPath).fileName());
    QFile source(chosenPath);
    if (!source.copy(destination)) {
        const Error failure(QString::fromLatin1(ErrorDomain::POSIX), qint64(source.error()), source.errorString());
        QDir(folder).removeRecursively();
        return failure;
    }
    QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return destination;
}

void BackupArchive::removeStagingFolder(const QString& stagedPath)
{
    const QDir folder = QFileInfo(stagedPath).dir();
    if (folder.dirName().startsWith(QLatin1String("Backup-")))
        QDir(folder).removeRecursively();
}

Result<std::unique_ptr<BackupArchive>> BackupArchive::open(const QString& path, std::optional<quint64> freeBytes)
{
    Result<std::unique_ptr<ZipArchiveReader>> reader = ZipArchiveReader::open(path);
    if (!reader.ok())
        return unreadable(reader.error());
    Result<QByteArray> json = (*reader)->data(QStringLiteral("manifest.json"), manifestLimit);
    if (!json.ok())
        return unreadable(json.error());
    std::optional<BackupManifest> manifest = BackupManifest::fromJson(*json);
    if (!manifest || manifest->format != QLatin1String(BackupManifest::formatName))
        return unreadable(QStringLiteral("manifest"));
    if (manifest->formatVersion >= 2)
        return BackupError::newerVersion(manifest->appVersion);

    // An entity listed twice would be read twice; an excluded one belongs to the device that made it.
    QSet<QString> names;
    for (const BackupManifest::EntityInfo& info : manifest->entities) {
        if (names.contains(info.name))
            return unreadable(QStringLiteral("entity listed twice: ") + info.name);
        if (BackupCoding::excludedEntities().contains(info.name))
            return unreadable(QStringLiteral("excluded entity: ") + info.name);
        names.insert(info.name);
    }
    const quint64 total = (*reader)->totalSize();
    if (total > totalReadLimit)
        return unreadable(QStringLiteral("archive larger than any backup"));
    if (freeBytes && total > *freeBytes)
        return unreadable(QStringLiteral("archive larger than the free disk space"));
    return std::unique_ptr<BackupArchive>(new BackupArchive(path, std::move(*manifest), std::move(reader).value()));
}

Result<QHash<QString, QList<BackupRecord>>> BackupArchive::readRecords()
{
    QHash<QString, QList<BackupRecord>> result;
    for (const BackupManifest::EntityInfo& listed : m_manifest.entities) {
        const BackupManifest::EntityInfo* info = m_manifest.entityInfo(listed.name);
        if (!info) {
            result.insert(listed.name, {});
            continue;
        }
        Result<QByteArray> bytes = m_reader->data(info->file, entityFileLimit);
        if (!bytes.ok())
            return unreadable(bytes.error());
        std::optional<QList<BackupRecord>> records = BackupRecord::listFromJson(*bytes);
        if (!records)
            return unreadable(QStringLiteral("records of ") + info->name);
        result.insert(info->name, std::move(*records));
    }
    return result;
}

Result<QByteArray> BackupArchive::referencedFile(const QString& entryName)
{
    Result<QByteArray> bytes = m_reader->data(entryName, fileReferenceLimit);
    if (!bytes.ok())
        return unreadable(bytes.error());
    return bytes;
}
