// Opening backup files for a restore.
#include "backup/BackupArchive.h"

#include "backup/BackupCoding.h"
#include "backup/BackupError.h"
#include "backup/BackupRecordReader.h"
#include "export/TemporaryFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

// A refusal of the archive as a whole, with what made it so underneath for the log.
Error notABackup(const Error& reason)
{
    Error error = BackupError::notABackup();
    error.setUnderlying(reason);
    return error;
}

Error reason(const QString& text)
{
    return Error(QString::fromLatin1(BackupError::domain), 0, text);
}

} // namespace

Error BackupArchive::readFailure(const Error& failure, qint64 limit)
{
    if (BackupError::kind(failure))
        return failure;
    switch (ZipArchiveReader::readError(failure).value_or(ZipArchiveReader::ReadError::corruptEntry)) {
    case ZipArchiveReader::ReadError::entryTooLarge: return BackupError::tooLarge(limit);
    case ZipArchiveReader::ReadError::truncated: return BackupError::truncated();
    case ZipArchiveReader::ReadError::notAnArchive: return notABackup(failure);
    default: return BackupError::damaged(failure);
    }
}

BackupArchive::BackupArchive(QString path, BackupManifest manifest, std::unique_ptr<ZipArchiveReader> reader)
    : m_path(std::move(path))
    , m_manifest(std::move(manifest))
    , m_reader(std::move(reader))
{
}

Result<QString> BackupArchive::stageCopy(const QString& chosenPath, const QString& temporaryFolder)
{
    // A backup is read from its end, so it is a file on disk; a FIFO or a pipe handed over as one
    // would make the copy wait for a writer, or go on until the disk is full.
    const QFileInfo chosen(chosenPath);
    if (!chosen.exists())
        return BackupError::missing(chosen.fileName());
    if (!chosen.isFile())
        return notABackup(reason(QStringLiteral("not a regular file")));
    if (chosen.size() == 0)
        return BackupError::empty();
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
        // The file went away meanwhile, or may not be read: said as such, by its name.
        if (!QFileInfo::exists(chosenPath))
            return BackupError::missing(chosen.fileName());
        if (source.error() == QFileDevice::OpenError || source.error() == QFileDevice::ReadError
            || source.error() == QFileDevice::PermissionsError)
            return BackupError::unreadable(chosen.fileName(), failure);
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
    const QFileInfo file(path);
    if (!file.exists())
        return BackupError::missing(file.fileName());
    if (file.isFile() && file.size() == 0)
        return BackupError::empty();
    Result<std::unique_ptr<ZipArchiveReader>> reader = ZipArchiveReader::open(path);
    if (!reader.ok()) {
        const std::optional<ZipArchiveReader::ReadError> kind = ZipArchiveReader::readError(reader.error());
        if (kind == ZipArchiveReader::ReadError::truncated)
            return BackupError::truncated();
        // The file went away or cannot be read: not its content's fault.
        if (!kind) {
            if (!QFileInfo::exists(path))
                return BackupError::missing(file.fileName());
            return BackupError::unreadable(file.fileName(), reader.error());
        }
        return notABackup(reader.error());
    }
    // Without a manifest of its own size, the file is someone else's archive.
    Result<QByteArray> json = (*reader)->data(QStringLiteral("manifest.json"), manifestLimit);
    if (!json.ok()) {
        const std::optional<ZipArchiveReader::ReadError> kind = ZipArchiveReader::readError(json.error());
        if (kind == ZipArchiveReader::ReadError::missingEntry || kind == ZipArchiveReader::ReadError::entryTooLarge)
            return notABackup(json.error());
        return BackupError::damaged(json.error());
    }
    // A manifest that names our format is ours: without a version of its own, or of a later one, it
    // is a backup this version cannot read, whatever else its manifest holds or lacks (the writer's
    // version is named only beside a later format, where it tells which to update to); of this
    // version, a manifest that does not decode is a damaged one.
    const BackupManifest::Heading heading = BackupManifest::heading(*json);
    if (!heading.namesFormat)
        return notABackup(reason(QStringLiteral("manifest")));
    if (!heading.formatVersion || *heading.formatVersion < 1)
        return BackupError::newerVersion(QString());
    if (*heading.formatVersion > BackupManifest::currentFormatVersion)
        return BackupError::newerVersion(heading.appVersion);
    std::optional<BackupManifest> manifest = BackupManifest::fromJson(*json);
    if (!manifest)
        return BackupError::damaged(reason(QStringLiteral("manifest")));

    // An entity listed twice would be read twice; an excluded one belongs to the device that made it.
    const qint64 archiveBytes = QFileInfo(path).size();
    const qint64 entityDataMost = entityDataAllowance(archiveBytes);
    const qint64 recordMemoryMost = recordMemoryAllowance(archiveBytes);
    QSet<QString> names;
    quint64 entityData = 0;
    qint64 listedRecords = 0;
    for (const BackupManifest::EntityInfo& info : manifest->entities) {
        if (names.contains(info.name))
            return notABackup(reason(QStringLiteral("entity listed twice: ") + info.name));
        if (BackupCoding::excludedEntities().contains(info.name))
            return notABackup(reason(QStringLiteral("excluded entity: ") + info.name));
        names.insert(info.name);
        if (info.count < 0)
            return notABackup(reason(QStringLiteral("negative count: ") + info.name));
        listedRecords += std::min<qint64>(info.count, recordMemoryMost);
        if (const ZipArchiveReader::Entry* entry = (*reader)->entry(info.file))
            entityData += std::min<quint64>(entry->size, quint64(entityDataMost) + 1);
    }
    // The sizes are the directory's; the reading holds each entry to its own.
    if (entityData > quint64(entityDataMost))
        return BackupError::tooLarge(entityDataMost);
    // Even empty records would not fit; a file never holds more records than its entity lists.
    if (listedRecords > recordMemoryMost / recordMemory(BackupRecord(), 0))
        return BackupError::tooLarge(recordMemoryMost);
    const quint64 total = (*reader)->totalSize();
    if (total > totalReadLimit)
        return BackupError::tooLarge(qint64(totalReadLimit));
    if (freeBytes && total > *freeBytes)
        return BackupError::noRoom(total, *freeBytes);
    return std::unique_ptr<BackupArchive>(new BackupArchive(path, std::move(*manifest), std::move(reader).value()));
}

Status BackupArchive::streamEntity(const BackupManifest::EntityInfo& info, const RecordTake& take,
    std::function<bool(const QString& attribute)> keep)
{
    return streamEntity(*m_reader, info, take, std::move(keep));
}

Status BackupArchive::streamEntity(ZipArchiveReader& zip, const BackupManifest::EntityInfo& info, const RecordTake& take,
    std::function<bool(const QString& attribute)> keep)
{
    const qint64 entityDataMost = entityDataAllowance(QFileInfo(m_path).size());
    qint64 count = 0;
    BackupRecordReader* decoding = nullptr;
    BackupRecordReader reader([&](BackupRecord&& record, qint64 jsonSize) -> Status {
        if (count >= info.count)
            return BackupError::damaged(reason(QStringLiteral("more records than listed in ") + info.name));
        ++count;
        return take(std::move(record), jsonSize, decoding->lastValueCount());
    });
    decoding = &reader;
    reader.setAttributeFilter(std::move(keep));
    Status streamed = zip.stream(info.file, entityDataMost, [&reader](QByteArrayView piece) { return reader.feed(piece); });
    if (streamed.ok())
        streamed = reader.finish();
    if (!streamed.ok())
        return readFailure(streamed.error(), entityDataMost);
    return {};
}

qint64 BackupArchive::mostSplitMemory() const
{
    // Each term is bounded when the archive is opened: the sizes by the entity data allowance, the
    // counts by the record memory allowance.
    const qint64 archiveBytes = QFileInfo(m_path).size();
    const qint64 entityDataMost = entityDataAllowance(archiveBytes);
    const qint64 recordMemoryMost = recordMemoryAllowance(archiveBytes);
    qint64 bytes = 0;
    qint64 records = 0;
    for (const BackupManifest::EntityInfo& listed : m_manifest.entities) {
        const BackupManifest::EntityInfo* info = m_manifest.entityInfo(listed.name);
        if (!info)
            continue;
        if (const ZipArchiveReader::Entry* entry = m_reader->entry(info->file))
            bytes += qint64(std::min<quint64>(entry->size, quint64(entityDataMost) + 1));
        records += std::min<qint64>(info->count, recordMemoryMost);
    }
    return 2 * bytes + records * recordMemory(BackupRecord(), 0);
}

Status BackupArchive::splitEntitiesWithoutDecoding()
{
    const qint64 archiveBytes = QFileInfo(m_path).size();
    const qint64 entityDataMost = entityDataAllowance(archiveBytes);
    const qint64 recordMemoryMost = recordMemoryAllowance(archiveBytes);
    // Decoding is what costs: a file of small records that holds more than its manifest lists, or
    // more than the memory allows, is refused by a pass that only splits the files, before any
    // record is decoded. The memory counted here is what the record's JSON alone takes.
    qint64 leastMemory = 0;
    for (const BackupManifest::EntityInfo& listed : m_manifest.entities) {
        const BackupManifest::EntityInfo* info = m_manifest.entityInfo(listed.name);
        if (!info)
            continue;
        qint64 count = 0;
        BackupRecordReader splitter([&](qint64 jsonSize) -> Status {
            if (++count > info->count)
                return BackupError::damaged(reason(QStringLiteral("more records than listed in ") + info->name));
            leastMemory += recordMemory(BackupRecord(), jsonSize);
            if (leastMemory > recordMemoryMost)
                return BackupError::tooLarge(recordMemoryMost);
            return {};
        });
        Status streamed =
            m_reader->stream(info->file, entityDataMost, [&splitter](QByteArrayView piece) { return splitter.feed(piece); });
        if (streamed.ok())
            streamed = splitter.finish();
        if (!streamed.ok())
            return readFailure(streamed.error(), entityDataMost);
    }
    return {};
}

Result<QHash<QString, QList<BackupRecord>>> BackupArchive::readRecords(const AttributeFilter& keep)
{
    // The pass that only splits refuses files whose records would take more memory than allowed
    // before any is decoded. Where even the most the files can hold (the sizes the directory gives,
    // which their reading holds them to, and the records the manifest lists) fits, it could refuse
    // nothing that the decoding does not refuse at the same record, and is left out.
    const qint64 recordMemoryMost = recordMemoryAllowance(QFileInfo(m_path).size());
    if (mostSplitMemory() > recordMemoryMost)
        if (const Status split = splitEntitiesWithoutDecoding(); !split.ok())
            return split.error();
    // What the files hold is checked again as it is decoded, each file on a thread of its own
    // through a reader of its own, the largest first, the memory of all records counted together.
    struct Part
    {
        const BackupManifest::EntityInfo* info = nullptr;
        quint64 size = 0;
        QList<BackupRecord> records;
        std::optional<Error> failure;
    };
    QHash<QString, QList<BackupRecord>> result;
    std::vector<Part> parts;
    for (const BackupManifest::EntityInfo& listed : m_manifest.entities) {
        const BackupManifest::EntityInfo* info = m_manifest.entityInfo(listed.name);
        if (!info) {
            result.insert(listed.name, {});
            continue;
        }
        const ZipArchiveReader::Entry* entry = m_reader->entry(info->file);
        parts.push_back({ info, entry ? entry->size : 0, {}, std::nullopt });
    }
    std::vector<size_t> order(parts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&parts](size_t a, size_t b) { return parts[a].size > parts[b].size; });
    std::atomic<qint64> memory { 0 };
    std::atomic<bool> overflowed { false };
    // The place in the manifest of the first file that failed so far: files after it need not be
    // read on, those before it are, as one after the other they would have been.
    std::atomic<size_t> firstFailed { parts.size() };
    std::atomic<size_t> next { 0 };
    // The filter is asked once per name and entity on each thread, one question at a time.
    std::mutex asking;
    const auto work = [&](ZipArchiveReader& zip) {
        for (size_t at = next++; at < order.size() && !overflowed.load(); at = next++) {
            const size_t place = order[at];
            if (firstFailed.load() < place)
                continue;
            Part& part = parts[place];
            std::function<bool(const QString&)> kept;
            if (keep)
                kept = [&keep, &asking, info = part.info, answers = QHash<QString, bool>()](const QString& attribute) mutable {
                    const auto known = answers.constFind(attribute);
                    if (known != answers.cend())
                        return *known;
                    bool answer = false;
                    {
                        std::lock_guard lock(asking);
                        answer = keep(info->name, attribute);
                    }
                    if (answers.size() < 4096)
                        answers.insert(attribute, answer);
                    return answer;
                };
            Status streamed = streamEntity(
                zip, *part.info,
                [&](BackupRecord&& record, qint64 jsonSize, qsizetype valueCount) -> Status {
                    // The whole record counts, also where only some of its values are kept.
                    const qint64 size = recordMemory(valueCount, jsonSize);
                    if (memory.fetch_add(size) + size > recordMemoryMost) {
                        overflowed = true;
                        return BackupError::tooLarge(recordMemoryMost);
                    }
                    if (overflowed.load() || firstFailed.load() < place)
                        return BackupError::cancelled();
                    part.records.append(std::move(record));
                    return {};
                },
                std::move(kept));
            if (!streamed.ok()) {
                part.failure = streamed.error();
                for (size_t first = firstFailed.load(); place < first && !firstFailed.compare_exchange_weak(first, place);)
                    ;
            }
        }
    };
    const size_t helpers = std::min<size_t>(order.size(), readingThreads) - std::min<size_t>(order.size(), 1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back([&] {
            Result<std::unique_ptr<ZipArchiveReader>> zip = ZipArchiveReader::open(m_path);
            if (!zip.ok()) {
                // The file went away meanwhile: this thread takes no part, the others go on.
                return;
            }
            work(**zip);
        });
    work(*m_reader);
    for (std::thread& thread : threads)
        thread.join();
    // Records beyond the memory allowed are refused as such wherever they were found; otherwise
    // the first file in the manifest's order that failed names the cause.
    if (overflowed.load())
        return BackupError::tooLarge(recordMemoryMost);
    for (Part& part : parts)
        if (part.failure && !BackupError::isCancellation(*part.failure))
            return *part.failure;
    for (Part& part : parts)
        result.insert(part.info->name, std::move(part.records));
    return result;
}

Status BackupArchive::streamRecords(const QString& entity, const std::function<Status(BackupRecord&&)>& take)
{
    const BackupManifest::EntityInfo* info = m_manifest.entityInfo(entity);
    if (!info)
        return {};
    return streamEntity(*info, [&take](BackupRecord&& record, qint64, qsizetype) { return take(std::move(record)); });
}

Result<QByteArray> BackupArchive::referencedFile(const QString& entryName)
{
    Result<QByteArray> bytes = m_reader->data(entryName, fileReferenceLimit);
    if (!bytes.ok())
        return readFailure(bytes.error(), fileReferenceLimit);
    return bytes;
}
