// Logo files: kinds, the rasterised vector logos, the kept and the re-encoded raster logos, and
// files made to do harm (huge dimensions, cut short, compressed, referring to other files).
#include "settings/LogoConversion.h"

#include <libheif/heif.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

using namespace LogoConversion;

namespace {

// Quality -1 leaves the choice to Qt's writer for the format. The write is checked with EXPECT,
// not ASSERT, so after a failure the test goes on with whatever bytes were written, and later
// checks may fail as a consequence.
QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// The blue block fills the left half and the top third only, so a flip or a half turn moves it to
// another corner, while a quarter turn swaps width and height. With `alpha` the rest is fully
// transparent, otherwise white. In a 300 by 200 picture the block covers x 0 to 149 and y 0 to 65.
QImage picture(int width, int height, bool alpha = false)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? QColor(0, 0, 0, 0) : QColor(Qt::white));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, width / 2, height / 3), QColor(30, 90, 200));
    return image;
}

// What a test needs to know about encoded bytes: the format detected from the content and the
// properties of the decoded picture.
struct Decoded
{
    QByteArray format;
    QSize size;
    bool hasAlpha = false;
};

// QImageReader does not apply an Exif orientation unless told to, so `size` is that of the pixels
// as stored. A logo reported as upright here has had its pixels turned, not just its tag kept.
// Bytes that cannot be decoded give a null image with size 0 by 0, which fails the size checks.
Decoded decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    return { format, image.size(), image.hasAlphaChannel() };
}

QByteArray pdf(QPageLayout::Orientation orientation)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // No margins, so the square filled below starts in the very corner of the page, where the
    // tests probe a pixel.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 2000, 2000), QColor(200, 30, 30));
    // Ending the painter finishes the document. Without it the closing part of the PDF would not
    // yet be in `bytes` when the return value is taken.
    painter.end();
    return bytes;
}

// A page of the given box and rotation written by hand; poppler rebuilds the missing table.
QByteArray handWrittenPDF(const char* extra)
{
    // `extra` lands inside the page dictionary, right after the MediaBox, so it has to be
    // dictionary entries such as "/Rotate 90". The page has no content stream, so it is blank,
    // which the transparency check relies on.
    return QByteArray("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                      "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                      "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595.28 841.89]")
        + extra + ">>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
}

// The checksum PNG requires, computed bit by bit: it starts with all bits set and is inverted at
// the end. For the four letters IEND it gives 0xAE426082.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : data) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise be
        // sign-extended and flip the upper 24 bits as well. In the loop below, `0u - (crc & 1)` is
        // all ones when the low bit is set and zero when not, so the polynomial is applied without
        // a branch.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// Most significant byte first, as PNG stores its numbers: 400 is 0x190 and becomes 00 00 01 90.
QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, 0);
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    // The checksum covers the type and the data, whereas the length in front counts the data
    // alone. An empty IEND therefore has length 0 but still a checksum over its four letters.
    const QByteArray chunk = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + chunk + bigEndian(crc32(chunk));
}

// A well-formed PNG whose header claims the given size, with a few bytes of picture data.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // The explicit lengths here and below keep the zero bytes; without them QByteArray would stop
    // at the first one. Since the checksums are right, a refusal cannot come from a damaged header
    // and must come from the claimed size or the picture data.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", QByteArray("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10)) + pngChunk("IEND", {});
}

// A JPEG with an Exif orientation (1 to 8) in front of the picture.
QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation)
{
    // A big-endian TIFF header whose last four bytes say that the directory starts at offset 8,
    // directly behind it. All numbers that follow must be big-endian too.
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                 // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // Orientation, SHORT, 1
    // The value field is four bytes wide and a SHORT sits at its left, so the two zero bytes added
    // afterwards are padding. Orientation 6 is stored as 00 06 00 00.
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xFF);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0');                       // no further directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two bytes but not the marker. The payload is 6 + 26 =
    // 32 bytes, so the length is 34, written as 00 22.
    const quint16 length = quint16(payload.size() + 2);
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    // The first two bytes of a JPEG are its start marker, which must stay in front. The Exif
    // segment goes between it and everything else.
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// Encodes through libheif directly. Returns nullopt when the installed libheif has no HEVC
// encoder, so that the caller can skip instead of fail.
std::optional<QByteArray> heic(const QImage& source, bool alpha)
{
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return std::nullopt;
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_image* image = nullptr;
    heif_image_create(source.width(), source.height(), heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, source.width(), source.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const QImage converted = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // Copied row by row because libheif chooses its own stride, which may be wider than the row.
    // For the 64 pixel wide pictures used here a row is 192 bytes as RGB and 256 as RGBA.
    for (int y = 0; y < source.height(); ++y)
        memcpy(plane + y * stride, converted.constScanLine(y), converted.bytesPerLine());
    heif_encoder_set_lossy_quality(encoder, 80);
    heif_context_encode_image(context, image, encoder, nullptr, nullptr);
    heif_encoder_release(encoder);
    heif_image_release(image);
    struct Writer
    {
        // libheif hands over the finished file through this callback, and `userdata` is the
        // QByteArray given to heif_context_write. The context must live until that call is done,
        // so it is freed last.
        static heif_error write(heif_context*, const void* data, size_t size, void* userdata)
        {
            static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
            return { heif_error_Ok, heif_suberror_Unspecified, "" };
        }
    };
    heif_writer writer { 1, &Writer::write };
    QByteArray bytes;
    heif_context_write(context, &writer, &bytes);
    heif_context_free(context);
    return bytes;
}

// Empty means the data was accepted, so a `contains` check also proves that there was a refusal.
// The tests look for fragments of the German messages; rewording a message can break them.
QString refusalOf(const QByteArray& data)
{
    const Result<QByteArray> converted = convertLogo(data);
    return converted.ok() ? QString() : converted.error().description();
}

} // namespace

TEST(LogoConversionTest, RecognisesPDFAndSVGOnlyNearTheStart)
{
    // After 1020 bytes the four characters of %PDF end exactly at byte 1024. One more space pushes
    // the F past it, and the file no longer counts as a PDF.
    QByteArray at1020(1020, ' ');
    EXPECT_TRUE(logoDataIsPDF(at1020 + "%PDF-1.7"));
    QByteArray at1021(1021, ' ');
    EXPECT_FALSE(logoDataIsPDF(at1021 + "%PDF-1.7"));
    EXPECT_TRUE(logoDataIsPDF("\xEF\xBB\xBF garbage %PDF-1.4"));
    // The tag is found in upper case too, and behind an XML declaration.
    EXPECT_TRUE(logoDataIsSVG("<?xml version=\"1.0\"?><SVG xmlns=\"http://www.w3.org/2000/svg\"/>"));
    EXPECT_FALSE(logoDataIsSVG(QByteArray(4096, ' ') + "<svg/>"));
}

TEST(LogoConversionTest, PDFLogosRasteriseTo1024PixelsOnTheLongerSide)
{
    // A4 of 595.28 by 841.89 points.
    const Decoded portrait = decode(*rasterizedLogoPNG(handWrittenPDF("")));
    EXPECT_EQ(portrait.format, "png");
    // The longer side becomes 1024 and the other follows: 595.28 / 841.89 * 1024 = 724.05, so 724.
    // A quarter turn by /Rotate swaps the two, a half turn does not.
    EXPECT_EQ(portrait.size, QSize(724, 1024));
    EXPECT_EQ(decode(*rasterizedLogoPNG(handWrittenPDF("/Rotate 90"))).size, QSize(1024, 724));
    EXPECT_EQ(decode(*rasterizedLogoPNG(handWrittenPDF("/Rotate 270"))).size, QSize(1024, 724));
    EXPECT_EQ(decode(*rasterizedLogoPNG(handWrittenPDF("/Rotate 180"))).size, QSize(724, 1024));
    // The ground of the page stays transparent; what is drawn is drawn. (A written A4 page is
    // 595 by 842 points.)
    const QImage blank = QImage::fromData(*rasterizedLogoPNG(handWrittenPDF("")));
    EXPECT_EQ(qAlpha(blank.pixel(10, 10)), 0);
    const QImage drawn = QImage::fromData(*rasterizedLogoPNG(pdf(QPageLayout::Landscape)));
    // 595 / 842 * 1024 = 723.6, and 723 is expected: the fraction is dropped, not rounded. This
    // differs from the 724 above because the page sizes differ slightly.
    EXPECT_EQ(drawn.size(), QSize(1024, 723));
    // QPdfWriter draws at 1200 dots per inch by default, so the 2000 unit square is 120 points
    // wide, about 146 pixels here. Pixel (5, 5) lies well inside it.
    EXPECT_EQ(drawn.pixelColor(5, 5).red(), 200);
    EXPECT_EQ(drawn.pixelColor(5, 5).alpha(), 255);
}

TEST(LogoConversionTest, DamagedPDFIsRefusedWithAReason)
{
    EXPECT_TRUE(refusalOf("%PDF-1.4\nnothing else").contains(QStringLiteral("PDF")));
    // The start of a real PDF: the mark is there, but the file breaks off long before its end.
    EXPECT_FALSE(refusalOf(pdf(QPageLayout::Portrait).left(200)).isEmpty());
    EXPECT_EQ(rasterizedFirstPDFPage("%PDF-1.4 \x01\x02"), std::nullopt);
}

// A PDF page is drawn in a helper process: what it costs is held to the helper's limits, and the
// refusal names the limit the page went beyond.
TEST(LogoConversionTest, APDFPageBeyondTheHelpersLimitsIsRefusedNamingTheLimit)
{
    const QByteArray page = pdf(QPageLayout::Portrait);
    // The control: the page is accepted under the normal limits, so the refusals below are due to
    // what is changed.
    ASSERT_TRUE(firstPDFPage(page).ok());

    // Eighteen megabytes the helper must hold to open the file, under a limit of sixteen.
    QByteArray large = page;
    // The filler goes in behind the objects and their table, so the recorded offsets still hold,
    // and line feeds are mere white space to a PDF reader. The file grows but stays valid, which
    // the next check confirms.
    large.insert(large.lastIndexOf("startxref"), QByteArray(18 << 20, '\n'));
    ASSERT_TRUE(firstPDFPage(large).ok());
    // Only the memory limit is lowered, to 16 MiB; the time limit keeps its normal value, so the
    // refusal has to name memory.
    const Result<QImage> starved = firstPDFPage(large, PDFHelperLimits { 16LL << 20, pdfHelperMilliseconds });
    ASSERT_FALSE(starved.ok());
    EXPECT_TRUE(starved.error().description().contains(QStringLiteral("mehr Speicher"))) << qPrintable(starved.error().description());

    // Six million drawing operators: the drawing stops at its deadline.
    QFile flood(QStringLiteral(HOSTILE_FILES_DIR "/letterhead-operator-flood.pdf"));
    ASSERT_TRUE(flood.open(QIODevice::ReadOnly));
    const QByteArray slow = flood.readAll();
    const QString refused = refusalOf(slow);
    EXPECT_TRUE(refused.contains(QStringLiteral("nicht in angemessener Zeit"))) << qPrintable(refused);
    // Drawing a stored logo must give up on the same file as the import does, here with no image
    // instead of a message.
    EXPECT_EQ(logoImage(slow), std::nullopt);
}

TEST(LogoConversionTest, SVGLogosDrawAtTheirProportions)
{
    // References within the file, `url(#g)` and `#r`, have to be accepted. The drawing is scaled
    // by 1024 / 200 = 5.12, so the gradient rectangle starts at x 512 and the small square ends at
    // 256.
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                           "width=\"200\" height=\"100\"><defs><linearGradient id=\"g\"><stop offset=\"0\" "
                           "stop-color=\"red\"/></linearGradient><rect id=\"r\" width=\"50\" height=\"50\"/></defs>"
                           "<rect x=\"100\" width=\"100\" height=\"100\" fill=\"url(#g)\"/>"
                           "<use xlink:href=\"#r\"/></svg>";
    const Result<QByteArray> png = convertLogo(svg);
    ASSERT_TRUE(png.ok()) << qPrintable(png.error().description());
    const QImage image = QImage::fromData(*png);
    EXPECT_EQ(image.size(), QSize(1024, 512));
    // This point lies in the rectangle that gets its colour from the gradient, so it is opaque
    // only if the inner reference was resolved. The point (400, 400) lies outside both shapes and
    // stays transparent.
    EXPECT_EQ(qAlpha(image.pixel(1000, 500)), 255);
    EXPECT_EQ(qAlpha(image.pixel(400, 400)), 0);
}

TEST(LogoConversionTest, SVGThatRefersToOtherFilesIsRefusedBeforeDrawing)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("geheim.png"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The picture really exists and is readable, so the refusals below cannot be put down to a
    // missing file.
    file.write(encode(picture(20, 20), "png"));
    file.close();
    // Four ways to refer outside: a plain path, a file URL through xlink, a `url()` in a style
    // attribute and an `@import` in a style sheet. A change to the check has to keep recognising
    // them all.
    const QByteArray references[] = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><image href=\"" + secret.toUtf8()
            + "\" width=\"10\" height=\"10\"/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10\" "
        "height=\"10\"><image xlink:href=\"file://"
            + secret.toUtf8() + "\" width=\"10\" height=\"10\"/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" "
        "style=\"fill: url(https://example.org/p.svg#x)\"/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><style>@import "
        "url(https://example.org/a.css);</style></svg>",
    };
    for (const QByteArray& svg : references)
        EXPECT_TRUE(refusalOf(svg).contains(QStringLiteral("verweist"))) << svg.constData();
    // An image carried inside the file is its own.
    const QByteArray embedded = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><image "
                                "href=\"data:image/png;base64,"
        + encode(picture(4, 4), "png").toBase64() + "\" width=\"10\" height=\"10\"/></svg>";
    EXPECT_TRUE(convertLogo(embedded).ok());
}

TEST(LogoConversionTest, DamagedOrExplodingSVGIsRefused)
{
    // First a file that ends in the middle of a tag, then a complete one with no area to draw.
    EXPECT_FALSE(refusalOf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"><rect").isEmpty());
    EXPECT_FALSE(refusalOf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"></svg>").isEmpty());
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"hahahahahahahahahaha\">";
    char previous = 'a';
    // Ten levels, b to k, and each entity holds ten references to the one before it. Expanding
    // `&k;` would give 10 to the power of 10 copies of `a` from a file of less than a kilobyte.
    for (char name = 'b'; name <= 'k'; ++name) {
        laughs += QByteArray("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += QByteArray("&") + previous + ";";
        laughs += "\">";
        previous = name;
    }
    laughs += "]><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>&k;</text></svg>";
    EXPECT_FALSE(refusalOf(laughs).isEmpty());
    // Any entity of its own is refused before one is expanded; so is one the file only names.
    const QByteArray entity = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY e \"x\">]><svg "
                              "xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>&e;</text></svg>";
    // The harmless one-letter entity must get the same message as the exploding one. This pins the
    // refusal to the declaration itself, not to the size after expansion.
    for (const QByteArray& svg : { laughs, entity }) {
        EXPECT_EQ(refusalOf(svg),
            u"Die SVG-Datei vereinbart eigene Entitäten und kann deshalb nicht als Logo verwendet werden."_qs);
    }
    // Here the file declares no entity itself but names an outside document type, so it is refused
    // for the reference and not for an entity of its own.
    const QByteArray named = "<?xml version=\"1.0\"?><!DOCTYPE svg SYSTEM \"https://example.org/svg.dtd\"><svg "
                             "xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>&fremd;</text></svg>";
    EXPECT_TRUE(refusalOf(named).contains(QStringLiteral("verweist"))) << qPrintable(refusalOf(named));
}

TEST(LogoConversionTest, SmallUprightPNGAndJPEGAreKeptByteForByte)
{
    // 1500 pixels is the largest side that is kept; the next test shows that 1501 is already
    // scaled down.
    const QByteArray png = encode(picture(1500, 900), "png");
    EXPECT_EQ(*normalizedLogoData(png), png);
    const QByteArray jpeg = encode(picture(800, 600), "jpeg", 80);
    EXPECT_EQ(*normalizedLogoData(jpeg), jpeg);
}

TEST(LogoConversionTest, LargeOrUnusualRasterLogosAreReencoded)
{
    const Decoded widePNG = decode(*normalizedLogoData(encode(picture(1501, 900), "png")));
    EXPECT_EQ(widePNG.format, "png");
    EXPECT_EQ(widePNG.size.width(), 1500);
    // 900 * 1500 / 1501 is 899.4; the tolerance leaves the rounding open.
    EXPECT_NEAR(widePNG.size.height(), 899, 1);

    const Decoded photo = decode(*normalizedLogoData(encode(picture(4000, 3000), "jpeg", 85)));
    EXPECT_EQ(photo.format, "jpeg");
    // Scaled by 1500 / 4000 = 0.375, so 3000 becomes 1125. The format stays JPEG.
    EXPECT_EQ(photo.size, QSize(1500, 1125));

    // Orientation 6: the stored picture is turned a quarter clockwise.
    const QByteArray turned = withOrientation(encode(picture(300, 200), "jpeg", 90), 6);
    const Decoded upright = decode(*normalizedLogoData(turned));
    EXPECT_EQ(upright.format, "jpeg");
    EXPECT_EQ(upright.size, QSize(200, 300));

    // The size is no reason to convert this one, the format is: a BMP comes out as PNG with its
    // size unchanged.
    const std::optional<QByteArray> bitmap = normalizedLogoData(encode(picture(40, 30), "bmp"));
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(decode(*bitmap).format, "png");
    EXPECT_EQ(decode(*bitmap).size, QSize(40, 30));
    const Decoded transparent = decode(*normalizedLogoData(encode(picture(2000, 1000, true), "png")));
    EXPECT_EQ(transparent.size, QSize(1500, 750));
    EXPECT_TRUE(transparent.hasAlpha);
}

TEST(LogoConversionTest, EveryExifOrientationComesOutUpright)
{
    // The picture as it should look: blue in the top-left corner on white.
    const QImage upright = picture(300, 200);
    const QImage quarter = upright.transformed(QTransform().rotate(90));
    const QImage threeQuarters = upright.transformed(QTransform().rotate(270));
    // What a camera stores for each orientation, so that applying the orientation shows `upright`.
    const QList<std::pair<quint16, QImage>> stored = {
        { 1, upright },
        { 2, upright.mirrored(true, false) },
        { 3, upright.mirrored(true, true) },
        { 4, upright.mirrored(false, true) },
        { 5, quarter.mirrored(true, false) },
        { 6, threeQuarters },
        { 7, quarter.mirrored(false, true) },
        { 8, quarter },
    };
    for (const auto& [orientation, image] : stored) {
        SCOPED_TRACE(orientation);
        const std::optional<QByteArray> normalized = normalizedLogoData(withOrientation(encode(image, "jpeg", 95), orientation));
        ASSERT_TRUE(normalized.has_value());
        const QImage result = QImage::fromData(*normalized);
        // Asserted before the pixels are read, because a result left at 200 by 300 would put x 280
        // outside the picture.
        ASSERT_EQ(result.size(), QSize(300, 200));
        // Blue has a red value of 30 and white one of 255. The limits of 80 and 200 leave room for
        // the losses of one or two JPEG encodings.
        EXPECT_LT(qRed(result.pixel(20, 20)), 80) << "blue stays top left";
        EXPECT_GT(qRed(result.pixel(280, 180)), 200) << "white stays bottom right";
        EXPECT_GT(qRed(result.pixel(280, 20)), 200);
    }
}

TEST(LogoConversionTest, HEICIsNeverKept)
{
    const std::optional<QByteArray> opaque = heic(picture(64, 48), false);
    // Empty bytes count as a missing encoder too, so the test is skipped on such systems.
    if (!opaque || opaque->isEmpty())
        GTEST_SKIP() << "libheif has no HEVC encoder here";
    const Decoded fromOpaque = decode(*normalizedLogoData(*opaque));
    // An opaque HEIC becomes a JPEG; one with an alpha channel has to become a PNG, since JPEG
    // cannot store transparency.
    EXPECT_EQ(fromOpaque.format, "jpeg");
    EXPECT_EQ(fromOpaque.size, QSize(64, 48));
    const std::optional<QByteArray> withAlpha = heic(picture(64, 48, true), true);
    ASSERT_TRUE(withAlpha.has_value());
    EXPECT_EQ(decode(*normalizedLogoData(*withAlpha)).format, "png");
    // Cut short, it is damaged.
    EXPECT_FALSE(refusalOf(opaque->left(opaque->size() / 2)).isEmpty());
}

TEST(LogoConversionTest, HostileRasterFilesAreRefusedBeforeDecoding)
{
    // The files are tiny and only their headers claim 10 billion and 400 million pixels. The
    // message has to name the size, not damage, which shows that the header decided.
    EXPECT_TRUE(refusalOf(pngClaiming(100000, 100000)).contains(QStringLiteral("zu groß")));
    EXPECT_TRUE(refusalOf(pngClaiming(20000, 20000)).contains(QStringLiteral("zu groß")));
    // Plausible header, no picture behind it.
    EXPECT_FALSE(refusalOf(pngClaiming(400, 300)).isEmpty());
    const QByteArray png = encode(picture(600, 400), "png");
    EXPECT_TRUE(refusalOf(png.left(png.size() / 2)).contains(QStringLiteral("beschädigt")));
    const QByteArray jpeg = encode(picture(600, 400), "jpeg", 90);
    // Only the tail is missing, so the header and most of the picture still decode. JPEG decoders
    // commonly fill in the rest and merely warn, so this pins that such a file counts as damaged.
    EXPECT_TRUE(refusalOf(jpeg.left(jpeg.size() - 200)).contains(QStringLiteral("beschädigt")));
    EXPECT_TRUE(refusalOf("not an image at all").contains(QStringLiteral("kein lesbares Bild")));
    EXPECT_FALSE(refusalOf(QByteArray()).isEmpty());
    // One byte over the limit. The message names the limit as 20 MiB, so changing
    // `maximumFileBytes` means changing the text and this check with it.
    EXPECT_TRUE(refusalOf(QByteArray(maximumFileBytes + 1, 'x')).contains(QStringLiteral("20 MiB")));
    // A compressed SVG is not read as a picture: it could unpack to any size.
    QByteArray gzip("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    gzip += QByteArray(300, '\0');
    EXPECT_FALSE(refusalOf(gzip).isEmpty());
}

TEST(LogoConversionTest, FilesAreReadOnlyUpToTheLimit)
{
    QTemporaryDir dir;
    // A missing file has to come back as an error result.
    EXPECT_FALSE(importLogoFile(dir.filePath(QStringLiteral("fehlt.png"))).ok());
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray png = encode(picture(100, 50), "png");
    file.write(png);
    // Closed first so that the bytes are on disk before the import opens the same path.
    file.close();
    // A small PNG passes through the import from disk unchanged, as it does when converted from
    // memory.
    EXPECT_EQ(*importLogoFile(path), png);
}

TEST(LogoConversionTest, StoredLogosAreDrawnWithinTheImportsLimits)
{
    // A logo stored before the import converted files is drawn at its own size and upright.
    const std::optional<QImage> wide = logoImage(encode(picture(2000, 1000, true), "png"));
    ASSERT_TRUE(wide.has_value());
    // Not scaled to the 1500 pixels of the import: drawing leaves the size of a raster logo alone.
    // PDF logos still come out at 1024 on the longer side.
    EXPECT_EQ(wide->size(), QSize(2000, 1000));
    EXPECT_TRUE(wide->hasAlphaChannel());
    const std::optional<QImage> turned = logoImage(withOrientation(encode(picture(300, 200), "jpeg", 90), 6));
    ASSERT_TRUE(turned.has_value());
    EXPECT_EQ(turned->size(), QSize(200, 300));
    const std::optional<QImage> page = logoImage(handWrittenPDF("/Rotate 90"));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->size(), QSize(1024, 724));

    // What the import refuses is not drawn either: the file is never decoded.
    QTemporaryDir dir;
    // The file referred to is never created here; the reference alone has to be enough for the
    // refusal.
    const QByteArray outside = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><image href=\""
        + dir.filePath(QStringLiteral("geheim.png")).toUtf8() + "\" width=\"10\" height=\"10\"/></svg>";
    const QByteArray jpeg = encode(picture(600, 400), "jpeg", 90);
    QByteArray gzip("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    gzip += QByteArray(300, '\0');
    // Samples of the kinds the import tests refuse: claimed size, truncation, outside reference,
    // compression, damaged PDF, too many bytes and no bytes. A new reason for refusal in the
    // import belongs in this list as well.
    const QByteArray refused[] = { pngClaiming(100000, 100000), pngClaiming(20000, 20000), jpeg.left(jpeg.size() - 200),
        outside, gzip, "%PDF-1.4 \x01\x02", QByteArray(maximumFileBytes + 1, 'x'), QByteArray() };
    // On failure only the first 40 bytes are printed, as hex, because the samples are binary and
    // one is over 20 MiB.
    for (const QByteArray& data : refused)
        EXPECT_FALSE(logoImage(data).has_value()) << data.left(40).toHex().constData();
}
