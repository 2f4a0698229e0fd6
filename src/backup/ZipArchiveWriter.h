// The system's one ZIP producer: entries stored or raw-DEFLATE compressed, UTF-8 names, ZIP64 end
// records when allowed, the central directory written at the end.
#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ZipArchiveWriter
{
public:
    enum class WriteError { cannotCreateFile, tooLarge, alreadyFinished };

    // An offset or central directory size at or above this needs ZIP64.
    static constexpr quint64 zip64OffsetThreshold = 0xFFFFFFFFu;
    // An entry count at or above this needs ZIP64.
    static constexpr qint64 zip64EntryThreshold = 0xFFFF;
    // Entries of at most this many bytes are never offered to DEFLATE.
    static constexpr qsizetype smallestCompressedSize = 64;
    // Data up to this size is compressed in one piece; larger data in blocks of deflateBlockSize on
    // several threads, each block primed with the deflateWindow bytes before it.
    static constexpr qsizetype singleDeflateLimit = 4 << 20;
    static constexpr qsizetype deflateBlockSize = 1 << 20;
    static constexpr qsizetype deflateWindow = 32768;

    // ---- Life ---------------------------------------------------------------------------------
    // Creates (or empties) the file. Fails with cannotCreateFile when it cannot be made.
    static Result<std::unique_ptr<ZipArchiveWriter>> create(const QString& path, bool allowsZip64);
    ~ZipArchiveWriter();
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    // ---- Writing ------------------------------------------------------------------------------
    // Appends one entry; with `compress` it is deflated when that makes it smaller. A failure
    // leaves the entry list and offset unchanged (the file may hold stray bytes: callers that
    // give up delete it).
    Status addEntry(const QString& name, QByteArrayView data, const QDateTime& modified, bool compress);
    // The same for the contents of a file, read in pieces so that a large entry never sits in
    // memory whole; the entry is exactly what addEntry writes for the same bytes.
    Status addFileEntry(const QString& name, const QString& sourcePath, const QDateTime& modified, bool compress);
    // Writes the central directory and end records and closes the file; a second call does nothing.
    Status finish();

    bool isFinished() const { return m_isFinished; }
    quint64 offset() const { return m_offset; }
    qsizetype entryCount() const { return qsizetype(m_entries.size()); }

    // ---- Pieces -------------------------------------------------------------------------------
    // DOS time and date of a local time; before 1980 (or invalid) 0 and 1980-01-01, capped at 2107.
    struct DosDateTime
    {
        quint16 time = 0;
        quint16 date = 0x21;
    };
    static DosDateTime dosDateTime(const QDateTime& modified);
    // The ZIP CRC-32 (reflected 0xEDB88320, as zlib); 0 for no bytes.
    static quint32 crc32(QByteArrayView data);
    // Raw DEFLATE, no larger than the input; none for small data or when it does not pay.
    static std::optional<QByteArray> deflateRaw(QByteArrayView data);

    // ---- Errors -------------------------------------------------------------------------------
    static Error error(WriteError kind);
    // The writer's own error behind an Error, none for a file system error.
    static std::optional<WriteError> writeError(const Error& error);

private:
    struct Entry
    {
        QByteArray name;
        quint16 method = 0;
        quint16 dosTime = 0;
        quint16 dosDate = 0;
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint64 offset = 0;
    };

    ZipArchiveWriter(int descriptor, bool allowsZip64);
    Status write(QByteArrayView bytes);
    // Checks that come before any byte of an entry is written; the entry's name as UTF-8.
    Result<QByteArray> admit(const QString& name);
    QByteArray localHeader(const Entry& entry) const;
    // Streams the file of `size` bytes at the current end; fills the entry's method, CRC and sizes.
    // With `deflate` it answers false as soon as the compressed bytes cannot come out smaller.
    Result<bool> streamFile(int source, quint64 size, Entry& entry, bool deflate);

    // The compressed blocks of `data` after its first `window` bytes (the window primes the first
    // block); `finishes` when they end the data. The CRC is that of the blocks' bytes.
    struct DeflatedRound
    {
        QByteArray bytes;
        quint32 crc = 0;
    };
    static std::optional<DeflatedRound> deflateRound(QByteArrayView data, qsizetype window, bool finishes);
    static int deflateWorkers();

    int m_descriptor = -1;
    bool m_allowsZip64 = false;
    std::vector<Entry> m_entries;
    quint64 m_offset = 0;
    bool m_isFinished = false;
};
