// The ZIP reader of backup archives: the central directory read once, single entries handed out by
// name, inflated whole or as a stream of pieces and checked against their CRC-32. Archives come from outside, so every
// structure is bounded and checked before anything is read or allocated from it.
#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ZipArchiveReader
{
public:
    // `truncated`: the file begins as a ZIP archive but its end (the directory) is missing or cut off.
    enum class ReadError { corruptEntry, unsupportedEntry, entryTooLarge, missingEntry, notAnArchive, truncated };

    // Why an archive was refused when it was opened; kept with the error for the log.
    enum class Refusal {
        structure,
        unsafeName,
        symbolicLink,
        encrypted,
        unsupportedMethod,
        duplicateName,
        overlappingData,
        compressionRatio,
    };

    struct Entry
    {
        QString name;
        quint16 method = 0;
        quint16 flags = 0;
        quint32 crc = 0;
        quint64 compressedSize = 0;
        quint64 size = 0;
        quint64 localHeaderOffset = 0;

        bool operator==(const Entry&) const = default;
    };

    // End record search, central directory and entry count bounds.
    static constexpr qint64 endRecordSize = 22;
    static constexpr qint64 longestTail = 65557;
    static constexpr quint64 maximumEntryCount = 2000000;
    static constexpr quint64 maximumDirectorySize = 0x20000000;
    // DEFLATE cannot expand beyond about 1032:1; a declared size beyond that is a lie.
    static constexpr quint64 maximumDeflateRatio = 1032;

    // ---- Life ---------------------------------------------------------------------------------
    // Opens the file and reads its directory. Every entry is checked at once: a name that could
    // leave a folder, a symbolic link, an encrypted entry, a method other than stored or DEFLATE,
    // a name that occurs twice, entries whose data overlap each other or the directory, and a
    // declared size no DEFLATE stream can reach refuse the whole archive with notAnArchive.
    static Result<std::unique_ptr<ZipArchiveReader>> open(const QString& path);
    ~ZipArchiveReader() = default;
    ZipArchiveReader(const ZipArchiveReader&) = delete;
    ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

    // ---- Reading ------------------------------------------------------------------------------
    // The entry's uncompressed bytes, checked; entryTooLarge above `maxSize` before any read.
    Result<QByteArray> data(const QString& name, qint64 maxSize);

    // The entry's uncompressed bytes handed to `consume` in pieces of at most `pieceSize` bytes as
    // they are inflated; entryTooLarge above `maxSize` before any read, corruptEntry as soon as the
    // stream runs past its declared size and at the end when size or CRC-32 differ. An error that
    // `consume` returns stops the reading and is returned as it is.
    using Consumer = std::function<Status(QByteArrayView piece)>;
    static constexpr qint64 pieceSize = 1 << 20;
    Status stream(const QString& name, qint64 maxSize, const Consumer& consume);

    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* entry(const QString& name) const;
    quint64 fileSize() const { return m_fileSize; }
    // The sum of the declared uncompressed sizes.
    quint64 totalSize() const;

    // ---- Pieces -------------------------------------------------------------------------------
    // Raw DEFLATE into exactly `size` bytes (a buffer of size + 1 catches a longer stream).
    static Result<QByteArray> extract(QByteArrayView compressed, quint64 size, const QString& name);
    // Whether an entry name stays inside the folder it would be read into.
    static bool isSafeName(const QString& name);

    // ---- Errors -------------------------------------------------------------------------------
    // Every case shows "backup.error.unreadable"; the entry name or the refusal goes underneath.
    static Error error(ReadError kind, const QString& name = {});
    static Error refusal(Refusal reason, const QString& name = {});
    static std::optional<ReadError> readError(const Error& error);
    static std::optional<Refusal> refusalOf(const Error& error);

private:
    explicit ZipArchiveReader(const QString& path);
    Result<void> readDirectory();
    Result<void> checkEntries();
    Result<QByteArray> read(quint64 offset, qint64 count);
    // Where the entry's data begin, checked against its span.
    Result<quint64> dataStart(size_t index);

    QFile m_file;
    quint64 m_fileSize = 0;
    quint64 m_directoryOffset = 0;
    std::vector<Entry> m_entries;
    // Per entry: where the next entry's local header (or the directory) begins.
    std::vector<quint64> m_dataLimits;
    QHash<QString, qsizetype> m_byName;
};
