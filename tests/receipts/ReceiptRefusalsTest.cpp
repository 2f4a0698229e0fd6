// Every kind of file that receipt intake refuses, fed to it by path as a drop or an open does: each
// refusal names its cause in German.
#include "receipts/FileContentSniffer.h"
#include "receipts/ReceiptFileLoader.h"

#include "receipts/opening/PDFPageTree.h"

#include "NestedPageTree.h"
#include "ReceiptTestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

using Kind = ReceiptLoadError::Kind;

// The checksum that PNG requires for its chunks: it starts with all bits set and inverts the
// result at the end. The table is built once, on the first call, and holds the remainder of each
// of the 256 byte values.
quint32 crc32(QByteArrayView bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> built {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            built[n] = c;
        }
        return built;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its integers with the most significant byte first, whatever the machine does: 30000
// is 0x7530 and becomes 00 00 75 30.
QByteArray bigEndian(quint32 value)
{
    const char bytes[] { char(value >> 24), char(value >> 16), char(value >> 8), char(value) };
    return QByteArray(bytes, 4);
}

// The length counts the data alone, while the checksum covers type and data. An empty chunk such
// as IEND therefore has length 0 and still carries a checksum over its type.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

// A PNG that states 30,000 × 30,000 pixels in its header, with one empty picture chunk.
QByteArray hugePNG()
{
    // The last five bytes are bit depth 8, greyscale, and zero for compression, filter and
    // interlacing. The explicit length is needed because the literal contains zero bytes, at which
    // a plain conversion would stop.
    const QByteArray header = bigEndian(30'000) + bigEndian(30'000) + QByteArray("\x08\x00\x00\x00\x00", 5);
    // qCompress puts four bytes with the uncompressed size before its zlib stream; mid(4) drops
    // them, since an IDAT chunk holds the bare stream.
    return QByteArray("\x89PNG\r\n\x1A\n") + pngChunk("IHDR", header) + pngChunk("IDAT", qCompress(QByteArray(64, 0)).mid(4))
        + pngChunk("IEND", {});
}

// A whole PNG whose picture data is scrambled: its chunks and its end are there.
QByteArray scrambledPNG()
{
    QByteArray png = ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(120, 80), "PNG");
    // Skips the four letters of the chunk type, so the change starts at the first data byte and
    // leaves length and type readable.
    const qsizetype data = png.indexOf("IDAT") + 4;
    // At most 40 bytes change. The last 16 stay as they are: the 12 bytes of the closing IEND
    // chunk and the 4-byte checksum before it. The file thus counts as damaged and not as
    // truncated.
    for (qsizetype i = data; i < data + 40 && i < png.size() - 16; ++i)
        png[i] = char(png.at(i) ^ 0x5A);
    return png;
}

// Keeps the first two thirds: the header that identifies the format remains, and the end of the
// picture is lost.
QByteArray truncated(const QByteArray& bytes)
{
    return bytes.left(bytes.size() * 2 / 3);
}

TEST(ReceiptRefusals, EveryRefusalNamesItsCauseInGerman)
{
    QTemporaryDir dir;
    const QByteArray jpeg = ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(400, 300), "JPEG", 90);
    const QByteArray png = ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(400, 300), "PNG");
    QByteArray bigPDF = ReceiptTestFiles::pdf();
    // Padded to exactly one byte over the limit, the smallest size that must be refused.
    bigPDF.append(QByteArray(ReceiptFileLoader::maximumFileSize + 1 - bigPDF.size(), ' '));
    const struct
    {
        const char* name;
        QByteArray bytes;
        Kind kind;
        // Looked for as a part of the message, so an entry may hold only its beginning or, as for
        // the cut-off XML, a later sentence.
        const char16_t* message;
    } cases[] = {
        { "gross.pdf", bigPDF, Kind::tooLarge, u"Die Datei ist zu groß. Originale dürfen höchstens 20 MiB groß sein." },
        { "leer.pdf", QByteArray(), Kind::empty, u"Die Datei ist leer: Sie enthält kein einziges Byte." },
        { "abgeschnitten.jpg", truncated(jpeg), Kind::truncated, u"Die Datei ist unvollständig: Das Bild bricht vor" },
        { "abgeschnitten.png", truncated(png), Kind::truncated, u"Die Datei ist unvollständig: Das Bild bricht vor" },
        { "notiz.txt", QByteArray("Kaffee 3,50 EUR"), Kind::unsupported, u"Dieser Dateityp wird nicht unterstützt." },
        { "kaputt.pdf", QByteArray("%PDF-1.4\n1 0 obj kaputt"), Kind::damaged,
            u"Die Datei ist beschädigt: Sie lässt sich weder als PDF noch als Bild öffnen." },
        { "verwuerfelt.png", scrambledPNG(), Kind::damaged,
            u"Die Datei ist beschädigt: Sie lässt sich weder als PDF noch als Bild öffnen." },
        // A page tree nested 50,000 levels deep behind more pages than the check of the tree reads.
        { "seitenbaum.pdf", NestedPageTree::pdf(50'000, PDFPageTree::maximumExamined + 1), Kind::tooSlowToOpen,
            u"Die PDF-Datei lässt sich nicht in angemessener Zeit öffnen: Sie ist vermutlich beschädigt." },
        { "riesig.png", hugePNG(), Kind::tooManyPixels,
            u"Das Bild ist zu groß: Es hat 30.000 × 30.000 Pixel, Belege dürfen höchstens 100 Megapixel haben." },
        { "entitaet.xml", QByteArray("<Invoice>&fremd;</Invoice>"), Kind::invalidXML,
            u"Die XML-Datei ist fehlerhaft: XML-Fehler in Zeile 1: Die Entität \u201Efremd\u201C ist nicht "
            u"vereinbart." },
        { "abgeschnitten.xml", QByteArray("<?xml version=\"1.0\"?>\n<Invoice>\n<ID>1"), Kind::invalidXML,
            u"Das Dokument endet vorzeitig: Die Datei ist unvollständig oder abgeschnitten." },
    };
    ReceiptFileLoader::Reading reading;
    reading.recognizes = false;
    for (const auto& entry : cases) {
        const QString path = dir.filePath(QString::fromLatin1(entry.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(entry.bytes);
        // Closing writes out what is still buffered; load opens the file by its path and would
        // otherwise find it incomplete.
        file.close();
        const ReceiptFileLoader::Loaded loaded = ReceiptFileLoader::load(path, reading);
        // Stops the test here if a file is accepted, because the error read below exists only
        // after a refusal.
        ASSERT_FALSE(loaded.ok()) << entry.name;
        EXPECT_EQ(loaded.error().kind(), entry.kind) << entry.name;
        EXPECT_TRUE(loaded.error().message().contains(QString::fromUtf16(entry.message)))
            << entry.name << ": " << qPrintable(loaded.error().message());
    }

    // A file that is not there is named.
    const ReceiptFileLoader::Loaded missing = ReceiptFileLoader::load(dir.filePath(QStringLiteral("fehlt.pdf")), reading);
    // Nothing was written under this name. The message is compared in full this time and holds the
    // file name without its folder.
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind(), Kind::missing);
    EXPECT_EQ(missing.error().message(),
        u"Die Datei \u201Efehlt.pdf\u201C ist nicht vorhanden: Sie wurde verschoben, umbenannt oder gelöscht."_qs);

    // The whole pictures the truncated ones were cut from are taken.
    for (const QByteArray& whole : { jpeg, png })
        EXPECT_TRUE(ReceiptFileLoader::makePendingOriginal(whole, QStringLiteral("ganz"), std::nullopt, std::nullopt, reading).ok());
}

// The end of a picture is found by its format's own structure, not by the last bytes: a JPEG whose
// EXIF thumbnail ends early in the file, or that carries bytes after its end, is whole.
TEST(ReceiptRefusals, TruncationIsToldByTheFormatsOwnEnd)
{
    // The picture carries EXIF orientation 6. Appended bytes don't make it truncated, but losing
    // the last two does: they are the marker that ends a JPEG.
    const QByteArray jpeg = ReceiptTestFiles::jpegWithOrientation(ReceiptTestFiles::quadrants(64, 48), 6);
    EXPECT_FALSE(FileContentSniffer::isTruncatedImage(jpeg));
    EXPECT_FALSE(FileContentSniffer::isTruncatedImage(jpeg + QByteArray(100, 'x')));
    EXPECT_TRUE(FileContentSniffer::isTruncatedImage(jpeg.left(jpeg.size() - 2)));
    EXPECT_TRUE(FileContentSniffer::isTruncatedImage(jpeg.left(30)));
    const QByteArray png = ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(64, 48), "PNG");
    EXPECT_FALSE(FileContentSniffer::isTruncatedImage(png));
    // The last 12 bytes of a PNG are its whole IEND chunk: length, type and checksum, without
    // data.
    EXPECT_TRUE(FileContentSniffer::isTruncatedImage(png.left(png.size() - 12)));
    const QByteArray bmp = ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(64, 48), "BMP");
    EXPECT_FALSE(FileContentSniffer::isTruncatedImage(bmp));
    // A BMP has no end marker, but its header states its size, so even one missing byte has to be
    // noticed.
    EXPECT_TRUE(FileContentSniffer::isTruncatedImage(bmp.left(bmp.size() - 1)));
    // Bytes that are no picture aren't a truncated picture either, so other refusals can apply to
    // them.
    EXPECT_FALSE(FileContentSniffer::isTruncatedImage(QByteArray("kein Bild")));
}

} // namespace
