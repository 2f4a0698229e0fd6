// What a store's write-ahead log holds, judged from its header and size.
#include "store/WriteAheadLog.h"

#include <QFile>
#include <QtEndian>

#include <cstdint>

namespace {

// The log's magic number; its lowest bit says in which byte order the checksums read the words.
constexpr std::uint32_t magicBase = 0x377f0682;
// The only log format SQLite writes; it refuses any other, which is left for it to report.
constexpr std::uint32_t formatVersion = 3007000;
constexpr std::uint32_t smallestPage = 512;
constexpr std::uint32_t largestPage = 65536;

// SQLite's checksum over the first 24 bytes of the header, two running sums over pairs of words.
bool checksumMatches(const unsigned char* header, bool bigEndianWords)
{
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    const auto word = [bigEndianWords](const unsigned char* bytes) {
        return bigEndianWords ? qFromBigEndian<std::uint32_t>(bytes) : qFromLittleEndian<std::uint32_t>(bytes);
    };
    for (int offset = 0; offset < 24; offset += 8) {
        first += word(header + offset) + second;
        second += word(header + offset + 4) + first;
    }
    return first == qFromBigEndian<std::uint32_t>(header + 24) && second == qFromBigEndian<std::uint32_t>(header + 28);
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
    const std::uint32_t magic = qFromBigEndian<std::uint32_t>(header);
    if ((magic & ~std::uint32_t(1)) != magicBase)
        return false;
    if (qFromBigEndian<std::uint32_t>(header + 4) != formatVersion)
        return true;
    const std::uint32_t pageSize = qFromBigEndian<std::uint32_t>(header + 8);
    if (pageSize < smallestPage || pageSize > largestPage || (pageSize & (pageSize - 1)) != 0)
        return false;
    if (!checksumMatches(header, (magic & 1) != 0))
        return false;
    return logSize >= headerBytes + frameHeaderBytes + qint64(pageSize);
}
