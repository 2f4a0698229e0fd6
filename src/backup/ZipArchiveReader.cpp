// The ZIP reader: end record at the file's end, ZIP64 records, the central directory in one bounded
// read, every entry checked before the first one is read.
#include "backup/ZipArchiveReader.h"

#include "backup/ZipArchiveWriter.h"
#include "store/LocalizedStrings.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <numeric>

#include <zlib.h>

namespace {

// Opens a ZIP file, validates its whole directory and then hands out entries by name, either in
// pieces or as one byte array. open() runs readDirectory(), which locates the end record and fills
// m_entries, and then checkEntries(), which builds the name index and the limit of each entry's
// data; a reader is returned only when both succeed. stream() depends on that index and those
// limits, and data() is built on stream(). File access after opening goes through read(), which
// checks the range against m_fileSize. Failures are built by error() and refusal(), and
// readError() and refusalOf() turn them back into enum values.
constexpr char readerErrorDomain[] = "Tallwick.ZipReader";
constexpr char refusalDomain[] = "Tallwick.ZipReader.Refusal";

constexpr quint32 endSignature = 0x06054B50u;
constexpr quint32 zip64LocatorSignature = 0x07064B50u;
constexpr quint32 zip64EndSignature = 0x06064B50u;
constexpr quint32 centralSignature = 0x02014B50u;
constexpr quint32 localSignature = 0x04034B50u;
constexpr qint64 localHeaderSize = 30;
constexpr qint64 centralHeaderSize = 46;
constexpr quint16 encryptedFlag = 0x0001;
constexpr quint16 unixHost = 3;
constexpr quint32 fileTypeMask = 0170000;
constexpr quint32 symbolicLinkType = 0120000;

// Assembles the value byte by byte, low byte first, so neither the machine's byte order nor
// alignment matters: 0x50 0x4B gives 0x4B50. The cast to uchar keeps bytes above 0x7F from being
// sign-extended. The position is not checked here; callers make sure that the bytes exist.
quint16 get16(const QByteArray& bytes, qint64 at)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return quint16(data[0] | (data[1] << 8));
}

quint32 get32(const QByteArray& bytes, qint64 at)
{
    return quint32(get16(bytes, at)) | (quint32(get16(bytes, at + 2)) << 16);
}

quint64 get64(const QByteArray& bytes, qint64 at)
{
    return quint64(get32(bytes, at)) | (quint64(get32(bytes, at + 4)) << 32);
}

// The entry's flags are not consulted: the name is tried as UTF-8, and when that reports an error
// the bytes are read as Latin-1, where every byte has a character.
QString decodeName(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return name;
}

Error notAnArchive()
{
    return ZipArchiveReader::error(ZipArchiveReader::ReadError::notAnArchive);
}

} // namespace

ZipArchiveReader::ZipArchiveReader(const QString& path)
    : m_file(path)
{
}

Result<std::unique_ptr<ZipArchiveReader>> ZipArchiveReader::open(const QString& path)
{
    // The constructor is called through new because std::make_unique could not reach it if it is
    // not public; an early return below destroys the reader and closes the file.
    std::unique_ptr<ZipArchiveReader> reader(new ZipArchiveReader(path));
    if (!reader->m_file.open(QIODevice::ReadOnly))
        return Error(QString::fromLatin1(ErrorDomain::POSIX), qint64(reader->m_file.error()), reader->m_file.errorString());
    const qint64 size = reader->m_file.size();
    if (size < 0)
        return notAnArchive();
    // Must be set before readDirectory(), because read() refuses any range beyond m_fileSize,
    // which would still be unset.
    reader->m_fileSize = quint64(size);
    if (Result<void> read = reader->readDirectory(); !read.ok())
        return read.error();
    if (Result<void> checked = reader->checkEntries(); !checked.ok())
        return checked.error();
    return reader;
}

Result<void> ZipArchiveReader::readDirectory()
{
    // A file that begins as an archive and has no end was cut off on the way (a download or a copy
    // that stopped).
    const auto noEnd = [this]() -> Error {
        Result<QByteArray> head = read(0, 4);
        if (head.ok() && get32(*head, 0) == localSignature)
            return error(ReadError::truncated);
        return notAnArchive();
    };
    if (m_fileSize < quint64(endRecordSize))
        return noEnd();
    // Only the tail is searched, since the end record can be followed by nothing but its own
    // comment, whose length is a 16-bit field.
    const qint64 tailLength = qint64(std::min<quint64>(m_fileSize, quint64(longestTail)));
    Result<QByteArray> tail = read(m_fileSize - quint64(tailLength), tailLength);
    if (!tail.ok())
        return notAnArchive();

    // The end record whose comment reaches exactly the end of the file; the last one wins.
    std::optional<qint64> found;
    // Searches backwards, so the first match is the last in the file. The signature alone is not
    // enough, as its bytes may occur in a comment: the record's size plus the comment length at
    // offset 20 must land on the end. With a 5-byte comment the record starts endRecordSize + 5
    // bytes before the end.
    for (qint64 p = tailLength - endRecordSize; p >= 0; --p) {
        if (get32(*tail, p) == endSignature && p + endRecordSize + get16(*tail, p + 20) == tailLength) {
            found = p;
            break;
        }
    }
    if (!found)
        return noEnd();
    const qint64 p = *found;
    const quint64 endPosition = m_fileSize - quint64(tailLength) + quint64(p);
    // Both disk numbers must be zero: an archive split over several volumes is not read.
    if (get16(*tail, p + 4) != 0 || get16(*tail, p + 6) != 0)
        return notAnArchive();

    quint64 count = get16(*tail, p + 10);
    quint64 directorySize = get32(*tail, p + 12);
    quint64 directoryOffset = get32(*tail, p + 16);
    // A field filled with ones says that the real value did not fit and stands in the ZIP64 end
    // record. One such field is enough to take all three values from there. The locator that
    // points to that record is the 20 bytes directly before the ordinary end record.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFFu || directoryOffset == 0xFFFFFFFFu) {
        if (endPosition < 20)
            return notAnArchive();
        Result<QByteArray> locator = read(endPosition - 20, 20);
        if (!locator.ok() || get32(*locator, 0) != zip64LocatorSignature)
            return notAnArchive();
        const quint64 zip64End = get64(*locator, 8);
        // The 56 bytes read from the ZIP64 record must end before the locator begins. The
        // comparison comes before the subtraction, because unsigned values would wrap round
        // instead of going negative.
        if (endPosition - 20 < zip64End || (endPosition - 20) - zip64End < 56 || m_fileSize - std::min(m_fileSize, zip64End) < 56
            || zip64End > m_fileSize)
            return notAnArchive();
        Result<QByteArray> record = read(zip64End, 56);
        if (!record.ok() || get32(*record, 0) != zip64EndSignature)
            return notAnArchive();
        count = get64(*record, 32);
        directorySize = get64(*record, 40);
        directoryOffset = get64(*record, 48);
    }

    // These limits come before the read and the reserve below, so the numbers in the file cannot
    // demand more memory than the two maximums permit.
    if (count > maximumEntryCount || directorySize > maximumDirectorySize)
        return notAnArchive();
    // The directory must end at or before the end record. Written as subtractions after a
    // comparison, since offset plus size could overflow with 64-bit values from the file.
    if (directoryOffset > endPosition || endPosition - directoryOffset < directorySize || directoryOffset > m_fileSize
        || m_fileSize - directoryOffset < directorySize)
        return notAnArchive();
    m_directoryOffset = directoryOffset;

    Result<QByteArray> directory = read(directoryOffset, qint64(directorySize));
    if (!directory.ok())
        return notAnArchive();
    const QByteArray& bytes = *directory;
    const qint64 end = bytes.size();
    m_entries.reserve(size_t(count));
    qint64 cursor = 0;
    for (quint64 index = 0; index < count; ++index) {
        // The fixed part must be present in full before the fields are read, as the get functions
        // do not check their position.
        if (end - cursor < centralHeaderSize || get32(bytes, cursor) != centralSignature)
            return notAnArchive();
        Entry entry;
        const quint16 madeBy = get16(bytes, cursor + 4);
        entry.flags = get16(bytes, cursor + 8);
        entry.method = get16(bytes, cursor + 10);
        entry.crc = get32(bytes, cursor + 16);
        entry.compressedSize = get32(bytes, cursor + 20);
        entry.size = get32(bytes, cursor + 24);
        const qint64 nameLength = get16(bytes, cursor + 28);
        const qint64 extraLength = get16(bytes, cursor + 30);
        const qint64 commentLength = get16(bytes, cursor + 32);
        const quint16 diskStart = get16(bytes, cursor + 34);
        const quint32 externalAttributes = get32(bytes, cursor + 38);
        entry.localHeaderOffset = get32(bytes, cursor + 42);
        const qint64 nameAt = cursor + centralHeaderSize;
        if (end - nameAt < nameLength + extraLength + commentLength)
            return notAnArchive();
        entry.name = decodeName(bytes.mid(nameAt, nameLength));

        // Remembered before the loop, because take() overwrites the very fields that are tested.
        // The ZIP64 extra field holds only the values that did not fit, in the order size,
        // compressed size, offset: if just the offset is marked, the first 8 bytes are the offset.
        const bool sizeIn64 = entry.size == 0xFFFFFFFFu;
        const bool compressedIn64 = entry.compressedSize == 0xFFFFFFFFu;
        const bool offsetIn64 = entry.localHeaderOffset == 0xFFFFFFFFu;
        qint64 extra = nameAt + nameLength;
        const qint64 extraEnd = extra + extraLength;
        // Each extra field is a 2-byte id, a 2-byte length and its data; unknown ids are stepped
        // over. Up to three bytes left at the end are too few for another field and are ignored.
        while (extraEnd - extra >= 4) {
            const quint16 id = get16(bytes, extra);
            const qint64 dataSize = get16(bytes, extra + 2);
            const qint64 data = extra + 4;
            if (extraEnd - data < dataSize)
                return notAnArchive();
            if (id == 0x0001) {
                qint64 field = data;
                auto take = [&](quint64& target) {
                    if (data + dataSize - field < 8)
                        return false;
                    target = get64(bytes, field);
                    field += 8;
                    return true;
                };
                if ((sizeIn64 && !take(entry.size)) || (compressedIn64 && !take(entry.compressedSize))
                    || (offsetIn64 && !take(entry.localHeaderOffset)))
                    return notAnArchive();
            }
            extra = data + dataSize;
        }
        // 0xFFFF is accepted as a disk number because it marks a value moved to the ZIP64 field. A
        // local header at or after the directory is rejected, which checkEntries() relies on for
        // the last entry's limit.
        if ((diskStart != 0 && diskStart != 0xFFFF) || entry.localHeaderOffset >= directoryOffset)
            return notAnArchive();
        if (entry.flags & encryptedFlag)
            return refusal(Refusal::encrypted, entry.name);
        // The high byte of madeBy names the host system; for Unix the upper 16 bits of the
        // attributes are the file mode. A link with mode 0120777 masked with 0170000 gives 0120000
        // and is refused.
        if ((madeBy >> 8) == unixHost && ((externalAttributes >> 16) & fileTypeMask) == symbolicLinkType)
            return refusal(Refusal::symbolicLink, entry.name);
        m_entries.push_back(std::move(entry));
        // extraEnd and the comment length lead to the next header, even if the extra field loop
        // stopped a few bytes early.
        cursor = extraEnd + commentLength;
    }
    return {};
}

Result<void> ZipArchiveReader::checkEntries()
{
    m_byName.reserve(qsizetype(m_entries.size()));
    for (size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        if (!isSafeName(entry.name))
            return refusal(Refusal::unsafeName, entry.name);
        if (entry.method != 0 && entry.method != 8)
            return refusal(Refusal::unsupportedMethod, entry.name);
        // Checked before the insert, which would silently replace the first entry's index. Names
        // are compared exactly, so two that differ only in case are both kept.
        if (m_byName.contains(entry.name))
            return refusal(Refusal::duplicateName, entry.name);
        m_byName.insert(entry.name, qsizetype(index));
        // A stored entry must have equal sizes. A deflated one may declare at most
        // maximumDeflateRatio times its compressed size, tested by division so that nothing
        // overflows. If the ratio were 10, 3 compressed bytes would allow 30, as 29 / 10 is 2, but
        // not 31, as 30 / 10 is 3.
        if (entry.method == 0 ? entry.size != entry.compressedSize
                              : entry.size > 0 && (entry.size - 1) / maximumDeflateRatio >= entry.compressedSize)
            return refusal(Refusal::compressionRatio, entry.name);
    }

    // Each entry's header and data must end before the next entry's header begins, and the last
    // before the directory: no byte belongs to two entries or to an entry and the directory.
    std::vector<size_t> order(m_entries.size());
    // Sorts indexes instead of the entries, because m_byName already holds positions in m_entries
    // and m_dataLimits is indexed the same way.
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
        [&](size_t a, size_t b) { return m_entries[a].localHeaderOffset < m_entries[b].localHeaderOffset; });
    m_dataLimits.assign(m_entries.size(), m_directoryOffset);
    for (size_t k = 0; k < order.size(); ++k) {
        const Entry& entry = m_entries[order[k]];
        const quint64 limit = k + 1 < order.size() ? m_entries[order[k + 1]].localHeaderOffset : m_directoryOffset;
        const quint64 start = entry.localHeaderOffset;
        // Two entries with the same offset fail the first test, which also keeps the subtractions
        // from wrapping. With headers at 0 and 100, the first entry may have at most 70 compressed
        // bytes, as 30 belong to its fixed header.
        if (limit <= start || limit - start < quint64(localHeaderSize) || limit - start - quint64(localHeaderSize) < entry.compressedSize)
            return refusal(Refusal::overlappingData, entry.name);
        m_dataLimits[order[k]] = limit;
    }
    return {};
}

// The pointer leads into m_entries and is valid only as long as the reader; an unknown name gives
// nullptr.
const ZipArchiveReader::Entry* ZipArchiveReader::entry(const QString& name) const
{
    const auto found = m_byName.constFind(name);
    return found == m_byName.cend() ? nullptr : &m_entries[size_t(*found)];
}

// Adds up the declared uncompressed sizes and stops at the largest quint64 instead of wrapping, so
// a huge total never looks small to a caller that compares it with a limit.
quint64 ZipArchiveReader::totalSize() const
{
    quint64 total = 0;
    for (const Entry& entry : m_entries)
        total = entry.size > std::numeric_limits<quint64>::max() - total ? std::numeric_limits<quint64>::max() : total + entry.size;
    return total;
}

// The local header has its own name and extra lengths, which may differ from those in the
// directory, so the start of the data is known only after reading it. checkEntries() counted just
// the fixed 30 bytes; here the compressed size must fit with the real lengths as well.
Result<quint64> ZipArchiveReader::dataStart(size_t index)
{
    const Entry& entry = m_entries[index];
    Result<QByteArray> header = read(entry.localHeaderOffset, localHeaderSize);
    if (!header.ok() || get32(*header, 0) != localSignature)
        return error(ReadError::corruptEntry, entry.name);
    const quint64 start = entry.localHeaderOffset + quint64(localHeaderSize) + get16(*header, 26) + get16(*header, 28);
    // The data must lie within the entry's own span, not in the next entry or the directory.
    const quint64 limit = m_dataLimits[index];
    if (start > limit || limit - start < entry.compressedSize)
        return error(ReadError::corruptEntry, entry.name);
    return start;
}

Result<QByteArray> ZipArchiveReader::data(const QString& name, qint64 maxSize)
{
    QByteArray bytes;
    if (const Entry* found = entry(name); found && found->size <= quint64(maxSize))
        // Room for what the directory declares, up to a sane first share; a lie is found as it streams.
        bytes.reserve(qsizetype(std::min<quint64>(found->size, quint64(16) << 20)));
    Status streamed = stream(name, maxSize, [&bytes](QByteArrayView piece) -> Status {
        bytes.append(piece);
        return {};
    });
    if (!streamed.ok())
        return streamed.error();
    return bytes;
}

// Reads the entry in pieces of at most pieceSize and passes the uncompressed bytes to the consumer
// as they come. Size and checksum are known to match only at the end, so a consumer may count on
// what it received only once this returns success. An error from the consumer ends the run and is
// returned unchanged.
Status ZipArchiveReader::stream(const QString& name, qint64 maxSize, const Consumer& consume)
{
    const auto found = m_byName.constFind(name);
    if (found == m_byName.cend())
        return error(ReadError::missingEntry, name);
    const size_t index = size_t(*found);
    const Entry entry = m_entries[index];
    if ((entry.flags & encryptedFlag) || (entry.method != 0 && entry.method != 8))
        return error(ReadError::unsupportedEntry, name);
    constexpr quint64 signedLimit = quint64(std::numeric_limits<qint64>::max());
    // The limits of qint64 are tested first, so that the cast for the comparison with maxSize
    // cannot turn a huge size negative.
    if (entry.size > signedLimit || entry.compressedSize > signedLimit || qint64(entry.size) > maxSize)
        return error(ReadError::entryTooLarge, name);
    if (entry.method == 0 && entry.size != entry.compressedSize)
        return error(ReadError::corruptEntry, name);
    Result<quint64> start = dataStart(index);
    if (!start.ok())
        return start.error();

    std::unique_ptr<z_stream, void (*)(z_stream*)> inflater(nullptr, [](z_stream* stream) {
        inflateEnd(stream);
        delete stream;
    });
    if (entry.method == 8) {
        auto* stream = new z_stream {};
        // Negative window bits select raw DEFLATE, since ZIP entries carry no zlib header. The
        // stream is given to the unique_ptr only after a successful start, so inflateEnd() runs
        // just for an initialised one, on every way out.
        if (inflateInit2(stream, -MAX_WBITS) != Z_OK) {
            delete stream;
            return error(ReadError::corruptEntry, name);
        }
        inflater.reset(stream);
    }
    // A byte more than the entry declares is room enough to see a stream that runs past it.
    QByteArray output(qsizetype(std::min<quint64>(quint64(pieceSize), entry.size + 1)), Qt::Uninitialized);
    quint64 produced = 0;
    quint32 crc = 0;
    quint64 position = *start;
    quint64 remaining = entry.compressedSize;
    bool ended = entry.method == 0;
    // Both methods pass their output through here. The excess is detected before the consumer sees
    // the piece, and because produced never exceeds entry.size the subtraction cannot wrap: with
    // 90 of 100 bytes delivered, a piece of 11 is refused.
    const auto hand = [&](const char* bytes, qsizetype count) -> Status {
        if (count == 0)
            return {};
        if (quint64(count) > entry.size - produced)
            return error(ReadError::corruptEntry, name);
        produced += quint64(count);
        crc = quint32(::crc32_z(crc, reinterpret_cast<const Bytef*>(bytes), size_t(count)));
        return consume(QByteArrayView(bytes, count));
    };
    while (remaining > 0) {
        const qint64 count = qint64(std::min<quint64>(remaining, quint64(pieceSize)));
        Result<QByteArray> compressed = read(position, count);
        if (!compressed.ok())
            return error(ReadError::corruptEntry, name);
        position += quint64(count);
        remaining -= quint64(count);
        if (entry.method == 0) {
            if (Status handed = hand(compressed->constData(), compressed->size()); !handed.ok())
                return handed;
            continue;
        }
        z_stream& stream = *inflater;
        stream.next_in = reinterpret_cast<Bytef*>(compressed->data());
        stream.avail_in = uInt(compressed->size());
        // Until the piece is used up and the inflater holds no more output for it.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output.data());
            stream.avail_out = uInt(output.size());
            const int status = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR is not a failure here: it means that inflate() could make no progress
            // and needs the next piece of input.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return error(ReadError::corruptEntry, name);
            const qsizetype made = output.size() - qsizetype(stream.avail_out);
            if (Status handed = hand(output.constData(), made); !handed.ok())
                return handed;
            ended = status == Z_STREAM_END;
            if (status == Z_BUF_ERROR && made == 0)
                break;
        } while (!ended && (stream.avail_in > 0 || stream.avail_out == 0));
        // Bytes after the end of the DEFLATE stream are not part of the entry.
        if (ended)
            break;
    }
    // An empty entry may be stored as an empty DEFLATE block or as nothing at all.
    if (!ended && !(entry.size == 0 && entry.compressedSize <= 2))
        return error(ReadError::corruptEntry, name);
    // The size catches an entry that ended early, the checksum one whose bytes changed; too much
    // output was already refused in hand().
    if (produced != entry.size || crc != entry.crc)
        return error(ReadError::corruptEntry, name);
    return {};
}

// Inflates a whole entry held in memory in a single call. The output has one byte more than
// declared, so a longer stream shows itself: for a size of 100, a stream of 101 bytes fills the
// buffer and fails the comparison with produced.
Result<QByteArray> ZipArchiveReader::extract(QByteArrayView compressed, quint64 size, const QString& name)
{
    if (size == 0) {
        if (compressed.size() <= 2)
            return QByteArray();
        return error(ReadError::corruptEntry, name);
    }
    // zlib counts its buffers in uInt, so both lengths must fit it, including the extra output
    // byte; larger ones would be cut by the casts below.
    if (size >= quint64(std::numeric_limits<qsizetype>::max()) || compressed.size() > qsizetype(std::numeric_limits<uInt>::max())
        || size + 1 > quint64(std::numeric_limits<uInt>::max()))
        return error(ReadError::entryTooLarge, name);
    QByteArray output(qsizetype(size + 1), Qt::Uninitialized);
    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return error(ReadError::corruptEntry, name);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = uInt(output.size());
    const int status = inflate(&stream, Z_FINISH);
    // Read before inflateEnd(), while the stream's state still belongs to this call.
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced != size)
        return error(ReadError::corruptEntry, name);
    output.truncate(qsizetype(size));
    return output;
}

bool ZipArchiveReader::isSafeName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    // "C:" and any other drive or stream notation.
    if (name.contains(QLatin1Char(':')))
        return false;
    // Only a whole component equal to ".." is refused: "a/../b" fails, while "a..b" passes.
    const QStringList parts = name.split(QLatin1Char('/'));
    return std::none_of(parts.cbegin(), parts.cend(), [](const QString& part) { return part == QLatin1String(".."); });
}

// Returns exactly count bytes or an error, never a shorter array, which lets callers read fixed
// offsets without checking the length. It seeks each time, so no caller depends on where an
// earlier read left the file.
Result<QByteArray> ZipArchiveReader::read(quint64 offset, qint64 count)
{
    if (count < 0 || offset > m_fileSize || m_fileSize - offset < quint64(count))
        return notAnArchive();
    if (count == 0)
        return QByteArray();
    if (!m_file.seek(qint64(offset)))
        return Error(QString::fromLatin1(ErrorDomain::POSIX), qint64(m_file.error()), m_file.errorString());
    QByteArray bytes = m_file.read(count);
    if (bytes.size() != count)
        return notAnArchive();
    return bytes;
}

// Codes are the enum value plus one, which leaves 0 free for the underlying error that merely
// carries the entry's name.
Error ZipArchiveReader::error(ReadError kind, const QString& name)
{
    Error error(QString::fromLatin1(readerErrorDomain), qint64(kind) + 1, LocalizedStrings::text(QStringLiteral("backup.error.unreadable")));
    if (!name.isEmpty())
        error.setUnderlying(Error(QString::fromLatin1(readerErrorDomain), 0, name));
    return error;
}

// A refusal looks like notAnArchive from outside; the reason and the entry's name are in the
// underlying error, under a domain of its own.
Error ZipArchiveReader::refusal(Refusal reason, const QString& name)
{
    Error error = ZipArchiveReader::error(ReadError::notAnArchive);
    error.setUnderlying(Error(QString::fromLatin1(refusalDomain), qint64(reason) + 1, name));
    return error;
}

// The upper bound relies on truncated being the last enumerator: one added after it would not be
// recognised here.
std::optional<ZipArchiveReader::ReadError> ZipArchiveReader::readError(const Error& error)
{
    if (error.domain() != QLatin1String(readerErrorDomain) || error.code() < 1 || error.code() > qint64(ReadError::truncated) + 1)
        return std::nullopt;
    return ReadError(error.code() - 1);
}

// Checks the underlying domain as well, because an ordinary read error may also have an underlying
// error, holding just a name.
std::optional<ZipArchiveReader::Refusal> ZipArchiveReader::refusalOf(const Error& error)
{
    const Error* reason = error.underlying();
    if (!readError(error) || !reason || reason->domain() != QLatin1String(refusalDomain))
        return std::nullopt;
    return Refusal(reason->code() - 1);
}
