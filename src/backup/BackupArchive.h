// A backup file opened for a restore: a private copy in a "Backup-" folder of the temporary folder,
// its ZIP reader and its checked manifest. Entries are read into memory only, never extracted; entity
// files stream through record by record and are never held whole.
#pragma once

#include "backup/BackupManifest.h"
#include "backup/BackupRecord.h"
#include "backup/ZipArchiveReader.h"
#include "store/Result.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class BackupArchive
{
public:
    // Read limits: the manifest, all entity files together (as their sizes in the archive say, checked
    // when the archive is opened), one referenced file.
    static constexpr qint64 manifestLimit = 16LL << 20;
    static constexpr qint64 entityDataLimit = 128LL << 20;
    static constexpr qint64 fileReferenceLimit = 2LL << 30;
    // The decoded records of all entity files take at most about this much memory (recordMemory()).
    static constexpr qint64 recordMemoryLimit = 96LL << 20;
    // What a decoded record takes: its texts twice (UTF-16), a map node per value and the record itself.
    static qint64 recordMemory(const BackupRecord& record, qint64 jsonSize)
    {
        return recordMemory(record.attributes.size() + record.relationships.size(), jsonSize);
    }
    static qint64 recordMemory(qsizetype valueCount, qint64 jsonSize) { return 2 * jsonSize + 160 * valueCount + 256; }
    // Records compress to about a tenth of their size; an archive whose entity files expand far
    // beyond the archive itself is a bomb. The two limits above are floors that grow with the archive,
    // so that a large store's backup restores while a small file cannot make a restore read or hold
    // much.
    static constexpr qint64 expansionLimit = 64;
    static constexpr qint64 recordMemoryPerArchiveByte = 160;
    static qint64 entityDataAllowance(qint64 archiveBytes)
    {
        return std::max(entityDataLimit, archiveBytes * expansionLimit);
    }
    static qint64 recordMemoryAllowance(qint64 archiveBytes)
    {
        return std::max(recordMemoryLimit, archiveBytes * recordMemoryPerArchiveByte);
    }
    // The entity files are decoded on at most this many threads at once.
    static constexpr size_t readingThreads = 4;
    // No archive may make a restore read more than this in all.
    static constexpr quint64 totalReadLimit = 64ULL << 30;

    // Copies the chosen file under its own name into a new "Backup-" + UUID folder inside
    // `temporaryFolder` (the private temporary folder when empty). A failed copy leaves no folder.
    static Result<QString> stageCopy(const QString& chosenPath, const QString& temporaryFolder = {});
    // Removes the folder a staged copy lies in; errors are ignored.
    static void removeStagingFolder(const QString& stagedPath);

    // Opens a staged copy. Refuses with the cause: truncated for an archive cut off at its end,
    // notABackup for any other file that is no archive of ours (hostile ones included), newerVersion
    // for a manifest of a later format, tooLarge for entity files beyond entityDataLimit or an
    // archive beyond totalReadLimit or `freeBytes`, when known, the room left where the store lies.
    static Result<std::unique_ptr<BackupArchive>> open(const QString& path, std::optional<quint64> freeBytes = std::nullopt);

    const QString& fileURL() const { return m_path; }
    const BackupManifest& manifest() const { return m_manifest; }
    ZipArchiveReader& reader() { return *m_reader; }

    // Every listed entity's records, in file order, each file streamed in pieces; damaged when a file
    // is missing, does not read back or holds more records than the manifest lists, tooLarge when a
    // record or all of them pass their limits. With `keep`, a record holds only the attributes it
    // accepts (entity name, attribute name); the limits count whole records all the same.
    using AttributeFilter = std::function<bool(const QString& entity, const QString& attribute)>;
    Result<QHash<QString, QList<BackupRecord>>> readRecords(const AttributeFilter& keep = {});
    // One entity's records in file order, each handed to `take` as soon as it is decoded, none held;
    // the failures of readRecords but the limit of all records' memory, and those `take` returns.
    // An entity the manifest does not describe has none.
    Status streamRecords(const QString& entity, const std::function<Status(BackupRecord&&)>& take);
    // The bytes of a file referenced by a record, checked; damaged or tooLarge when it cannot be read.
    Result<QByteArray> referencedFile(const QString& entryName);

    // A failure of the ZIP reader as the user is told it: a missing `entryName` or one that does not
    // read back is damaged, one over `limit` tooLarge.
    static Error readFailure(const Error& failure, qint64 limit);

private:
    BackupArchive(QString path, BackupManifest manifest, std::unique_ptr<ZipArchiveReader> reader);
    // A record with the size of its JSON and the number of its values, those a filter left out included.
    using RecordTake = std::function<Status(BackupRecord&& record, qint64 jsonSize, qsizetype valueCount)>;
    Status streamEntity(const BackupManifest::EntityInfo& info, const RecordTake& take,
        std::function<bool(const QString& attribute)> keep = {});
    // The same through another reader of the archive, which a thread of its own may use.
    Status streamEntity(ZipArchiveReader& zip, const BackupManifest::EntityInfo& info, const RecordTake& take,
        std::function<bool(const QString& attribute)> keep = {});
    Status splitEntitiesWithoutDecoding();
    // The most memory splitEntitiesWithoutDecoding() could count for the files as the directory
    // and the manifest describe them.
    qint64 mostSplitMemory() const;

    QString m_path;
    BackupManifest m_manifest;
    std::unique_ptr<ZipArchiveReader> m_reader;
};
