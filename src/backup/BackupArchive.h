// A backup file opened for a restore: a private copy in a "Backup-" folder of the temporary folder,
// its ZIP reader and its checked manifest. Entries are read into memory only, never extracted.
#pragma once

#include "backup/BackupManifest.h"
#include "backup/BackupRecord.h"
#include "backup/ZipArchiveReader.h"
#include "store/Result.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class BackupArchive
{
public:
    // Read limits: the manifest, one entity file, one referenced file.
    static constexpr qint64 manifestLimit = 16LL << 20;
    static constexpr qint64 entityFileLimit = 1LL << 30;
    static constexpr qint64 fileReferenceLimit = 2LL << 30;
    // No archive may make a restore read more than this in all.
    static constexpr quint64 totalReadLimit = 64ULL << 30;

    // Copies the chosen file under its own name into a new "Backup-" + UUID folder inside
    // `temporaryFolder` (the private temporary folder when empty). A failed copy leaves no folder.
    static Result<QString> stageCopy(const QString& chosenPath, const QString& temporaryFolder = {});
    // Removes the folder a staged copy lies in; errors are ignored.
    static void removeStagingFolder(const QString& stagedPath);

    // Opens a staged copy: notABackup for anything unreadable or hostile, newerVersion for a
    // manifest of a later format. `freeBytes`, when known, is the room left where the store lies:
    // an archive that holds more than that (or than totalReadLimit) is refused.
    static Result<std::unique_ptr<BackupArchive>> open(const QString& path, std::optional<quint64> freeBytes = std::nullopt);

    const QString& fileURL() const { return m_path; }
    const BackupManifest& manifest() const { return m_manifest; }
    ZipArchiveReader& reader() { return *m_reader; }

    // Every listed entity's records, in file order; notABackup when any file is missing or bad.
    Result<QHash<QString, QList<BackupRecord>>> readRecords();
    // The bytes of a file referenced by a record, checked; notABackup when it cannot be read.
    Result<QByteArray> referencedFile(const QString& entryName);

private:
    BackupArchive(QString path, BackupManifest manifest, std::unique_ptr<ZipArchiveReader> reader);

    QString m_path;
    BackupManifest m_manifest;
    std::unique_ptr<ZipArchiveReader> m_reader;
};
