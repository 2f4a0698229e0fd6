// Content types from the first bytes: the signature table, the XML test, the image test, and real
// files compared with what `file --mime-type` says of them.
#include "receipts/FileContentSniffer.h"
#include "receipts/FileTypes.h"

#include "ReceiptTestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// With hex set, pairs of hex digits become bytes. Without it the text ends at its first zero byte,
// so bytes("GIF87a\x01\0") holds seven bytes. Data with a zero byte inside must come as hex or as
// a QByteArray with an explicit length.
QByteArray bytes(const char* hexOrText, bool hex = false)
{
    return hex ? QByteArray::fromHex(hexOrText) : QByteArray(hexOrText);
}

} // namespace

// An expected nullopt means that the sniffer must name no type at all. Many rows come in pairs,
// one on each side of a limit, so that moving the limit by a single byte fails a row.
TEST(FileContentSniffer, SignatureTable)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        std::optional<QString> expected;
    };
    // Puts the marker at offset 300, well past the start but inside the first 1024 bytes that are
    // searched.
    const QByteArray garbage(300, 'x');
    // The PDF marker must lie wholly within the first 1024 bytes: 1019 + 5 = 1024 is found, 1020 +
    // 5 = 1025 is not. ISO media need 12 bytes, four each for the size, "ftyp" and the brand, so
    // 11 bytes earn no type. BMP needs 14 bytes: 2 + 12 pass, 2 + 11 do not. Literals are split
    // after \x18 and \x1c because the "f" of "ftyp" is itself a hex digit and would be read as
    // part of the escape.
    const std::vector<Case> cases {
        { "empty", QByteArray(), std::nullopt },
        { "PDF at the start", bytes("%PDF-1.7\n"), FileTypes::pdf },
        { "PDF after garbage", garbage + "%PDF-1.4", FileTypes::pdf },
        { "PDF marker ending at 1024", QByteArray(1019, 'x') + "%PDF-", FileTypes::pdf },
        { "PDF marker at 1020 is not seen", QByteArray(1020, 'x') + "%PDF-", std::nullopt },
        { "PDF wins over JPEG", bytes("ffd8ffe0", true) + "%PDF-", FileTypes::pdf },
        { "four bytes of a marker", bytes("%PDF"), std::nullopt },
        { "JPEG", bytes("ffd8ffe000104a464946", true), FileTypes::jpeg },
        { "PNG", bytes("89504e470d0a1a0a0000000d", true), FileTypes::png },
        { "HEIC", QByteArray("\0\0\0\x18" "ftypheic", 12), FileTypes::heic },
        { "HEIC brand heix", QByteArray("\0\0\0\x18" "ftypheix", 12), FileTypes::heic },
        { "HEIF brand mif1", QByteArray("\0\0\0\x18" "ftypmif1", 12), FileTypes::heif },
        { "AVIF", QByteArray("\0\0\0\x1c" "ftypavif", 12), FileTypes::avif },
        { "AVIF sequence", QByteArray("\0\0\0\x1c" "ftypavis", 12), FileTypes::avif },
        { "MP4 brand stops all further tests", QByteArray("\0\0\0\x18" "ftypmp42" "<?xml", 17), std::nullopt },
        { "ISO media of 11 bytes", QByteArray("\0\0\0\x18" "ftyphei", 11), std::nullopt },
        { "TIFF little-endian", QByteArray("II*\0\x08\0\0\0", 8), FileTypes::tiff },
        { "TIFF big-endian", QByteArray("MM\0*\0\0\0\x08", 8), FileTypes::tiff },
        { "GIF87a", bytes("GIF87a\x01\0"), FileTypes::gif },
        { "GIF89a", ReceiptTestFiles::gif(), FileTypes::gif },
        { "WebP", QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16), FileTypes::webp },
        { "WAVE is no WebP", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16), std::nullopt },
        { "BM with 11 more bytes", QByteArray("BM") + QByteArray(11, '\0'), std::nullopt },
        { "BM with 12 more bytes", QByteArray("BM") + QByteArray(12, '\0'), FileTypes::bmp },
        { "XML declaration", bytes("<?xml version=\"1.0\"?><a/>"), FileTypes::xml },
        { "XML after BOM and blank lines", bytes("\xEF\xBB\xBF\r\n\n  \t<?xml version=\"1.0\"?>"), FileTypes::xml },
        { "XML root without declaration", bytes("<Invoice/>"), FileTypes::xml },
        { "XML comment", bytes("<!-- x -->"), FileTypes::xml },
        { "UTF-16 little-endian mark", bytes("fffe3c00", true), FileTypes::xml },
        { "UTF-16 big-endian mark and anything", bytes("feff0000", true), FileTypes::xml },
        { "angle bracket and digit", bytes("<1>"), std::nullopt },
        { "angle bracket and blank", bytes("< a>"), std::nullopt },
        { "one angle bracket", bytes("<"), std::nullopt },
        { "plain text", bytes("Rechnung 2024"), std::nullopt },
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports all failing rows by name.
    for (const Case& c : cases)
        EXPECT_EQ(FileContentSniffer::sniffContentType(c.data), c.expected) << c.name;
}

// The two tests of the sniffer answer different questions: a picture may decode without having a
// signature, and data may begin like a picture without being decodable.
TEST(FileContentSniffer, ImageTestDecodesWhatHasNoSignature)
{
    const QImage picture = ReceiptTestFiles::quadrants(40, 30);
    const QByteArray icon = ReceiptTestFiles::encoded(picture, "ICO");
    // An empty array also sniffs to no type, so without this check a failed ICO encoding would
    // pass the next expectation for the wrong reason.
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_FALSE(FileContentSniffer::sniffContentType(icon)) << "an icon has no signature in the table";
    EXPECT_TRUE(FileContentSniffer::isDecodableImage(icon));
    EXPECT_TRUE(FileContentSniffer::isDecodableImage(ReceiptTestFiles::encoded(picture, "PNG")));
    EXPECT_TRUE(FileContentSniffer::isDecodableImage(ReceiptTestFiles::gif()));
    // Twenty bytes keep the start of the JPEG but no complete picture, so a good beginning alone
    // must not count as decodable.
    const QByteArray jpeg = ReceiptTestFiles::encoded(picture, "JPEG");
    EXPECT_FALSE(FileContentSniffer::isDecodableImage(jpeg.left(20))) << "a truncated JPEG";
    EXPECT_FALSE(FileContentSniffer::isDecodableImage(QByteArray("Rechnung")));
    EXPECT_FALSE(FileContentSniffer::isDecodableImage(QByteArray()));
}

// At four bytes a pixel, a picture of this size would take about 40 GB once decoded. The signature
// test still has to call it a PNG, as it looks at the first bytes and not at the dimensions.
TEST(FileContentSniffer, RefusesPixelBombsWithoutDecoding)
{
    // A PNG header stating 100,000 × 100,000 pixels with almost no data behind it.
    QByteArray png = ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(8, 8), "PNG");
    // In a PNG the width stands at offsets 16 to 19, after the 8-byte signature and the length and
    // name of the header chunk, highest byte first. 00 01 86 A0 is 65536 + 34304 + 160 = 100,000.
    png[16] = 0;
    png[17] = 1;
    // The cast is spelled out because 0x86 does not fit a signed char.
    png[18] = char(0x86);
    png[19] = char(0xA0);
    // The height follows at offsets 20 to 23 in the same byte order.
    png[20] = 0;
    png[21] = 1;
    png[22] = char(0x86);
    png[23] = char(0xA0);
    EXPECT_EQ(FileContentSniffer::sniffContentType(png), FileTypes::png);
    EXPECT_FALSE(FileContentSniffer::isDecodableImage(png));
}

TEST(FileContentSniffer, AgreesWithTheFileCommandOnRealFiles)
{
    // No output from the version call is taken as a missing tool, and the test is skipped instead
    // of failing on such machines.
    if (ReceiptTestFiles::run(QStringLiteral("file"), { QStringLiteral("--version") }).isEmpty())
        GTEST_SKIP() << "file is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage picture = ReceiptTestFiles::quadrants(64, 48);
    QList<QPair<QString, QByteArray>> files {
        { QStringLiteral("foto.jpg"), ReceiptTestFiles::encoded(picture, "JPEG") },
        { QStringLiteral("scan.png"), ReceiptTestFiles::encoded(picture, "PNG") },
        { QStringLiteral("bild.bmp"), ReceiptTestFiles::encoded(picture, "BMP") },
        { QStringLiteral("klein.gif"), ReceiptTestFiles::gif() },
        { QStringLiteral("beleg.pdf"), ReceiptTestFiles::pdf() },
        { QStringLiteral("notiz.txt"), QByteArray("Kaffee 3,50 EUR\n") },
    };
    // A name that occurs twice does no harm: each file is written and examined within its own turn
    // of the loop, before a later one can overwrite it.
    for (const QString& path : ReceiptTestFiles::exampleInvoices())
        files.append({ QFileInfo(path).fileName(), ReceiptTestFiles::readFile(path) });
    int compared = 0;
    for (const auto& [name, data] : files) {
        ASSERT_FALSE(data.isEmpty()) << qPrintable(name);
        const QString path = dir.filePath(name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
        // Closing flushes QFile's buffer. The other process could otherwise read a file that is
        // still empty or cut short.
        out.close();
        // -b leaves the file name out of the answer, and trimming removes the line end, so that
        // only the MIME type goes into the lookup.
        const QString mime = QString::fromUtf8(
            ReceiptTestFiles::run(QStringLiteral("file"), { QStringLiteral("-b"), QStringLiteral("--mime-type"), path }))
                                 .trimmed();
        // A MIME type the table does not know gives no value here, and the sniffer is then
        // expected to name no type either.
        const std::optional<FileType> byFile = FileTypes::fromMIMEType(mime);
        const std::optional<QString> sniffed = FileContentSniffer::sniffContentType(data);
        // Plain text has no signature: the sniffer names no type for it.
        const bool named = byFile && byFile->identifier != FileTypes::text;
        EXPECT_EQ(sniffed, named ? std::optional<QString>(byFile->identifier) : std::nullopt)
            << qPrintable(name) << " file says " << qPrintable(mime);
        ++compared;
    }
    EXPECT_EQ(compared, files.size());
}
