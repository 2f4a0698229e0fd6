// Any bytes as a backup archive: the ZIP reader opens them from a file and reads every entry it
// admits, whole and as a stream of pieces, and each entry's bytes (and the input itself) go through
// the record decoding and the manifest's, its heading first; streamed and whole, an entry must read
// the same, and a manifest that decodes must name its format and version in its heading.
#include "backup/BackupManifest.h"
#include "backup/BackupRecord.h"
#include "backup/BackupRecordReader.h"
#include "backup/ZipArchiveReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdlib>
#include <cstdint>

namespace {

void readManifest(const QByteArray& bytes)
{
    const BackupManifest::Heading heading = BackupManifest::heading(bytes);
    const std::optional<BackupManifest> manifest = BackupManifest::fromJson(bytes);
    if (manifest
        && (heading.formatVersion != manifest->formatVersion
            || heading.namesFormat != (manifest->format == QLatin1String(BackupManifest::formatName))))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("input.twbackup"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)BackupRecord::listFromJson(bytes);
    readManifest(bytes);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    Result<std::unique_ptr<ZipArchiveReader>> reader = ZipArchiveReader::open(path);
    if (!reader.ok())
        return 0;
    for (const ZipArchiveReader::Entry& entry : (*reader)->entries()) {
        Result<QByteArray> read = (*reader)->data(entry.name, 16 << 20);
        if (read.ok()) {
            (void)BackupRecord::listFromJson(*read);
            readManifest(*read);
        }
        qsizetype records = 0;
        QByteArray streamed;
        BackupRecordReader recordReader([&records](BackupRecord&&, qint64) -> Status {
            ++records;
            return {};
        });
        const Status piecewise = (*reader)->stream(entry.name, 16 << 20, [&](QByteArrayView piece) {
            streamed.append(piece);
            return recordReader.feed(piece).ok() ? Status() : Status(Error(QStringLiteral("Fuzz"), 1));
        });
        if (piecewise.ok() != read.ok() && piecewise.ok())
            std::abort();
        if (piecewise.ok() && streamed != *read)
            std::abort();
    }
    return 0;
}
