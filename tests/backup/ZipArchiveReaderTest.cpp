// The ZIP reader: its limits, hostile archives refused as a whole before any entry is read, and
// archives of the ZIP writer, Info-ZIP, Python's zipfile and 7-Zip read back byte for byte.
#include "backup/ZipArchiveReader.h"
#include "backup/ZipArchiveWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Takes the low 16 bits, low byte first as ZIP numbers are laid out, and drops the rest: 0x4B50
// becomes the bytes 50 4B.
void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// The low half goes first, so the signature 0x04034B50 ends up in the file as 50 4B 03 04, which
// reads "PK" followed by 3 and 4.
void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void put64(QByteArray& out, quint64 value)
{
    put32(out, quint32(value));
    put32(out, quint32(value >> 32));
}

// Compresses in a single call. The negative window bits make zlib leave out its own header and
// checksum, because a ZIP entry holds the bare DEFLATE stream and keeps its CRC-32 in the headers.
QByteArray rawDeflate(const QByteArray& data)
{
    z_stream stream {};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst case for this stream's settings, so one deflate call with
    // Z_FINISH has room for the whole result; the buffer is then cut to the bytes really written.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// One entry of a hand-made archive; every field the reader checks can be set wrong on purpose.
struct CraftedEntry
{
    QByteArray name;
    QByteArray data;
    bool deflate = false;
    // Goes into both headers. Bit 0 marks an entry as encrypted.
    quint16 flags = 0;
    quint16 method = 0xFFFF; // the natural one unless set
    // The high byte names the host system, 3 for Unix, and the low byte is version 2.0. With a
    // Unix host the upper half of externalAttributes is read as a file mode.
    quint16 madeBy = (3 << 8) | 20;
    // Octal 0100644 is a regular file with rw-r--r--; the shift puts it into the upper 16 bits.
    // The symbolic link case swaps in another file type here.
    quint32 externalAttributes = 0100644u << 16;
    // Replaces the uncompressed size in the local header and in the directory alike, while the
    // data written stays the same.
    std::optional<quint64> declaredSize;
    // Changes the directory alone; the local header keeps the real length of the stored bytes.
    std::optional<quint64> declaredCompressedSize;
    std::optional<quint32> crc;
    // When set, no local header and no data are written for this entry, and its directory record
    // points at this offset instead. That is how two entries come to claim the same bytes.
    std::optional<quint64> localOffset;
};

struct CraftedArchive
{
    std::vector<CraftedEntry> entries;
    QByteArray comment;
    std::optional<quint16> declaredCount;
    // Bytes written between the last entry and the directory.
    QByteArray gap;

    // Builds the archive in one pass: local headers and data go straight to the output while the
    // directory grows in a buffer of its own, to be appended once its offset is known. Nothing is
    // checked for consistency, so an override reaches the file as it was set.
    QByteArray bytes() const
    {
        QByteArray out;
        QByteArray directory;
        std::vector<quint64> offsets;
        for (const CraftedEntry& entry : entries) {
            const QByteArray stored = entry.deflate ? rawDeflate(entry.data) : entry.data;
            const quint16 method = entry.method != 0xFFFF ? entry.method : (entry.deflate ? 8 : 0);
            // ZIP's CRC covers the uncompressed bytes, so it is taken from entry.data and not from
            // the deflated form.
            const quint32 crc = entry.crc.value_or(ZipArchiveWriter::crc32(entry.data));
            const quint64 size = entry.declaredSize.value_or(quint64(entry.data.size()));
            const quint64 offset = entry.localOffset.value_or(quint64(out.size()));
            if (!entry.localOffset) {
                // The fixed part of the local header is 30 bytes, followed by the name and then
                // the data. The damage tests count on this: with a one-letter name, data starts at
                // index 31.
                put32(out, 0x04034B50u);
                put16(out, 20);
                put16(out, entry.flags);
                put16(out, method);
                // Time and date, two 16-bit fields written as one zero.
                put32(out, 0);
                put32(out, crc);
                put32(out, quint32(stored.size()));
                put32(out, quint32(size));
                put16(out, quint16(entry.name.size()));
                put16(out, 0);
                out += entry.name;
                out += stored;
            }
            // The directory record has 46 fixed bytes before the name and repeats most of the
            // local header, adding the host, the attributes and the offset of the local header.
            put32(directory, 0x02014B50u);
            put16(directory, entry.madeBy);
            put16(directory, 20);
            put16(directory, entry.flags);
            put16(directory, method);
            put32(directory, 0);
            put32(directory, crc);
            put32(directory, quint32(entry.declaredCompressedSize.value_or(quint64(stored.size()))));
            put32(directory, quint32(size));
            put16(directory, quint16(entry.name.size()));
            // Four zero fields in a row: length of the extra field, length of the comment, disk
            // number and internal attributes.
            put16(directory, 0);
            put16(directory, 0);
            put16(directory, 0);
            put16(directory, 0);
            put32(directory, entry.externalAttributes);
            put32(directory, quint32(offset));
            directory += entry.name;
        }
        out += gap;
        // Has to be read before the directory is appended, since the end record stores where the
        // directory starts.
        const quint32 directoryOffset = quint32(out.size());
        out += directory;
        put32(out, 0x06054B50u);
        put16(out, 0);
        put16(out, 0);
        const quint16 count = declaredCount.value_or(quint16(entries.size()));
        // Written twice: the entries on this disk and the entries in total, which are equal in an
        // archive of one part.
        put16(out, count);
        put16(out, count);
        put32(out, quint32(directory.size()));
        put32(out, directoryOffset);
        put16(out, quint16(comment.size()));
        out += comment;
        return out;
    }
};

class ZipArchiveReaderTest : public ::testing::Test
{
protected:
    // The local QFile is closed, and so flushed, when the function returns, before the path is
    // opened for reading. With the default name a second call overwrites the first file, so a test
    // has to be done with one reader before it opens other bytes.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("crafted.zip"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    Result<std::unique_ptr<ZipArchiveReader>> open(const QByteArray& bytes) { return ZipArchiveReader::open(write(bytes)); }

    // Google Test builds a new fixture for each test, so each one starts with an empty folder,
    // which is removed together with the fixture.
    QTemporaryDir m_dir;
};

CraftedEntry plain(const char* name, QByteArray data, bool deflate = false)
{
    CraftedEntry entry;
    entry.name = name;
    entry.data = std::move(data);
    entry.deflate = deflate;
    return entry;
}

// Gives the same bytes for the same count, so a test can call it again for the expected value. The
// lines differ only in their number and compress well. In UTF-8 a line is 30 bytes plus the
// digits: text(10) has 310 bytes, text(50) has 1590.
QByteArray text(int repeats)
{
    QByteArray bytes;
    for (int i = 0; i < repeats; ++i)
        bytes += "Rechnung " + QByteArray::number(i) + " an Müller & Söhne\n";
    return bytes;
}

// ---- Structure and limits ---------------------------------------------------------------------

TEST_F(ZipArchiveReaderTest, TheSmallestArchiveIsTheEndRecordAlone)
{
    const QByteArray empty = CraftedArchive {}.bytes();
    ASSERT_EQ(empty.size(), 22);
    auto reader = open(empty);
    ASSERT_TRUE(reader.ok());
    EXPECT_TRUE((*reader)->entries().empty());
    // Without its last byte the end record is incomplete. The result is notAnArchive and not
    // truncated; the cut-off archives further down, which are reported as truncated, begin with a
    // local header instead.
    auto shorter = open(empty.left(21));
    ASSERT_FALSE(shorter.ok());
    EXPECT_EQ(ZipArchiveReader::readError(shorter.error()), ZipArchiveReader::ReadError::notAnArchive);
}

TEST_F(ZipArchiveReaderTest, TheEndRecordsCommentMustReachTheEndOfTheFile)
{
    CraftedArchive archive;
    archive.entries.push_back(plain("a.txt", "Hallo"));
    // 65535 is the most the 16-bit length field can hold, so the end record starts 22 + 65535 =
    // 65557 bytes before the end of the file, the furthest a reader has to look back.
    archive.comment = QByteArray(65535, 'c');
    const QByteArray bytes = archive.bytes();
    auto reader = open(bytes);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ((*reader)->data(QStringLiteral("a.txt"), 100).valueOr({}), QByteArray("Hallo"));
    // One more byte leaves the comment ending short of the end of the file, which is enough to
    // refuse the archive.
    EXPECT_FALSE(open(bytes + "x").ok());
}

TEST_F(ZipArchiveReaderTest, Zip64SentinelsWithoutTheirRecordsAreRefused)
{
    CraftedArchive archive;
    // 0xFFFF in the count means that the real number stands in a ZIP64 end record, and this
    // archive has none.
    archive.declaredCount = 0xFFFF;
    EXPECT_FALSE(open(archive.bytes()).ok());
}

TEST_F(ZipArchiveReaderTest, CountAndDirectoryBeyondTheLimitsAreRefusedBeforeReading)
{
    // A ZIP64 end record that declares 2,000,001 entries, then one that declares a 512 MiB + 1 directory.
    for (const auto& [count, size] : { std::pair<quint64, quint64> { 2000001, 0 }, { 0, 0x20000001 } }) {
        // The file has 98 bytes and no entry: the ZIP64 end record of 56 bytes, its locator of 20
        // and the ordinary end record of 22. The numbers in it are mere claims, so a reader that
        // trusted them would reserve memory for nothing.
        QByteArray bytes;
        put32(bytes, 0x06064B50u);
        // The record's length without its signature and this field itself: 56 - 12 = 44.
        put64(bytes, 44);
        put16(bytes, 45);
        put16(bytes, 45);
        put32(bytes, 0);
        put32(bytes, 0);
        put64(bytes, count);
        put64(bytes, count);
        put64(bytes, size);
        put64(bytes, 0);
        // The locator leads from the ordinary end record back to the ZIP64 one. Its offset is 0
        // because that record opens the file, and the 1 is the total number of disks.
        put32(bytes, 0x07064B50u);
        put32(bytes, 0);
        put64(bytes, 0);
        put32(bytes, 1);
        put32(bytes, 0x06054B50u);
        put32(bytes, 0);
        // All ones in the counts, the directory size and its offset send the reader to the ZIP64
        // values.
        put16(bytes, 0xFFFF);
        put16(bytes, 0xFFFF);
        put32(bytes, 0xFFFFFFFFu);
        put32(bytes, 0xFFFFFFFFu);
        put16(bytes, 0);
        auto reader = open(bytes);
        ASSERT_FALSE(reader.ok()) << count << " " << size;
        EXPECT_EQ(ZipArchiveReader::readError(reader.error()), ZipArchiveReader::ReadError::notAnArchive);
    }
}

TEST_F(ZipArchiveReaderTest, ANameThatIsNotUTF8IsReadAsLatin1)
{
    CraftedArchive archive;
    // In UTF-8 the byte E4 opens a sequence of three bytes, but a full stop follows, so the name
    // cannot be decoded that way. In Latin-1 the same byte is "ä".
    archive.entries.push_back(plain("\xE4.txt", "x"));
    auto reader = open(archive.bytes());
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ((*reader)->entries().front().name, QStringLiteral("ä.txt"));
}

// ---- Reading entries --------------------------------------------------------------------------

TEST_F(ZipArchiveReaderTest, AnEntryUpToTheLimitIsReadAndOneByteMoreIsTooLarge)
{
    CraftedArchive archive;
    archive.entries.push_back(plain("text", text(200), true));
    auto reader = open(archive.bytes());
    ASSERT_TRUE(reader.ok());
    const qint64 size = text(200).size();
    EXPECT_EQ((*reader)->data(QStringLiteral("text"), size).valueOr({}), text(200));
    // The limit is inclusive: 6490 bytes are read with a limit of 6490 and refused with 6489, with
    // an error of its own, so that an entry too large for the caller is not taken for a damaged
    // one.
    auto tooLarge = (*reader)->data(QStringLiteral("text"), size - 1);
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(ZipArchiveReader::readError(tooLarge.error()), ZipArchiveReader::ReadError::entryTooLarge);
    auto missing = (*reader)->data(QStringLiteral("other"), size);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(ZipArchiveReader::readError(missing.error()), ZipArchiveReader::ReadError::missingEntry);
}

TEST_F(ZipArchiveReaderTest, DamagedEntriesAreCorrupt)
{
    struct Case
    {
        const char* what;
        CraftedEntry entry;
        // Changes the finished archive in place. It stays empty where a wrong declared size is the
        // damage, hence the check before the call.
        std::function<void(QByteArray&)> damage;
    };
    // The stream gives 1590 bytes but 1589 are declared; the next entry declares 1591. The CRC
    // still fits the full data in both, so the size is what is wrong.
    CraftedEntry longer = plain("e", text(50), true);
    longer.declaredSize = quint64(text(50).size() - 1);
    CraftedEntry shorter = plain("e", text(50), true);
    shorter.declaredSize = quint64(text(50).size() + 1);
    // Index 30 + 1 + 3 skips the local header and the name "e" and hits the fourth data byte,
    // turning "Rechnungsbetrag" into "RecXnungsbetrag". The length stays right, so the CRC has to
    // reveal it. The deflated case flips a single bit in the same way.
    const QList<Case> cases {
        { "stream yields a byte more than declared", longer, {} },
        { "stream yields a byte less than declared", shorter, {} },
        { "a stored byte changed", plain("e", "Rechnungsbetrag 119,00"), [](QByteArray& b) { b[30 + 1 + 3] = 'X'; } },
        { "a deflated byte changed", plain("e", text(50), true), [](QByteArray& b) { b[30 + 1 + 20] = char(b[30 + 1 + 20] ^ 0x10); } },
        { "local header signature gone", plain("e", "abc"), [](QByteArray& b) { b[0] = 'Q'; } },
    };
    for (const Case& c : cases) {
        CraftedArchive archive;
        archive.entries.push_back(c.entry);
        QByteArray bytes = archive.bytes();
        if (c.damage)
            c.damage(bytes);
        auto reader = open(bytes);
        // Opening must succeed, because the directory is still plausible; damage of this kind
        // shows when the entry itself is read.
        ASSERT_TRUE(reader.ok()) << c.what;
        // 1 MiB is far above the size of these entries, so a failure cannot come from the limit.
        auto read = (*reader)->data(QStringLiteral("e"), 1 << 20);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(ZipArchiveReader::readError(read.error()), ZipArchiveReader::ReadError::corruptEntry) << c.what;
        EXPECT_EQ(read.error().description(), QStringLiteral("Die Sicherungsdatei ist beschädigt und lässt sich nicht lesen.")) << c.what;
        // Streamed, the same damage is found, and no piece goes past the declared size.
        qint64 handed = 0;
        const Status streamed = (*reader)->stream(QStringLiteral("e"), 1 << 20, [&](QByteArrayView piece) {
            handed += piece.size();
            return Status();
        });
        ASSERT_FALSE(streamed.ok()) << c.what;
        EXPECT_EQ(ZipArchiveReader::readError(streamed.error()), ZipArchiveReader::ReadError::corruptEntry) << c.what;
        // Pieces may already have reached the consumer when the error appears, so what it received
        // before a failed status is not verified data. The declared size still bounds the amount.
        EXPECT_LE(handed, qint64((*reader)->entry(QStringLiteral("e"))->size)) << c.what;
    }
}

TEST_F(ZipArchiveReaderTest, AnEntryStreamsInPiecesThatAddUpToItsBytes)
{
    // Larger than a piece, so that both the input and the output run over several rounds.
    const QByteArray large = text(120000);
    ASSERT_GT(large.size(), 3 * ZipArchiveReader::pieceSize);
    for (const bool deflate : { true, false }) {
        CraftedArchive archive;
        archive.entries.push_back(plain("large", large, deflate));
        auto reader = open(archive.bytes());
        ASSERT_TRUE(reader.ok());
        QByteArray joined;
        int pieces = 0;
        const Status streamed = (*reader)->stream(QStringLiteral("large"), large.size(), [&](QByteArrayView piece) {
            EXPECT_LE(piece.size(), ZipArchiveReader::pieceSize);
            joined.append(piece);
            ++pieces;
            return Status();
        });
        ASSERT_TRUE(streamed.ok()) << deflate;
        EXPECT_EQ(joined, large) << deflate;
        // Follows from the two size checks: more than three full pieces of data, with no piece
        // above pieceSize, need at least four calls.
        EXPECT_GE(pieces, 4) << deflate;

        // The consumer's own error ends the reading at once and comes back as it is.
        const Error stop(QStringLiteral("Test"), 7, QStringLiteral("genug"));
        int calls = 0;
        const Status stopped = (*reader)->stream(QStringLiteral("large"), large.size(), [&](QByteArrayView) {
            ++calls;
            return Status(stop);
        });
        ASSERT_FALSE(stopped.ok());
        EXPECT_EQ(stopped.error(), stop);
        // A single call shows that no further piece is delivered after the consumer has failed.
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ZipArchiveReaderTest, AnArchiveCutOffAtItsEndIsTruncated)
{
    CraftedArchive archive;
    archive.entries.push_back(plain("a", text(100), true));
    const QByteArray whole = archive.bytes();
    // Four bytes leave just the signature of the first local header, half the file loses the end
    // record, and one byte less cuts into the end record's comment length. Beginning like an
    // archive is what sets these apart from the run of "x" below.
    for (const qsizetype keep : { qsizetype(4), whole.size() / 2, whole.size() - 1 }) {
        auto reader = open(whole.left(keep));
        ASSERT_FALSE(reader.ok()) << keep;
        EXPECT_EQ(ZipArchiveReader::readError(reader.error()), ZipArchiveReader::ReadError::truncated) << keep;
    }
    // Other bytes without an end record are no archive at all.
    auto other = open(QByteArray(4096, 'x'));
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(ZipArchiveReader::readError(other.error()), ZipArchiveReader::ReadError::notAnArchive);
}

TEST_F(ZipArchiveReaderTest, AnEmptyDeflatedEntryIsTheTwoByteEmptyBlock)
{
    // The bits are 1 for the last block, 01 for fixed Huffman codes and seven zeros for the end of
    // the block: ten bits, padded to 03 00. The explicit length keeps the zero byte, and the
    // fallback "x" keeps a failure from passing as an empty result.
    EXPECT_EQ(ZipArchiveReader::extract(QByteArray("\x03\x00", 2), 0, QStringLiteral("e")).valueOr("x"), QByteArray());
    // The stream has to use up its input: a byte left over after the final block makes the entry
    // invalid even though the output size is right.
    EXPECT_FALSE(ZipArchiveReader::extract(QByteArray("\x03\x00\x00", 3), 0, QStringLiteral("e")).ok());
}

// ---- Hostile archives -------------------------------------------------------------------------

TEST_F(ZipArchiveReaderTest, HostileArchivesAreRefusedWhole)
{
    using Refusal = ZipArchiveReader::Refusal;
    // Pairs a way of building the archive with the one reason expected. A case should break a
    // single rule, or the order of the reader's checks would decide which reason comes back.
    struct Case
    {
        const char* what;
        std::function<void(CraftedArchive&)> craft;
        Refusal reason;
    };
    auto nameCase = [](const char* name) {
        return [name](CraftedArchive& a) { a.entries.push_back(plain(name, "x")); };
    };
    const QList<Case> cases {
        { "parent folder", nameCase("data/../../etc/passwd"), Refusal::unsafeName },
        { "parent folder alone", nameCase(".."), Refusal::unsafeName },
        { "absolute path", nameCase("/etc/passwd"), Refusal::unsafeName },
        { "backslash", nameCase("data\\..\\x"), Refusal::unsafeName },
        { "drive letter", nameCase("C:/Windows/x"), Refusal::unsafeName },
        { "empty name", nameCase(""), Refusal::unsafeName },
        { "symbolic link",
            [](CraftedArchive& a) {
                CraftedEntry link = plain("data/files/link", "/etc/passwd");
                // 0120777 is the Unix mode of a symbolic link, whose data is the path it points
                // to. It counts as a mode because madeBy names Unix as the host.
                link.externalAttributes = 0120777u << 16;
                a.entries.push_back(link);
            },
            Refusal::symbolicLink },
        { "encrypted",
            [](CraftedArchive& a) {
                CraftedEntry locked = plain("manifest.json", "{}");
                locked.flags = 1;
                a.entries.push_back(locked);
            },
            Refusal::encrypted },
        { "method other than stored and DEFLATE",
            [](CraftedArchive& a) {
                CraftedEntry bzip = plain("manifest.json", "{}");
                // 12 is the number of bzip2 in the ZIP format. The data is not really compressed
                // that way, which does not matter, as the archive is refused on the number.
                bzip.method = 12;
                a.entries.push_back(bzip);
            },
            Refusal::unsupportedMethod },
        { "duplicate name",
            [](CraftedArchive& a) {
                // The contents differ on purpose: with two entries of one name, different programs
                // could pick different ones.
                a.entries.push_back(plain("manifest.json", "{}"));
                a.entries.push_back(plain("manifest.json", "[]"));
            },
            Refusal::duplicateName },
        { "two entries sharing their data",
            [](CraftedArchive& a) {
                a.entries.push_back(plain("a", "same bytes"));
                CraftedEntry second = plain("b", "same bytes");
                // Offset 0 is the local header of "a", so both directory records lay claim to the
                // same range of the file.
                second.localOffset = 0;
                a.entries.push_back(second);
            },
            Refusal::overlappingData },
        { "data running into the directory",
            [](CraftedArchive& a) {
                CraftedEntry entry = plain("a", "0123456789");
                // The data runs from 31 to 41, where the directory begins; 30 declared bytes would
                // end at 61. Both sizes are set to 30 so that this stored entry does not fail for
                // having two different sizes.
                entry.declaredCompressedSize = 30;
                entry.declaredSize = 30;
                a.entries.push_back(entry);
            },
            Refusal::overlappingData },
        { "declared size beyond what DEFLATE can give",
            [](CraftedArchive& a) {
                CraftedEntry bomb = plain("data/Client.json", text(10), true);
                // DEFLATE expands at most about 1032 to 1, so 1033 times the compressed size
                // cannot be true: 100 bytes could give 103,200 at best, not 103,300. The claim is
                // refused without inflating anything.
                bomb.declaredSize = quint64(rawDeflate(text(10)).size()) * 1033;
                a.entries.push_back(bomb);
            },
            Refusal::compressionRatio },
        { "stored entry with two sizes",
            [](CraftedArchive& a) {
                CraftedEntry stored = plain("a", "abc");
                stored.declaredSize = 4;
                a.entries.push_back(stored);
            },
            Refusal::compressionRatio },
    };
    for (const Case& c : cases) {
        CraftedArchive archive;
        c.craft(archive);
        auto reader = open(archive.bytes());
        ASSERT_FALSE(reader.ok()) << c.what;
        EXPECT_EQ(ZipArchiveReader::readError(reader.error()), ZipArchiveReader::ReadError::notAnArchive) << c.what;
        // readError gives the broad kind, the same for all these cases, and refusalOf the exact
        // rule that was broken. The user sees one and the same message for them.
        EXPECT_EQ(ZipArchiveReader::refusalOf(reader.error()), c.reason) << c.what;
        EXPECT_EQ(reader.error().description(), QStringLiteral("Die Sicherungsdatei ist beschädigt und lässt sich nicht lesen.")) << c.what;
    }
}

TEST_F(ZipArchiveReaderTest, SafeNamesStayInsideTheirFolder)
{
    // Two dots are harmful only as a whole path component, so "a..b" and "..." must pass, and so
    // must the closing slash by which ZIP marks a folder.
    for (const char* name : { "manifest.json", "data/Client.json", "Dokumente/Rechnungen/2024/RE-2024-001.pdf", "a..b", "...", "data/" })
        EXPECT_TRUE(ZipArchiveReader::isSafeName(QString::fromUtf8(name))) << name;
}

// ---- Other writers ----------------------------------------------------------------------------

TEST_F(ZipArchiveReaderTest, TheWritersArchiveReadsBackByteForByte)
{
    QByteArray noise(70000, Qt::Uninitialized);
    // The fixed seed gives the same noise in each run, so a failure can be repeated. Random bytes
    // hardly compress, in contrast to the repetitive text next to them.
    QRandomGenerator generator(11);
    for (char& c : noise)
        c = char(generator.bounded(256));
    const QList<std::pair<QString, QByteArray>> written {
        { QStringLiteral("manifest.json"), "{\"format\":\"quorvel-backup\"}" },
        { QStringLiteral("data/Invoice.json"), text(3000) },
        { QStringLiteral("Dokumente/Müller & Söhne.pdf"), noise },
        { QStringLiteral("leer.txt"), QByteArray() },
    };
    const QString path = m_dir.filePath(QStringLiteral("written.zip"));
    {
        // The writer lives in a block of its own, so it is finished and destroyed before the
        // reader opens the same path.
        auto zip = ZipArchiveWriter::create(path, true);
        ASSERT_TRUE(zip.ok());
        for (const auto& [name, data] : written)
            ASSERT_TRUE((*zip)->addEntry(name, data, QDateTime::currentDateTime(), true).ok());
        ASSERT_TRUE((*zip)->finish().ok());
    }
    auto reader = ZipArchiveReader::open(path);
    ASSERT_TRUE(reader.ok());
    ASSERT_EQ((*reader)->entries().size(), size_t(written.size()));
    for (const auto& [name, data] : written)
        EXPECT_EQ((*reader)->data(name, 1 << 30).valueOr("missing"), data) << qPrintable(name);
}

// Runs the program directly, without a shell, so arguments need no quoting. Gives the exit code,
// or -1 if the program did not start, crashed or took longer than two minutes; callers compare
// with 0.
int runTool(const QString& program, const QStringList& arguments, const QString& folder, const QByteArray& input = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!input.isEmpty()) {
        process.write(input);
        // Closing the channel gives the tool its end of input; otherwise it could go on waiting
        // for more.
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

class ForeignArchiveTest : public ZipArchiveReaderTest
{
protected:
    void SetUp() override
    {
        // A missing tool fails the test instead of skipping it, so the comparison with other
        // writers cannot drop out unnoticed. The macro also leaves SetUp, and Google Test then
        // does not run the test body.
        for (const char* tool : { "zip", "python3", "7z" })
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_FAIL() << tool << " is missing: scripts/packages.txt installs it";
        // QFile does not create folders, so both levels have to exist before the files are
        // written.
        QDir(m_dir.path()).mkpath(QStringLiteral("in/data"));
        writeFile(QStringLiteral("in/manifest.json"), "{\"format\":\"quorvel-backup\"}");
        writeFile(QStringLiteral("in/data/Invoice.json"), text(2000));
        writeFile(QStringLiteral("in/data/leer.json"), QByteArray());
    }

    void writeFile(const QString& relative, const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Compares with the source files on disk rather than with constants. The fallback "unreadable"
    // matters for the empty data/leer.json, where an empty fallback would hide a failed read. An
    // ASSERT in here ends this helper, not the test that calls it.
    void expectContents(const QString& archive, const QStringList& names)
    {
        auto reader = ZipArchiveReader::open(m_dir.filePath(archive));
        ASSERT_TRUE(reader.ok()) << qPrintable(archive);
        for (const QString& name : names) {
            QFile original(m_dir.filePath(QStringLiteral("in/") + name));
            ASSERT_TRUE(original.open(QIODevice::ReadOnly));
            EXPECT_EQ((*reader)->data(name, 1 << 30).valueOr("unreadable"), original.readAll()) << qPrintable(archive + name);
        }
    }

    // Relative to the folder "in", where the tools run, so the same strings serve as arguments, as
    // entry names and as paths of the originals.
    const QStringList m_names { QStringLiteral("manifest.json"), QStringLiteral("data/Invoice.json"), QStringLiteral("data/leer.json") };
};

TEST_F(ForeignArchiveTest, InfoZipWithZip64CommentAndDataDescriptors)
{
    // Running inside this folder keeps "in/" out of the entry names, while "../" puts the archive
    // beside it. With -z the tool reads the comment from standard input up to a line holding a
    // single full stop.
    const QString in = m_dir.filePath(QStringLiteral("in"));
    // Forced ZIP64 records and an archive comment.
    ASSERT_EQ(runTool(QStringLiteral("zip"), QStringList { QStringLiteral("-q"), QStringLiteral("-fz"), QStringLiteral("-z"), QStringLiteral("../infozip.zip") } + m_names, in,
                  "Sicherung von Quorvel\n.\n"),
        0);
    expectContents(QStringLiteral("infozip.zip"), m_names);
    // Streamed to standard output, the entries get data descriptors; a streamed entry is named "-".
    QProcess streamed;
    streamed.setWorkingDirectory(in);
    // The first "-" sends the archive to standard output, the second takes the data from standard
    // input. runTool does not hand back output, so the process is driven here directly.
    streamed.start(QStringLiteral("zip"), { QStringLiteral("-q"), QStringLiteral("-"), QStringLiteral("-") });
    streamed.write(text(2000));
    streamed.closeWriteChannel();
    ASSERT_TRUE(streamed.waitForFinished(60000));
    writeFile(QStringLiteral("streamed.zip"), streamed.readAllStandardOutput());
    auto reader = ZipArchiveReader::open(m_dir.filePath(QStringLiteral("streamed.zip")));
    ASSERT_TRUE(reader.ok());
    ASSERT_EQ((*reader)->entries().size(), size_t(1));
    // Bit 3 says that the CRC and the sizes follow the data, because a writer that cannot seek
    // back does not know them when it writes the local header. The directory has the final values.
    EXPECT_TRUE((*reader)->entries().front().flags & 0x0008);
    EXPECT_EQ((*reader)->data(QStringLiteral("-"), 1 << 30).valueOr({}), text(2000));
}

TEST_F(ForeignArchiveTest, PythonsZipfileAndSevenZip)
{
    // With -c Python puts "-c" into sys.argv[0], so the names start at index 1. Passing the name
    // twice to z.write sets the entry name to the relative path.
    const QString in = m_dir.filePath(QStringLiteral("in"));
    ASSERT_EQ(runTool(QStringLiteral("python3"),
                  QStringList { QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile\n"
                                     "with zipfile.ZipFile('../python.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                     "    z.comment = b'Quorvel'\n"
                                     "    for name in sys.argv[1:]:\n"
                                     "        z.write(name, name)\n") }
                      + m_names,
                  in),
        0);
    expectContents(QStringLiteral("python.zip"), m_names);
    ASSERT_EQ(runTool(QStringLiteral("7z"), QStringList { QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-bd"), QStringLiteral("../seven.zip") } + m_names, in), 0);
    expectContents(QStringLiteral("seven.zip"), m_names);
}

} // namespace
