// Any bytes as a backup archive: the ZIP reader opens them from a file and reads every entry it
// admits, and each entry's bytes (and the input itself) go through the record decoding.
#include "backup/BackupRecord.h"
#include "backup/ZipArchiveReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("input.twbackup"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)BackupRecord::listFromJson(bytes);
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
        if (read.ok())
            (void)BackupRecord::listFromJson(*read);
    }
    return 0;
}
