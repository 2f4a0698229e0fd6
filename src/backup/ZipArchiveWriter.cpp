// The ZIP writer: local headers as entries come, the central directory and end records at finish.
#include "backup/ZipArchiveWriter.h"

#include "store/LocalizedStrings.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <future>
#include <thread>

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes a ZIP archive to a file descriptor front to back: a local header and data per entry, then
// the central directory and end records. Added entries are kept in m_entries, and m_offset tracks
// where the next one begins; finish turns both into the directory, so an archive that is never
// finished has none. Small or in-memory data go through addEntry, larger files through
// addFileEntry, which streams them in rounds and fills in the header afterwards. Both try DEFLATE
// when asked and fall back to storing when it does not shrink the data. Large inputs are
// compressed in blocks on several threads and joined into one stream.
constexpr char zipErrorDomain[] = "Tallwick.Zip";
// Bit 11 of the ZIP general purpose flags declares the name to be UTF-8, which matches the toUtf8
// call in admit.
constexpr quint16 utf8NamesFlag = 0x0800;
// The upper 16 bits hold the Unix mode: 0x81A4 is octal 100644, a regular file that its owner may
// write and others may read.
constexpr quint32 regularFileAttributes = 0x81A40000u;

// ZIP fields are little-endian, so the bytes are shifted out lowest first, whatever the byte order
// of the machine.
void put16(QByteArray& out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

// Lowest byte first as well: 0x04034B50 comes out as 50 4B 03 04, the "PK" mark that begins a
// local header.
void put32(QByteArray& out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

void put64(QByteArray& out, quint64 value)
{
    for (int shift = 0; shift < 64; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

Error posixError(int number)
{
    return Error(QString::fromLatin1(ErrorDomain::POSIX), number, QString::fromLocal8Bit(std::strerror(number)));
}

} // namespace

// O_TRUNC empties a file that already exists at the path. From here on the writer owns the
// descriptor: finish closes it, or the destructor does if finish never got that far.
Result<std::unique_ptr<ZipArchiveWriter>> ZipArchiveWriter::create(const QString& path, bool allowsZip64)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return error(WriteError::cannotCreateFile);
    return std::unique_ptr<ZipArchiveWriter>(new ZipArchiveWriter(descriptor, allowsZip64));
}

ZipArchiveWriter::ZipArchiveWriter(int descriptor, bool allowsZip64)
    : m_descriptor(descriptor)
    , m_allowsZip64(allowsZip64)
{
}

ZipArchiveWriter::~ZipArchiveWriter()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// Writes at the descriptor's current position and leaves m_offset alone; callers advance m_offset
// once their whole entry is through.
Status ZipArchiveWriter::write(QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // One call may take fewer bytes than offered, so the loop advances by what was really
        // written. A request is capped at 1 GiB.
        const ssize_t written = ::write(m_descriptor, data, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (written < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // offered again.
            if (errno == EINTR)
                continue;
            return posixError(errno);
        }
        data += written;
        left -= written;
    }
    return {};
}

// The gate for both ways of adding an entry: refuses after finish, and returns the UTF-8 name
// whose byte length, not its character count, must fit the 16-bit length field.
Result<QByteArray> ZipArchiveWriter::admit(const QString& name)
{
    if (m_isFinished)
        return error(WriteError::alreadyFinished);
    // Without ZIP64 the end record counts entries in 16 bits, so the 65535th entry is the last one
    // admitted.
    if (!m_allowsZip64 && m_entries.size() >= 65535)
        return error(WriteError::tooLarge);
    QByteArray encodedName = name.toUtf8();
    if (encodedName.size() > 65535)
        return error(WriteError::tooLarge);
    return encodedName;
}

// The length is 30 fixed bytes plus the name and does not depend on sizes or CRC. addFileEntry
// relies on this when it writes a provisional header and later overwrites it in place.
QByteArray ZipArchiveWriter::localHeader(const Entry& entry) const
{
    QByteArray header;
    header.reserve(30 + entry.name.size());
    put32(header, 0x04034B50u);
    // The version needed to extract: 2.0 for DEFLATE, 1.0 for stored data.
    put16(header, entry.method == 8 ? 20 : 10);
    put16(header, utf8NamesFlag);
    put16(header, entry.method);
    put16(header, entry.dosTime);
    put16(header, entry.dosDate);
    put32(header, entry.crc);
    put32(header, entry.compressedSize);
    put32(header, entry.size);
    put16(header, quint16(entry.name.size()));
    put16(header, 0);
    header.append(entry.name);
    return header;
}

Status ZipArchiveWriter::addEntry(const QString& name, QByteArrayView data, const QDateTime& modified, bool compress)
{
    Result<QByteArray> admitted = admit(name);
    if (!admitted)
        return admitted.error();
    const QByteArray encodedName = std::move(admitted).value();

    const std::optional<QByteArray> deflated = compress ? deflateRaw(data) : std::nullopt;
    // Only a view, so `deflated` or the caller's data must stay alive until the bytes are written
    // below.
    const QByteArrayView stored = deflated ? QByteArrayView(*deflated) : data;
    // Sizes are written as 32-bit fields in which 0xFFFFFFFF is the ZIP64 marker, so that value is
    // refused too. The limit holds even when ZIP64 is allowed, because finish moves only offsets
    // into the ZIP64 extra field.
    if (quint64(data.size()) >= 0xFFFFFFFFu || quint64(stored.size()) >= 0xFFFFFFFFu)
        return error(WriteError::tooLarge);
    // Header, name and data: a 5-byte name with 100 stored bytes takes 30 + 5 + 100 = 135 bytes,
    // and the next entry begins that much further on.
    const quint64 entryLength = 30 + quint64(encodedName.size()) + quint64(stored.size());
    if (!m_allowsZip64 && m_offset + entryLength >= 0xFFFFFFFFu)
        return error(WriteError::tooLarge);

    Entry entry;
    entry.name = encodedName;
    entry.method = deflated ? 8 : 0;
    const DosDateTime dos = dosDateTime(modified);
    entry.dosTime = dos.time;
    entry.dosDate = dos.date;
    entry.crc = crc32(data);
    entry.compressedSize = quint32(stored.size());
    entry.size = quint32(data.size());
    entry.offset = m_offset;

    if (Status status = write(localHeader(entry)); !status)
        return status;
    if (Status status = write(stored); !status)
        return status;
    // Recorded only after both writes succeeded, so the directory never lists an entry whose bytes
    // did not get through.
    m_entries.push_back(std::move(entry));
    m_offset += entryLength;
    return {};
}

// Copies exactly `size` bytes of the source behind the header already written. True means done,
// with method, CRC and sizes set in `entry`; false means DEFLATE failed or did not pay, with
// `entry` unchanged and possibly some output already in the file, which the caller has to discard.
Result<bool> ZipArchiveWriter::streamFile(int source, quint64 size, Entry& entry, bool deflate)
{
    // The source may have been read by an earlier, compressed attempt, so each attempt starts
    // again at its beginning.
    if (::lseek(source, 0, SEEK_SET) != 0)
        return posixError(errno);
    // Each round reads as many blocks as there are workers, behind the window of the round before.
    const qsizetype roundBytes = deflate ? deflateBlockSize * deflateWorkers() : deflateBlockSize;
    // The front of the buffer holds up to deflateWindow bytes of the previous round, the rest the
    // new bytes. When storing, `window` stays 0 and each piece starts at the front.
    QByteArray buffer(deflateWindow + roundBytes, Qt::Uninitialized);
    qsizetype window = 0;
    quint64 done = 0;
    quint64 stored = 0;
    quint32 crc = 0;
    while (done < size) {
        const qsizetype wanted = qsizetype(std::min<quint64>(quint64(roundBytes), size - done));
        qsizetype got = 0;
        while (got < wanted) {
            const ssize_t read = ::read(source, buffer.data() + window + got, size_t(wanted - got));
            if (read < 0 && errno == EINTR)
                continue;
            // A read of 0 means the file became shorter than the size measured before; that is
            // reported as EIO, since the entry could not be filled.
            if (read <= 0)
                return read < 0 ? posixError(errno) : posixError(EIO);
            got += read;
        }
        const QByteArrayView piece(buffer.constData() + window, got);
        // Only the round that reaches `size` may finish the DEFLATE stream; ending it earlier
        // would make a reader ignore what follows.
        const bool last = done + quint64(got) == size;
        if (!deflate) {
            crc = quint32(::crc32_z(crc, reinterpret_cast<const Bytef*>(piece.data()), size_t(piece.size())));
            if (Status written = write(piece); !written)
                return written.error();
            stored += quint64(got);
        } else {
            const std::optional<DeflatedRound> round = deflateRound(QByteArrayView(buffer.constData(), window + got), window, last);
            if (!round)
                return false;
            // The round's CRC covers only its new bytes, not the window, so it is joined with
            // `got` as its length.
            crc = quint32(::crc32_combine(crc, round->crc, z_off_t(got)));
            stored += quint64(round->bytes.size());
            // Compression that does not pay: the entry is written again, stored.
            if (stored >= size)
                return false;
            if (Status written = write(round->bytes); !written)
                return written.error();
            // The next round's first block is primed with the end of this one.
            const qsizetype keep = std::min<qsizetype>(deflateWindow, window + got);
            // The kept tail can overlap the front of the buffer when a round is short, hence
            // memmove. With a 32768-byte window, a first round of 1048576 bytes moves the bytes
            // from 1015808 on to the front.
            std::memmove(buffer.data(), buffer.constData() + window + got - keep, size_t(keep));
            window = keep;
        }
        done += quint64(got);
    }
    entry.method = deflate ? 8 : 0;
    entry.crc = crc;
    entry.size = quint32(size);
    entry.compressedSize = quint32(stored);
    return true;
}

// Files up to singleDeflateLimit are read whole and passed to addEntry. Larger ones are streamed
// between a provisional header and its final version, and are recorded only when everything has
// been written.
Status ZipArchiveWriter::addFileEntry(const QString& name, const QString& sourcePath, const QDateTime& modified, bool compress)
{
    const int source = ::open(QFile::encodeName(sourcePath).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return posixError(errno);
    const auto closeSource = qScopeGuard([source] { ::close(source); });
    struct stat info = {};
    if (::fstat(source, &info) != 0)
        return posixError(errno);
    const quint64 size = quint64(info.st_size);
    // What is compressed in one piece is simply read whole.
    if (size <= quint64(singleDeflateLimit)) {
        QByteArray data(qsizetype(size), Qt::Uninitialized);
        qsizetype got = 0;
        while (got < data.size()) {
            const ssize_t read = ::read(source, data.data() + got, size_t(data.size() - got));
            if (read < 0 && errno == EINTR)
                continue;
            // As in streamFile, an early end of the file is an error, because the buffer is
            // uninitialized and must be filled completely.
            if (read <= 0)
                return read < 0 ? posixError(errno) : posixError(EIO);
            got += read;
        }
        return addEntry(name, data, modified, compress);
    }
    Result<QByteArray> admitted = admit(name);
    if (!admitted)
        return admitted.error();
    if (size >= 0xFFFFFFFFu)
        return error(WriteError::tooLarge);

    Entry entry;
    entry.name = std::move(admitted).value();
    const DosDateTime dos = dosDateTime(modified);
    entry.dosTime = dos.time;
    entry.dosDate = dos.date;
    entry.offset = m_offset;
    const quint64 dataStart = m_offset + 30 + quint64(entry.name.size());
    // The header's place is kept; its sizes and CRC are known once the bytes are through. A failed
    // entry leaves the file as it was before it.
    const auto rewind = [&]() -> Status {
        if (::ftruncate(m_descriptor, off_t(entry.offset)) != 0 || ::lseek(m_descriptor, off_t(entry.offset), SEEK_SET) < 0)
            return posixError(errno);
        return {};
    };
    Result<bool> streamed = false;
    // At most two attempts: with `compress` set, DEFLATE first and then storing if that returned
    // false. Without it the first attempt already stores and the second round breaks off.
    for (const bool deflate : { compress, false }) {
        if (!deflate && streamed.ok() && *streamed)
            break;
        // Also removes what a compressed attempt wrote before it gave up, so the stored bytes
        // begin at the same place.
        Status placed = rewind();
        if (placed)
            placed = write(localHeader(entry));
        if (!placed)
            return placed;
        streamed = streamFile(source, size, entry, deflate);
        if (!streamed) {
            (void)rewind();
            return streamed.error();
        }
    }
    // Known only now, since the compressed size results from streaming; the limit for archives
    // without ZIP64 is therefore checked after the data are written.
    const quint64 entryEnd = dataStart + entry.compressedSize;
    if (!m_allowsZip64 && entryEnd >= 0xFFFFFFFFu) {
        (void)rewind();
        return error(WriteError::tooLarge);
    }
    const QByteArray header = localHeader(entry);
    // pwrite leaves the file position alone, so it stays at the end of the data, where the next
    // entry or the directory goes.
    if (::pwrite(m_descriptor, header.constData(), size_t(header.size()), off_t(entry.offset)) != header.size()) {
        // Built before rewinding, because the calls in there may overwrite errno.
        const Error failure = posixError(errno);
        (void)rewind();
        return failure;
    }
    m_entries.push_back(std::move(entry));
    m_offset = entryEnd;
    return {};
}

// Builds the directory and end records in memory, writes them behind the last entry and closes the
// file. Once it has succeeded, a repeated call does nothing and admit refuses further entries.
Status ZipArchiveWriter::finish()
{
    if (m_isFinished)
        return {};
    const quint64 directoryOffset = m_offset;
    QByteArray directory;
    qsizetype directoryLength = 0;
    for (const Entry& entry : m_entries)
        directoryLength += 46 + entry.name.size() + 12;
    directory.reserve(directoryLength);
    for (const Entry& entry : m_entries) {
        // Decided per entry: only an offset at or beyond the threshold gets the 12-byte extra
        // field and the higher version; earlier entries keep the plain form.
        const bool needsZip64 = m_allowsZip64 && entry.offset >= zip64OffsetThreshold;
        put32(directory, 0x02014B50u);
        // The high byte 3 names Unix as the host system, which makes readers take the mode from
        // the attributes; the low byte is the version, 0x2D for 4.5 and 0x14 for 2.0.
        put16(directory, needsZip64 ? 0x032D : 0x0314);
        put16(directory, needsZip64 ? 45 : (entry.method == 8 ? 20 : 10));
        put16(directory, utf8NamesFlag);
        put16(directory, entry.method);
        put16(directory, entry.dosTime);
        put16(directory, entry.dosDate);
        put32(directory, entry.crc);
        put32(directory, entry.compressedSize);
        put32(directory, entry.size);
        put16(directory, quint16(entry.name.size()));
        put16(directory, needsZip64 ? 12 : 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, regularFileAttributes);
        // All ones tells a reader to take the real offset from the ZIP64 extra field, written
        // after the name.
        put32(directory, needsZip64 ? 0xFFFFFFFFu : quint32(entry.offset));
        directory.append(entry.name);
        if (needsZip64) {
            // Extra field 0x0001 with 8 bytes of content: together with its two 16-bit fields, the
            // 12 bytes announced above.
            put16(directory, 0x0001);
            put16(directory, 8);
            put64(directory, entry.offset);
        }
    }
    const quint64 directorySize = quint64(directory.size());
    const quint64 count = m_entries.size();
    // The archive needs ZIP64 end records if any one of count, directory offset or directory size
    // reaches its threshold.
    const bool usesZip64 = m_allowsZip64
        && (count >= quint64(zip64EntryThreshold) || directoryOffset >= zip64OffsetThreshold
            || directorySize >= zip64OffsetThreshold);
    if (!usesZip64 && directoryOffset + directorySize >= 0xFFFFFFFFu)
        return error(WriteError::tooLarge);

    QByteArray end;
    end.reserve(56 + 20 + 22);
    if (usesZip64) {
        put32(end, 0x06064B50u);
        // The record's size without its signature and this field itself: 56 - 12 = 44.
        put64(end, 44);
        put16(end, 0x032D);
        put16(end, 45);
        put32(end, 0);
        put32(end, 0);
        put64(end, count);
        put64(end, count);
        put64(end, directorySize);
        put64(end, directoryOffset);
        // The locator sits right before the classic end record and points to the ZIP64 end record,
        // which begins where the directory ends.
        put32(end, 0x07064B50u);
        put32(end, 0);
        put64(end, directoryOffset + directorySize);
        put32(end, 1);
    }
    put32(end, 0x06054B50u);
    put16(end, 0);
    put16(end, 0);
    // With ZIP64 the classic fields hold only their all-ones markers, which send a reader to the
    // record above.
    put16(end, usesZip64 ? 0xFFFF : quint16(count));
    put16(end, usesZip64 ? 0xFFFF : quint16(count));
    put32(end, usesZip64 ? 0xFFFFFFFFu : quint32(directorySize));
    put32(end, usesZip64 ? 0xFFFFFFFFu : quint32(directoryOffset));
    put16(end, 0);

    if (Status status = write(directory); !status)
        return status;
    if (Status status = write(end); !status)
        return status;
    const int descriptor = m_descriptor;
    // Cleared before closing, so the destructor cannot close the same descriptor number again,
    // even when close reports an error.
    m_descriptor = -1;
    if (::close(descriptor) != 0)
        return posixError(errno);
    m_offset += directorySize + quint64(end.size());
    m_isFinished = true;
    return {};
}

// Packs local time into the two 16-bit DOS fields. Seconds have a resolution of two: 13:45:30
// gives 13 * 2048 + 45 * 32 + 15 = 28079. Invalid dates and those before 1980 give a default
// DosDateTime.
ZipArchiveWriter::DosDateTime ZipArchiveWriter::dosDateTime(const QDateTime& modified)
{
    const QDateTime local = modified.toLocalTime();
    if (!local.isValid() || local.date().year() < 1980)
        return {};
    const QDate day = local.date();
    const QTime time = local.time();
    DosDateTime result;
    result.time = quint16(time.hour() * 2048 + time.minute() * 32 + time.second() / 2);
    // The year takes 7 bits counted from 1980, so later years are held at 2107. 17 May 2024 gives
    // 44 * 512 + 5 * 32 + 17 = 22705.
    result.date = quint16((std::min(day.year(), 2107) - 1980) * 512 + day.month() * 32 + day.day());
    return result;
}

quint32 ZipArchiveWriter::crc32(QByteArrayView data)
{
    // zlib computes the very CRC of ZIP (reflected 0xEDB88320) with its fast folding code.
    return quint32(::crc32_z(0L, reinterpret_cast<const Bytef*>(data.data()), size_t(data.size())));
}

// Returns raw DEFLATE data strictly smaller than the input, or nothing, which makes addEntry store
// the data as they are.
std::optional<QByteArray> ZipArchiveWriter::deflateRaw(QByteArrayView data)
{
    if (data.size() <= smallestCompressedSize || quint64(data.size()) >= 0xFFFFFFFFu)
        return std::nullopt;
    if (data.size() > singleDeflateLimit) {
        // Large data in blocks on several threads; compression stops once it no longer pays.
        QByteArray out;
        const qsizetype roundBytes = deflateBlockSize * deflateWorkers();
        for (qsizetype start = 0; start < data.size(); start += roundBytes) {
            // The first round has no window; later ones pass the bytes before `start` along, so
            // matches can reach back across the round boundary.
            const qsizetype window = std::min<qsizetype>(start, deflateWindow);
            const qsizetype length = std::min<qsizetype>(roundBytes, data.size() - start);
            const std::optional<DeflatedRound> round
                = deflateRound(data.sliced(start - window, window + length), window, start + length == data.size());
            if (!round || out.size() + round->bytes.size() >= data.size())
                return std::nullopt;
            out += round->bytes;
        }
        return out;
    }
    z_stream stream = {};
    // Negative window bits select raw DEFLATE without the zlib header and trailer, as ZIP
    // requires.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // Output no larger than the input: compression that does not pay stops when the buffer is full.
    QByteArray out(data.size(), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const qsizetype produced = qsizetype(stream.total_out);
    deflateEnd(&stream);
    // Z_STREAM_END is returned only if the whole stream fitted the buffer; any other status means
    // a full buffer or an error, and both end in storing.
    if (status != Z_STREAM_END || produced <= 0 || produced >= data.size())
        return std::nullopt;
    out.truncate(produced);
    return out;
}

int ZipArchiveWriter::deflateWorkers()
{
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into one
    // worker and caps larger machines at four.
    static const int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return workers;
}

// Compresses data from `window` on; the bytes before it serve only as dictionary and appear in
// neither the output nor the CRC. `finishes` says that the end of `data` is the end of the entire
// stream.
std::optional<ZipArchiveWriter::DeflatedRound> ZipArchiveWriter::deflateRound(QByteArrayView data, qsizetype window,
    bool finishes)
{
    // One block: primed with the 32 KiB before it, ended on a byte boundary (or, the last block of
    // the data, finished), so that the blocks join into one raw DEFLATE stream.
    const auto block = [](QByteArrayView dictionary, QByteArrayView input, bool last) -> std::optional<DeflatedRound> {
        z_stream stream = {};
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return std::nullopt;
        const auto end = qScopeGuard([&stream] { deflateEnd(&stream); });
        if (!dictionary.isEmpty()
            && deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()), uInt(dictionary.size())) != Z_OK)
            return std::nullopt;
        DeflatedRound result;
        // The extra bytes leave room for the empty stored block that a sync flush appends.
        result.bytes.resize(qsizetype(deflateBound(&stream, uLong(input.size()))) + 16);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream.avail_in = uInt(input.size());
        stream.next_out = reinterpret_cast<Bytef*>(result.bytes.data());
        stream.avail_out = uInt(result.bytes.size());
        // A sync flush ends on a byte boundary without marking the final block, so another block's
        // output can follow directly; Z_FINISH sets that mark.
        const int status = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        if ((last ? status != Z_STREAM_END : status != Z_OK) || stream.avail_in != 0)
            return std::nullopt;
        result.bytes.truncate(qsizetype(stream.total_out));
        result.crc = quint32(::crc32_z(0L, reinterpret_cast<const Bytef*>(input.data()), size_t(input.size())));
        return result;
    };
    std::vector<std::pair<qsizetype, std::future<std::optional<DeflatedRound>>>> blocks;
    // The check for an empty list makes one block even when there are no new bytes, so a finishing
    // round still yields a properly ended stream.
    for (qsizetype start = window; start < data.size() || blocks.empty(); start += deflateBlockSize) {
        const qsizetype length = std::min<qsizetype>(deflateBlockSize, data.size() - start);
        // The first block is primed with the caller's window, later ones with the input just
        // before them. That input is already in `data`, so no block waits for another's output.
        const qsizetype primed = std::min<qsizetype>(start, deflateWindow);
        const bool last = finishes && start + length == data.size();
        blocks.emplace_back(length,
            std::async(std::launch::async, block, data.sliced(start - primed, primed), data.sliced(start, length), last));
    }
    DeflatedRound round;
    bool failed = false;
    // Results are taken in input order, whichever thread ends first, because both the bytes and
    // the combined CRC depend on it. After a failure the loop still waits for the rest: the tasks
    // read views into the caller's buffer.
    for (auto& [length, future] : blocks) {
        const std::optional<DeflatedRound> part = future.get();
        failed = failed || !part;
        if (failed)
            continue;
        round.crc = quint32(::crc32_combine(round.crc, part->crc, z_off_t(length)));
        round.bytes += part->bytes;
    }
    if (failed)
        return std::nullopt;
    return round;
}

// The code is the enum value plus one, so that 0 stays unused. alreadyFinished shares its text
// with cannotCreateFile and can be told apart only by the code.
Error ZipArchiveWriter::error(WriteError kind)
{
    const QString key = kind == WriteError::tooLarge ? QStringLiteral("export.error.archiveTooLarge")
                                                     : QStringLiteral("export.error.cannotCreateFile");
    return Error(QString::fromLatin1(zipErrorDomain), qint64(kind) + 1, LocalizedStrings::text(key));
}

// The reverse of error(): gives nothing for errors from another domain, such as those of
// posixError, or for codes outside 1 to 3.
std::optional<ZipArchiveWriter::WriteError> ZipArchiveWriter::writeError(const Error& error)
{
    if (error.domain() != QLatin1String(zipErrorDomain) || error.code() < 1 || error.code() > 3)
        return std::nullopt;
    return WriteError(error.code() - 1);
}
