// What a store's write-ahead log holds, judged from its header and size.
#include "store/WriteAheadLog.h"

#include <QFile>

#include <cstdint>

namespace {

// The log's magic number; its lowest bit says in which byte order the checksums read the words.
constexpr std::uint32_t magicBase = 0x377f0682;
// The only log format SQLite writes; it refuses any other, which is left for it to report.
constexpr std::uint32_t formatVersion = 3007000;
constexpr std::uint32_t smallestPage = 512;
constexpr std::uint32_t largestPage = 65536;

std::uint32_t bigEndian(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

std::uint32_t littleEndian(const unsigned char* bytes)
{
    return std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[1]) << 8 | bytes[0];
}

// SQLite's checksum over the first 24 bytes of the header, two running sums over pairs of words.
bool checksumMatches(const unsigned char* header, bool bigEndianWords)
{
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    const auto word = bigEndianWords ? bigEndian : littleEndian;
    for (int offset = 0; offset < 24; offset += 8) {
        first += word(header + offset) + second;
        second += word(header + offset + 4) + first;
    }
    return first == bigEndian(header + 24) && second == bigEndian(header + 28);
}

} // namespace

bool WriteAheadLog::holdsFrames(const QString& logPath)
{
    QFile log(logPath);
    if (!log.exists())
        return false;
    if (!log.open(QIODevice::ReadOnly))
        return true;
    const QByteArray start = log.read(headerBytes);
    return log.error() != QFileDevice::NoError || holdsFrames(start, log.size());
}

bool WriteAheadLog::holdsFrames(QByteArrayView start, qint64 logSize)
{
    if (logSize < headerBytes + frameHeaderBytes + qint64(smallestPage))
        return false;
    // A file that shrank since its size was taken is read again by SQLite, which reports it.
    if (start.size() < headerBytes)
        return true;
    const auto* header = reinterpret_cast<const unsigned char*>(start.data());
    const std::uint32_t magic = bigEndian(header);
    if ((magic & ~std::uint32_t(1)) != magicBase)
        return false;
    if (bigEndian(header + 4) != formatVersion)
        return true;
    const std::uint32_t pageSize = bigEndian(header + 8);
    if (pageSize < smallestPage || pageSize > largestPage || (pageSize & (pageSize - 1)) != 0)
        return false;
    if (!checksumMatches(header, (magic & 1) != 0))
        return false;
    return logSize >= headerBytes + frameHeaderBytes + qint64(pageSize);
}
