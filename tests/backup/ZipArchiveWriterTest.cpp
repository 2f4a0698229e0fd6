// The ZIP writer: its bytes read back field by field, its limits, and its archives checked by the
// standard ZIP tools (unzip, zipinfo, Python's zipfile, 7-Zip, libzip's ziptool).
#include "backup/ZipArchiveWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds the value from the highest byte down, so the byte at the lowest address ends up least
// significant: 50 4B 03 04 reads as 0x04034B50. The result has 32 bits, so width may be 4 at most;
// le64 covers longer fields.
quint32 le(const QByteArray& bytes, qsizetype at, int width)
{
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return quint32(value);
}

// The low half comes first in the file. Both halves are widened before they are joined, since
// shifting a 32-bit value by 32 is undefined.
quint64 le64(const QByteArray& bytes, qsizetype at)
{
    return quint64(le(bytes, at, 4)) | (quint64(le(bytes, at + 4, 4)) << 32);
}

// A file that cannot be opened reads as empty. A test that compares two files therefore also has
// to make sure that there was something to compare.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The CRC exactly as the format describes it: a byte table of the reflected polynomial.
quint32 tableCRC(QByteArrayView data)
{
    quint32 table[256];
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
    // The register starts as all ones and is inverted at the end, so no input at all gives 0,
    // which the CRC test expects of the writer too.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The odd second is deliberate input: DOS times count in steps of two seconds, so 9 is written as
// 4 and read back as 8. The time packs to 14 * 2048 + 7 * 32 + 4 = 0x70E4, the date to 44 * 512 +
// 3 * 32 + 5 = 0x5865, with 44 counted from 1980.
QDateTime someTime()
{
    return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
}

// GoogleTest constructs the fixture anew for each test, so archives of the same name in different
// tests never meet.
class ZipArchiveWriterTest : public ::testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("archive.zip")) const { return m_dir.filePath(name); }

    // ASSERT macros need a function that returns void, so a failed creation is recorded with
    // EXPECT and handed back as null.
    std::unique_ptr<ZipArchiveWriter> writer(bool zip64 = false, const QString& name = QStringLiteral("archive.zip"))
    {
        auto created = ZipArchiveWriter::create(path(name), zip64);
        EXPECT_TRUE(created.ok());
        return created.ok() ? std::move(created).value() : nullptr;
    }

    // Deletes the folder and the archives in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(ZipArchiveWriterTest, AnEmptyArchiveIsTheEndRecordAlone)
{
    auto zip = writer();
    ASSERT_TRUE(zip->finish().ok());
    const QByteArray bytes = readAll(path());
    // 22 bytes: the signature, then zeros for the disk numbers, entry counts, directory size,
    // directory offset and comment length.
    EXPECT_EQ(bytes, QByteArray::fromHex("504b0506000000000000000000000000000000000000"));
}

// One entry to write and the method expected in its headers: 0 is stored, 8 is deflate. The
// description is also the entry's name, so it must stay Latin-1 and differ between cases.
struct StorageCase
{
    const char* what;
    QByteArray data;
    bool compress;
    quint16 method;
};

TEST_F(ZipArchiveWriterTest, EachEntryIsStoredUnlessDeflateMakesItSmaller)
{
    // The fixed seed gives the same bytes in each run, so whether they shrink cannot change from
    // one run to the next.
    QByteArray random(65, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : random)
        c = char(generator.bounded(256));
    // The two sizes pin the threshold from both sides: 64 equal bytes stay stored although deflate
    // would shrink them, 65 are compressed. The last case shows that a caller's false wins over
    // any possible gain.
    const std::vector<StorageCase> cases = {
        { "empty", QByteArray(), true, 0 },
        { "64 bytes that would shrink", QByteArray(64, 'a'), true, 0 },
        { "65 bytes that shrink", QByteArray(65, 'a'), true, 8 },
        { "65 bytes that do not shrink", random, true, 0 },
        { "shrinking bytes not offered", QByteArray(4000, 'b'), false, 0 },
    };
    auto zip = writer();
    for (const StorageCase& c : cases)
        ASSERT_TRUE(zip->addEntry(QString::fromLatin1(c.what), c.data, someTime(), c.compress).ok()) << c.what;
    ASSERT_TRUE(zip->finish().ok());

    const QByteArray bytes = readAll(path());
    qsizetype local = 0;
    // The end record is the last 22 bytes because the archive has no comment; the directory's
    // offset is at byte 16 of it.
    const qsizetype directory = qsizetype(le(bytes, bytes.size() - 22 + 16, 4));
    qsizetype central = directory;
    for (const StorageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The version needed to extract: 2.0 for deflate, 1.0 for a stored entry.
        const quint16 version = c.method == 8 ? 20 : 10;
        ASSERT_EQ(le(bytes, local, 4), 0x04034B50u);
        EXPECT_EQ(le(bytes, local + 4, 2), version);
        // Bit 11 marks the name as UTF-8. Bit 3 has to be clear, so the CRC and sizes stand in
        // this header and not in a descriptor after the data.
        EXPECT_EQ(le(bytes, local + 6, 2), 0x0800u);
        EXPECT_EQ(le(bytes, local + 8, 2), c.method);
        EXPECT_EQ(le(bytes, local + 10, 2), 0x70E4u);
        EXPECT_EQ(le(bytes, local + 12, 2), 0x5865u);
        EXPECT_EQ(le(bytes, local + 14, 4), tableCRC(c.data));
        // The deflated length depends on the compressor, so it is taken from the local header and
        // then confirmed by the directory and by where the next entry starts.
        const quint32 compressedSize = le(bytes, local + 18, 4);
        EXPECT_EQ(le(bytes, local + 22, 4), quint32(c.data.size()));
        if (c.method == 0)
            EXPECT_EQ(compressedSize, quint32(c.data.size()));
        else
            EXPECT_LT(compressedSize, quint32(c.data.size()));
        const qsizetype nameLength = le(bytes, local + 26, 2);
        EXPECT_EQ(le(bytes, local + 28, 2), 0u);
        EXPECT_EQ(bytes.mid(local + 30, nameLength), QByteArray(c.what));

        ASSERT_EQ(le(bytes, central, 4), 0x02014B50u);
        // The low byte 0x14 is format version 2.0, the high byte 3 names Unix as the origin, which
        // gives the external attributes below their meaning as a file mode.
        EXPECT_EQ(le(bytes, central + 4, 2), 0x0314u);
        EXPECT_EQ(le(bytes, central + 6, 2), version);
        EXPECT_EQ(le(bytes, central + 10, 2), c.method);
        EXPECT_EQ(le(bytes, central + 16, 4), tableCRC(c.data));
        EXPECT_EQ(le(bytes, central + 20, 4), compressedSize);
        EXPECT_EQ(le(bytes, central + 30, 2), 0u);
        // The upper 16 bits are the Unix mode: 0x81A4 is octal 100644, a regular file that its
        // owner may write and everybody may read.
        EXPECT_EQ(le(bytes, central + 38, 4), 0x81A40000u);
        EXPECT_EQ(le(bytes, central + 42, 4), quint32(local));
        // Steps over the fixed header, the name and the data; there is no extra field to count.
        // The first entry, "empty", has a 5-byte name and no data, so the second starts at 35.
        local += 30 + nameLength + compressedSize;
        central += 46 + nameLength;
    }
    // Both walks must end exactly where the next part begins, which rules out stray bytes between
    // entries, directory and end record.
    EXPECT_EQ(local, directory);
    EXPECT_EQ(central, bytes.size() - 22);
    EXPECT_EQ(le(bytes, bytes.size() - 22 + 8, 2), quint32(cases.size()));
    EXPECT_EQ(le(bytes, bytes.size() - 22 + 12, 4), quint32(central - directory));
}

TEST_F(ZipArchiveWriterTest, CRCIsTheZipCRC32)
{
    // The published check value of this CRC, independent of the table version above.
    EXPECT_EQ(ZipArchiveWriter::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(ZipArchiveWriter::crc32(QByteArrayView()), 0u);
    // The length is no multiple of 4, 8 or 16, so an implementation that takes several bytes per
    // step also has to handle a remainder.
    QByteArray random(100003, Qt::Uninitialized);
    QRandomGenerator generator(11);
    for (char& c : random)
        c = char(generator.bounded(256));
    EXPECT_EQ(ZipArchiveWriter::crc32(random), tableCRC(random));
}

struct DosCase
{
    QDateTime modified;
    quint16 time;
    quint16 date;
};

// Years before 1980 and invalid times become the first DOS moment, 0x0021: year 0, month 1 * 32,
// day 1. The year has 7 bits, so 2120 is held at 2107 while month, day and time are kept. One
// second past midnight rounds down to 0.
TEST(ZipArchiveWriterDates, LocalTimesBecomeDosTimesWithinTheFormatsYears)
{
    const std::vector<DosCase> cases = {
        { someTime(), 0x70E4, 0x5865 },
        { QDateTime(QDate(1979, 12, 31), QTime(23, 59, 59)), 0, 0x0021 },
        { QDateTime(QDate(1980, 1, 1), QTime(0, 0, 1)), 0, 0x0021 },
        { QDateTime(QDate(2120, 6, 1), QTime(12, 0)), 12 * 2048, (2107 - 1980) * 512 + 6 * 32 + 1 },
        { QDateTime(), 0, 0x0021 },
    };
    for (const DosCase& c : cases) {
        const ZipArchiveWriter::DosDateTime dos = ZipArchiveWriter::dosDateTime(c.modified);
        EXPECT_EQ(dos.time, c.time) << qPrintable(c.modified.toString(Qt::ISODate));
        EXPECT_EQ(dos.date, c.date) << qPrintable(c.modified.toString(Qt::ISODate));
    }
}

TEST_F(ZipArchiveWriterTest, AFileEntryIsByteForByteTheEntryOfItsBytes)
{
    // Pieces of 1 MiB are read: sizes around that, data that shrinks, that does not, that is too small.
    QByteArray noise(3 * (1 << 20) + 17, Qt::Uninitialized);
    QRandomGenerator generator(11);
    generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QList<std::pair<bool, QByteArray>> cases {
        { true, QByteArray() },
        { true, QByteArray(64, 'a') },
        { true, QByteArray(65, 'a') },
        { true, QByteArray((1 << 20) + 1, 'j') + noise.left(5000) },
        { true, noise },
        { false, QByteArray(1 << 20, 'x') },
        // Incompressible first, then so much that shrinks that the whole pays.
        { true, noise.left(1 << 20) + QByteArray(8 << 20, '0') },
    };
    // Both writers need the same ZIP64 setting, names and times, because whole archives are
    // compared at the end.
    auto direct = writer(true, QStringLiteral("direct.zip"));
    auto streamed = writer(true, QStringLiteral("streamed.zip"));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const auto& [compress, data] = cases.at(i);
        const QString name = QStringLiteral("entry-%1.bin").arg(i);
        QFile source(path(name));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(data);
        // Closing flushes QFile's buffer; addFileEntry opens the file by its path and must find
        // all of the data there.
        source.close();
        ASSERT_TRUE(direct->addEntry(name, data, someTime(), compress).ok());
        const Status added = streamed->addFileEntry(name, source.fileName(), someTime(), compress);
        ASSERT_TRUE(added.ok()) << qPrintable(added.error().description());
        // Compared after each entry, so a difference in length is reported at the case that caused
        // it and not just at the end.
        EXPECT_EQ(streamed->offset(), direct->offset()) << i;
    }
    ASSERT_TRUE(direct->finish().ok());
    ASSERT_TRUE(streamed->finish().ok());
    const QByteArray expected = readAll(path(QStringLiteral("direct.zip")));
    // Two unreadable archives would both be empty and so equal. The noise is stored whole in one
    // entry, so a real archive must be larger than it.
    EXPECT_GT(expected.size(), noise.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(readAll(path(QStringLiteral("streamed.zip"))) == expected);

    // A file that cannot be read adds nothing.
    auto zip = writer(true, QStringLiteral("missing.zip"));
    EXPECT_FALSE(zip->addFileEntry(QStringLiteral("x"), path(QStringLiteral("gibt es nicht")), someTime(), true).ok());
    EXPECT_EQ(zip->entryCount(), 0);
    EXPECT_EQ(zip->offset(), 0u);
}

// The name's length has a 16-bit field, and it counts UTF-8 bytes; the letter used here takes one
// byte, so characters and bytes agree.
TEST_F(ZipArchiveWriterTest, NamesUpTo65535BytesAreAccepted)
{
    auto zip = writer();
    EXPECT_TRUE(zip->addEntry(QString(65535, QLatin1Char('n')), "x", someTime(), false).ok());
    const quint64 offset = zip->offset();
    const Status refused = zip->addEntry(QString(65536, QLatin1Char('n')), "x", someTime(), false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(ZipArchiveWriter::writeError(refused.error()), ZipArchiveWriter::WriteError::tooLarge);
    // A refusal must come before anything is written: neither offset nor count moves, so the
    // archive can still go on.
    EXPECT_EQ(zip->offset(), offset);
    EXPECT_EQ(zip->entryCount(), 1);
}

TEST_F(ZipArchiveWriterTest, AFinishedArchiveTakesNoMoreEntries)
{
    auto zip = writer();
    ASSERT_TRUE(zip->addEntry(QStringLiteral("a.txt"), "a", someTime(), false).ok());
    ASSERT_TRUE(zip->finish().ok());
    const QByteArray first = readAll(path());
    // Finishing twice succeeds, and the comparison at the end shows that neither this call nor the
    // refused entry added a byte.
    EXPECT_TRUE(zip->finish().ok());
    const Status late = zip->addEntry(QStringLiteral("b.txt"), "b", someTime(), false);
    ASSERT_FALSE(late.ok());
    EXPECT_EQ(ZipArchiveWriter::writeError(late.error()), ZipArchiveWriter::WriteError::alreadyFinished);
    EXPECT_EQ(readAll(path()), first);
}

TEST_F(ZipArchiveWriterTest, AFileThatCannotBeCreatedIsReported)
{
    // The parent folder does not exist, so creation itself has to fail, without waiting for the
    // first entry.
    auto created = ZipArchiveWriter::create(m_dir.filePath(QStringLiteral("missing/archive.zip")), true);
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(ZipArchiveWriter::writeError(created.error()), ZipArchiveWriter::WriteError::cannotCreateFile);
    EXPECT_FALSE(created.error().description().isEmpty());
}

// ---- Entry counts at the ZIP64 boundary -------------------------------------------------------

void fill(ZipArchiveWriter& zip, int count)
{
    // The running number gives distinct names, and empty data keeps an archive of 65535 entries
    // small.
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(zip.addEntry(QString::number(i), QByteArrayView(), someTime(), false).ok()) << i;
}

// The count field has 16 bits. Without ZIP64, 65535 is an ordinary count and the last one that
// fits.
TEST_F(ZipArchiveWriterTest, WithoutZip64An65536thEntryIsTooLarge)
{
    auto zip = writer(false);
    fill(*zip, 65535);
    const Status refused = zip->addEntry(QStringLiteral("one more"), QByteArrayView(), someTime(), false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(ZipArchiveWriter::writeError(refused.error()), ZipArchiveWriter::WriteError::tooLarge);
    // The refused entry leaves the writer usable: the 65535 accepted ones still get their
    // directory.
    ASSERT_TRUE(zip->finish().ok());
    const QByteArray bytes = readAll(path());
    const qsizetype end = bytes.size() - 22;
    ASSERT_EQ(le(bytes, end, 4), 0x06054B50u);
    EXPECT_EQ(le(bytes, end + 8, 2), 0xFFFFu);
    EXPECT_EQ(le(bytes, end + 10, 2), 0xFFFFu);
    // A locator would occupy the 20 bytes right before the end record.
    EXPECT_NE(le(bytes, end - 20, 4), 0x07064B50u) << "no ZIP64 locator without ZIP64";
}

// 0xFFFF in the count field is also the marker for "see the ZIP64 record", so with ZIP64 allowed
// the larger records are due at 65535 already, not at 65536.
TEST_F(ZipArchiveWriterTest, WithZip64TheCountOf65535WritesTheZip64EndRecords)
{
    auto zip = writer(true);
    fill(*zip, 65535);
    // Taken before finish, when the offset is just past the last entry and so is where the
    // directory will start.
    const quint64 directoryOffset = zip->offset();
    ASSERT_TRUE(zip->finish().ok());
    const QByteArray bytes = readAll(path());
    // The fixed-size records are found from the end of the file backwards: end record 22 bytes,
    // locator 20, ZIP64 end record 56.
    const qsizetype end = bytes.size() - 22;
    const qsizetype locator = end - 20;
    const qsizetype record = locator - 56;
    ASSERT_EQ(le(bytes, end, 4), 0x06054B50u);
    EXPECT_EQ(le(bytes, end + 8, 2), 0xFFFFu);
    EXPECT_EQ(le(bytes, end + 10, 2), 0xFFFFu);
    // Size and offset would fit in 32 bits here, yet they carry the marker too; their real values
    // are checked in the ZIP64 record below.
    EXPECT_EQ(le(bytes, end + 12, 4), 0xFFFFFFFFu);
    EXPECT_EQ(le(bytes, end + 16, 4), 0xFFFFFFFFu);
    ASSERT_EQ(le(bytes, locator, 4), 0x07064B50u);
    EXPECT_EQ(le64(bytes, locator + 8), quint64(record));
    EXPECT_EQ(le(bytes, locator + 16, 4), 1u);
    ASSERT_EQ(le(bytes, record, 4), 0x06064B50u);
    // The record's size leaves out its signature and the size field itself: 56 - 12 = 44.
    EXPECT_EQ(le64(bytes, record + 4), 44u);
    // Unix as origin and version 45, that is 4.5, the first with ZIP64.
    EXPECT_EQ(le(bytes, record + 12, 2), 0x032Du);
    EXPECT_EQ(le(bytes, record + 14, 2), 45u);
    EXPECT_EQ(le64(bytes, record + 24), 65535u);
    EXPECT_EQ(le64(bytes, record + 32), 65535u);
    EXPECT_EQ(le64(bytes, record + 48), directoryOffset);
    // The directory reaches right up to the ZIP64 record, so its size is the distance between the
    // two offsets.
    EXPECT_EQ(le64(bytes, record + 40), quint64(record) - directoryOffset);
    // Small offsets keep their 32-bit fields.
    const qsizetype first = qsizetype(directoryOffset);
    EXPECT_EQ(le(bytes, first + 4, 2), 0x0314u);
    EXPECT_EQ(le(bytes, first + 30, 2), 0u);
}

// ---- Standard tools ---------------------------------------------------------------------------

struct ToolRun
{
    // Stays -1 for a program that did not start, ran out of time or crashed, so a check for 0
    // cannot pass by accident.
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Error messages land in the same text as normal output, so a failed expectation can show them
    // and a check for exact output also catches them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to two minutes. False also covers a program that could not be started; the result
    // is then -1 with no output.
    if (!process.waitForFinished(120000))
        return {};
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAll()) };
}

// Python's zipfile: every entry's fields and bytes against what was written; prints "ok".
constexpr char zipfileCheck[] = R"(
import sys, zipfile, zlib, json
expected = json.load(open(sys.argv[2]))
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None, 'testzip'
    infos = z.infolist()
    assert [i.filename for i in infos] == [e['name'] for e in expected], [i.filename for i in infos]
    for info, e in zip(infos, expected):
        data = z.read(info)
        assert data == bytes.fromhex(e['hex']), info.filename
        assert info.CRC == zlib.crc32(data), info.filename
        assert info.compress_type == e['method'], (info.filename, info.compress_type)
        assert info.file_size == len(data)
        assert info.flag_bits & 0x800
        assert info.date_time == (2024, 3, 5, 14, 7, 8), info.date_time
        assert info.external_attr >> 16 == 0o100644
print('ok')
)";

// An entry as handed to the writer, with the method a tool should report for it: 0 stored, 8
// deflated.
struct WrittenEntry
{
    QString name;
    QByteArray data;
    bool compress;
    int method;
};

// Called once to write the archive and again to check it, so it must return the same entries in
// the same order; the noise has a fixed seed for that reason.
std::vector<WrittenEntry> sampleEntries()
{
    QByteArray text;
    for (int i = 0; i < 500; ++i)
        text += "Rechnung " + QByteArray::number(i) + " über 119,00 EUR\n";
    QByteArray noise(3000, Qt::Uninitialized);
    QRandomGenerator generator(3);
    for (char& c : noise)
        c = char(generator.bounded(256));
    // Beyond what is compressed in one piece: blocks on several threads joined into one stream.
    QByteArray large;
    for (int i = 0; large.size() <= 5 * (1 << 20) + 1234; ++i)
        large += "{\"id\":\"" + QByteArray::number(i * 7919) + "\",\"name\":\"Kunde " + QByteArray::number(i) + "\"},";
    // The order matters: the ziptool test expects data/Invoice.json at index 2. The manifest is
    // offered for compression but has just 27 bytes, so it stays stored. The noise appears twice,
    // not offered and offered without gain, and one name has characters outside ASCII.
    return {
        { QStringLiteral("data/Client.json"), large, true, 8 },
        { QStringLiteral("manifest.json"), "{\"format\":\"quorvel-backup\"}", true, 0 },
        { QStringLiteral("data/Invoice.json"), text, true, 8 },
        { QStringLiteral("Dokumente/Rechnungen/2024/Müller & Söhne.pdf"), noise, false, 0 },
        { QStringLiteral("Dokumente/leer.txt"), QByteArray(), true, 0 },
        { QStringLiteral("data/files/Expense/x_fileData"), noise, true, 0 },
    };
}

// Writes the sample archive before each test, so the tests differ just in the tool that reads it.
class ZipToolsTest : public ZipArchiveWriterTest
{
protected:
    void SetUp() override
    {
        auto zip = writer(true);
        ASSERT_TRUE(zip);
        for (const WrittenEntry& entry : sampleEntries())
            ASSERT_TRUE(zip->addEntry(entry.name, entry.data, someTime(), entry.compress).ok());
        ASSERT_TRUE(zip->finish().ok());
    }

    // A missing tool is a failure and not a skip; otherwise a machine without it would seem to
    // have checked the archive.
    static void requireTool(const QString& program)
    {
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_FAIL() << qPrintable(program) << " is missing: scripts/packages.txt installs it";
    }
};

TEST_F(ZipToolsTest, UnzipTestsAndListsEveryEntry)
{
    requireTool(QStringLiteral("unzip"));
    const ToolRun tested = run(QStringLiteral("unzip"), { QStringLiteral("-t"), path() });
    EXPECT_EQ(tested.exitCode, 0) << qPrintable(tested.output);
    EXPECT_TRUE(tested.output.contains(QStringLiteral("No errors detected"))) << qPrintable(tested.output);
    const ToolRun info = run(QStringLiteral("zipinfo"), { QStringLiteral("-v"), path() });
    EXPECT_EQ(info.exitCode, 0) << qPrintable(info.output);
    // zipinfo prints this line for each entry, so the count shows that all of them name Unix. The
    // text is matched with its column spacing.
    EXPECT_EQ(info.output.count(QStringLiteral("file system or operating system of origin:      Unix")), qsizetype(sampleEntries().size()))
        << qPrintable(info.output);
    EXPECT_TRUE(info.output.contains(QStringLiteral("compression method:                             deflated")));
}

TEST_F(ZipToolsTest, PythonsZipfileReadsTheFieldsAndBytes)
{
    requireTool(QStringLiteral("python3"));
    QString expected = QStringLiteral("[");
    // The JSON is put together without escaping, so names in sampleEntries must contain no quotes
    // or backslashes.
    for (const WrittenEntry& entry : sampleEntries())
        expected += QStringLiteral("{\"name\": \"%1\", \"hex\": \"%2\", \"method\": %3},")
                        .arg(entry.name, QString::fromLatin1(entry.data.toHex()))
                        .arg(entry.method);
    // Removes the comma after the last object, which JSON does not allow.
    expected.chop(1);
    expected += QLatin1Char(']');
    QFile json(path(QStringLiteral("expected.json")));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(expected.toUtf8());
    json.close();
    const ToolRun checked = run(QStringLiteral("python3"),
        { QStringLiteral("-c"), QString::fromLatin1(zipfileCheck), path(), json.fileName() });
    // The output must be "ok" and nothing else: a failed assertion ends the script before the
    // print and leaves its traceback here.
    EXPECT_EQ(checked.output.trimmed(), QStringLiteral("ok"));
}

TEST_F(ZipToolsTest, SevenZipAndZiptoolAccepted)
{
    requireTool(QStringLiteral("7z"));
    const ToolRun tested = run(QStringLiteral("7z"), { QStringLiteral("t"), path() });
    EXPECT_EQ(tested.exitCode, 0) << qPrintable(tested.output);
    EXPECT_TRUE(tested.output.contains(QStringLiteral("Everything is Ok"))) << qPrintable(tested.output);

    requireTool(QStringLiteral("ziptool"));
    const std::vector<WrittenEntry> entries = sampleEntries();
    // Indexes follow the order in which entries were added, starting at 0; reading each one makes
    // libzip unpack it.
    for (int index = 0; index < int(entries.size()); ++index) {
        const ToolRun cat = run(QStringLiteral("ziptool"), { path(), QStringLiteral("cat"), QString::number(index) });
        EXPECT_EQ(cat.exitCode, 0) << qPrintable(cat.output);
    }
    const ToolRun named = run(QStringLiteral("ziptool"),
        { path(), QStringLiteral("name_locate"), QStringLiteral("data/Invoice.json"), QStringLiteral("0") });
    EXPECT_EQ(named.exitCode, 0) << qPrintable(named.output);
    EXPECT_TRUE(named.output.contains(QStringLiteral("index 2"))) << qPrintable(named.output);
}

// Over 4 GiB of entries: opt in with TALLWICK_LARGE_ZIP_TESTS=1 (needs about 5 GiB of disk).
TEST_F(ZipArchiveWriterTest, BeyondFourGiBTheOffsetsMoveIntoZip64Fields)
{
    if (qEnvironmentVariableIntValue("TALLWICK_LARGE_ZIP_TESTS") != 1)
        GTEST_SKIP() << "set TALLWICK_LARGE_ZIP_TESTS=1 to write a 5 GiB archive";
    // Exactly 1 GiB, a multiple of 4, so filling it by 32-bit values covers all of it.
    QByteArray block(1 << 30, Qt::Uninitialized);
    QRandomGenerator generator(5);
    generator.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);

    auto small = writer(false, QStringLiteral("small.zip"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(small->addEntry(QString::number(i), block, someTime(), false).ok());
    // Three blocks and their headers stay below 4 GiB; a fourth brings the data alone to 2^32
    // bytes, one more than a 32-bit offset can express.
    const Status refused = small->addEntry(QStringLiteral("3"), block, someTime(), false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(ZipArchiveWriter::writeError(refused.error()), ZipArchiveWriter::WriteError::tooLarge);
    // The writer is released first, then its file, so these 3 GiB are off the disk before the
    // larger archive is written.
    small.reset();
    QFile::remove(path(QStringLiteral("small.zip")));

    auto zip = writer(true);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(zip->addEntry(QStringLiteral("part-%1.bin").arg(i), block, someTime(), false).ok());
    // Five blocks come first, so this header starts beyond 5 * 2^30 = 5368709120, above the 32-bit
    // limit of 4294967295, and its offset needs the ZIP64 field.
    ASSERT_TRUE(zip->addEntry(QStringLiteral("tail.txt"), "the end", someTime(), false).ok());
    ASSERT_TRUE(zip->finish().ok());
    // Gives back the 1 GiB of memory before the external tools run.
    block.clear();
    const ToolRun checked = run(QStringLiteral("python3"), { QStringLiteral("-c"),
        QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                       "i = z.getinfo('tail.txt')\nprint(i.header_offset > 0xFFFFFFFF, z.read(i).decode(), len(z.infolist()))"),
        path() });
    // The offset is past 32 bits, the bytes at that offset are the right ones, and five parts plus
    // the tail make 6 entries.
    EXPECT_EQ(checked.output.trimmed(), QStringLiteral("True the end 6"));
    const ToolRun tested = run(QStringLiteral("7z"), { QStringLiteral("t"), path() });
    EXPECT_EQ(tested.exitCode, 0) << qPrintable(tested.output);
}

} // namespace
