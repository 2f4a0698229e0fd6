// Attachment kinds on the shared file-type table: the stored-size limit, spreadsheets and CSV by their
// signatures, names and extensions, transparent pictures on white, and every EXIF orientation turned
// upright as `-auto-orient` turns it.
#include "invoices/attachments/InvoiceAttachmentLoader.h"

#include "receipts/FileTypes.h"
#include "store/LocalizedStrings.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

namespace AttachmentKinds {

using LoadError = InvoiceAttachmentLoadFailure::Error;

// Encodes into memory, so the tests need no files. A quality of -1 leaves the choice to Qt's
// default for the format.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// Without a declared type the loader has only the bytes and the file name to go by, which is what
// most cases here are about.
InvoiceAttachmentLoader::Loaded make(
    const QByteArray& data, const QString& name, const std::optional<QString>& declared = std::nullopt)
{
    return InvoiceAttachmentLoader::make(data, name, declared, Date::now());
}

// Red, green, blue and yellow quadrants (top left, top right, bottom left, bottom right).
QImage quadrants(int width, int height)
{
    // A new QImage has undefined pixels, so the four rectangles must cover all of it. The right
    // and bottom parts therefore take the remainder: a width of 5 splits into 2 and 3.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

// Builds an EXIF block that holds nothing but the orientation and puts it directly behind the
// two-byte start marker of the JPEG. The picture data itself is not turned, so only a reader that
// follows the tag shows it differently.
QByteArray jpegWithOrientation(const QImage& image, quint16 orientation)
{
    const QByteArray jpeg = encoded(image, "JPEG", 95);
    // The lengths are given explicitly because the literals contain zero bytes, at which a plain C
    // string would end.
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);
    // High byte first, matching the byte order that the block declares with "MM".
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray(6, '\0');
    const QByteArray segment = QByteArray("Exif\0\0", 6) + tiff;
    // The length field of a JPEG segment counts its own two bytes but not the marker: 6 + 26 bytes
    // of content give 34.
    const int length = int(segment.size()) + 2;
    QByteArray app1("\xff\xe1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    return jpeg.left(2) + app1 + segment + jpeg.mid(2);
}

// What the EXIF orientation asks for, as ImageMagick's -auto-orient does it: 2 mirrors left to right,
// 3 turns 180°, 4 mirrors top to bottom, 5 transposes, 6 turns 90° clockwise, 7 transverses, 8 turns
// 90° counter-clockwise.
QImage autoOriented(const QImage& image, int orientation)
{
    const QTransform clockwise = QTransform().rotate(90);
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5:
        // Turning clockwise and then mirroring left to right moves the pixel at (x, y) to (y, x),
        // which is the transposition. Mirroring top to bottom instead, as for 7, reflects across
        // the other diagonal. The order matters: mirroring first would exchange the two results.
        return image.transformed(clockwise).mirrored(true, false);
    case 6:
        return image.transformed(clockwise);
    case 7:
        return image.transformed(clockwise).mirrored(false, true);
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

QImage storedPicture(const QByteArray& data)
{
    QBuffer buffer;
    // The data has to be set before the buffer is opened, as QBuffer ignores setData() while open.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Stored upright: read without applying any orientation tag.
    reader.setAutoTransform(false);
    return reader.read();
}

// Only the start of a ZIP container: the signature and 26 filler bytes, which puts the content at
// offset 30, where the first entry's name begins in a real archive. It cannot be unpacked, so the
// cases that load with it are recognised by their leading bytes alone.
QByteArray zipWith(const QByteArray& content)
{
    return QByteArray("PK\x03\x04", 4) + QByteArray(26, '\x01') + content;
}


TEST(InvoiceAttachmentKinds, StoredSizeLimit)
{
    // The limit is inclusive: 6,000,000 bytes are taken, and one more is refused as too large. A
    // CSV serves here because its bytes are stored unchanged, so the stored size equals the input
    // size.
    const QByteArray exact(InvoiceAttachmentLoader::storedSizeLimit, 'a');
    ASSERT_EQ(exact.size(), 6'000'000);
    const InvoiceAttachmentLoader::Loaded taken = make(exact, QStringLiteral("Zeiten.csv"));
    ASSERT_TRUE(taken.ok());
    EXPECT_EQ(taken.value().byteSize, 6'000'000);
    const InvoiceAttachmentLoader::Loaded refused = make(exact + 'a', QStringLiteral("Zeiten.csv"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), LoadError::tooLarge);
    EXPECT_EQ(InvoiceAttachmentLoadFailure::message(LoadError::tooLarge),
        LocalizedStrings::format(QStringLiteral("attachment.error.tooLarge %lld"), { 6 }));
}

TEST(InvoiceAttachmentKinds, SpreadsheetsAndCSVByTheirSignatures)
{
    const QByteArray odsMime("mimetypeapplication/vnd.oasis.opendocument.spreadsheet");
    struct Case
    {
        const char* name;
        QByteArray data;
        QString fileName;
        std::optional<QString> mimeCode;
    };
    // Container and content must both fit the name. The MIME text of an ods counts near the start,
    // but not behind 5000 filler bytes. A zero byte at offset 5 rules out a CSV, while one at
    // offset 4096, behind that many text bytes, does not. XML is refused even when it is named
    // .csv, and a word processing file is refused although it is a ZIP container like xlsx.
    const std::vector<Case> cases {
        { "ods with its MIME text", zipWith(odsMime), QStringLiteral("Liste.ods"),
            QStringLiteral("application/vnd.oasis.opendocument.spreadsheet") },
        { "ods whose MIME text comes too late", zipWith(QByteArray(5000, 'x') + odsMime), QStringLiteral("Liste.ods"),
            std::nullopt },
        { "ods without container", odsMime, QStringLiteral("Liste.ods"), std::nullopt },
        { "xlsx", zipWith("[Content_Types].xml"), QStringLiteral("Mappe.xlsx"),
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet") },
        { "xlsx without container", QByteArray("Mappe"), QStringLiteral("Mappe.xlsx"), std::nullopt },
        { "CSV", QByteArray("Datum;Stunden\n"), QStringLiteral("Zeiten.csv"), QStringLiteral("text/csv") },
        { "CSV with a zero byte early", QByteArray("Datum\0Stunden", 13), QStringLiteral("Zeiten.csv"), std::nullopt },
        { "CSV with a zero byte further on", QByteArray(4096, 'a') + QByteArray(1, '\0'), QStringLiteral("Zeiten.csv"),
            QStringLiteral("text/csv") },
        { "XML", QByteArray("<?xml version=\"1.0\"?><Invoice/>"), QStringLiteral("Rechnung.xml"), std::nullopt },
        { "CSV-named XML", QByteArray("<?xml version=\"1.0\"?><a/>"), QStringLiteral("a.csv"), std::nullopt },
        { "word processing", zipWith("word/document.xml"), QStringLiteral("Brief.docx"), std::nullopt },
    };
    for (const Case& c : cases) {
        const InvoiceAttachmentLoader::Loaded loaded = make(c.data, c.fileName);
        if (c.mimeCode) {
            ASSERT_TRUE(loaded.ok()) << c.name;
            EXPECT_EQ(loaded.value().mimeCode, *c.mimeCode) << c.name;
            // Accepted tables are stored byte for byte.
            EXPECT_EQ(loaded.value().data, c.data) << c.name;
        } else {
            ASSERT_FALSE(loaded.ok()) << c.name;
            EXPECT_EQ(loaded.error(), LoadError::notAllowed) << c.name;
        }
    }
}

TEST(InvoiceAttachmentKinds, NamesAndStoredExtensions)
{
    // One empty page with a correct cross-reference table.
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (const QByteArray& object : { QByteArray("<< /Type /Catalog /Pages 2 0 R >>"),
             QByteArray("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
             QByteArray("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>") }) {
        // The offset is taken before the object is appended, so it points at the object's first
        // byte. The list's new size then serves as the object number, from 1 to 3. The header line
        // has 9 bytes, so the first offset is 9.
        offsets.append(int(pdf.size()));
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + object + "\nendobj\n";
    }
    // Taken before the table is appended, since startxref has to point at the word "xref".
    const int xref = int(pdf.size());
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes: ten digits padded with zeros, then ten more characters
    // including the space before the line break. The offset 9 is written as 0000000009.
    for (const int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    const InvoiceAttachmentLoader::Loaded timesheet = make(pdf, QStringLiteral("Stundenzettel März.pdf"));
    ASSERT_TRUE(timesheet.ok());
    EXPECT_EQ(timesheet.value().name, QStringLiteral("Stundenzettel März"));
    EXPECT_EQ(timesheet.value().fileName, QStringLiteral("Stundenzettel März.pdf"));

    const QByteArray png = encoded(quadrants(40, 30), "PNG");
    // The name says JPEG but the bytes are PNG. The bytes decide, and the stored extension is
    // corrected to match them.
    const InvoiceAttachmentLoader::Loaded picture = make(png, QStringLiteral("bild.jpeg"));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.value().data, png) << "a small upright PNG is kept as it is";
    EXPECT_EQ(picture.value().fileName, QStringLiteral("bild.png"));

    for (const char* format : { "BMP", "GIF" }) {
        // Qt reads GIF but does not write it, so this picture is given as finished bytes while the
        // BMP is encoded on the spot.
        const QByteArray other = QByteArray(format) == "GIF"
            ? QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b")
            : encoded(quadrants(40, 30), format);
        // The extension goes in as upper case "BMP" or "GIF" and is replaced as a whole, since the
        // picture is stored as a JPEG.
        const InvoiceAttachmentLoader::Loaded converted = make(other, QStringLiteral("foto.") + QString::fromLatin1(format));
        ASSERT_TRUE(converted.ok()) << format;
        EXPECT_EQ(converted.value().mimeCode, QStringLiteral("image/jpeg")) << format;
        EXPECT_EQ(converted.value().fileName, QStringLiteral("foto.jpg")) << format;
    }
    // An icon has no signature; declared as a type outside the table it is no concrete image type.
    EXPECT_FALSE(make(encoded(quadrants(16, 16), "ICO"), QStringLiteral("symbol.ico")).ok());
}

TEST(InvoiceAttachmentKinds, TransparentPicturesAreRedrawnOnWhite)
{
    // Larger than the stored size on purpose, so that scaling and the white background are tested
    // together: 2400 × 1200 comes out as 2000 × 1000.
    QImage transparent(2400, 1200, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the drawing is finished before the image
    // is encoded.
    QPainter(&transparent).fillRect(0, 0, 600, 300, Qt::blue);
    const InvoiceAttachmentLoader::Loaded loaded = make(encoded(transparent, "PNG"), QStringLiteral("logo.png"));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value().mimeCode, QStringLiteral("image/jpeg"));
    EXPECT_EQ(loaded.value().fileName, QStringLiteral("logo.jpg"));
    const QImage stored = storedPicture(loaded.value().data);
    ASSERT_EQ(stored.size(), QSize(2000, 1000));
    // This point lies far outside the blue area, which shrinks from 600 × 300 to 500 × 250.
    // Qt::transparent is black with zero alpha, so dropping the alpha without a white ground would
    // show black here. The bounds leave room for JPEG losses.
    const QColor background = stored.pixelColor(1500, 800);
    EXPECT_GT(background.red(), 245);
    EXPECT_GT(background.green(), 245);
    EXPECT_GT(background.blue(), 245);
    EXPECT_GT(stored.pixelColor(100, 100).blue(), 200);
    EXPECT_LT(stored.pixelColor(100, 100).red(), 60);
}

TEST(InvoiceAttachmentKinds, EveryExifOrientationComesOutAsAutoOrientTurnsIt)
{
    const QImage source = quadrants(160, 80);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const InvoiceAttachmentLoader::Loaded loaded
            = make(jpegWithOrientation(source, quint16(orientation)), QStringLiteral("foto.jpg"));
        ASSERT_TRUE(loaded.ok());
        if (orientation == 1) {
            // The same input gives the same bytes again, so this shows that an upright picture is
            // not encoded a second time.
            EXPECT_EQ(loaded.value().data, jpegWithOrientation(source, 1)) << "an upright small JPEG is kept";
        }
        const QImage ours = storedPicture(loaded.value().data);
        const QImage expected = autoOriented(source, orientation);
        // Orientations 5 to 8 turn 160 × 80 into 80 × 160. Checking the size first also keeps the
        // points below inside both pictures.
        ASSERT_EQ(ours.size(), expected.size());
        // One point in each quadrant, 8 pixels in from the corner and well away from the borders
        // between colours, where JPEG blurs them.
        for (const QPoint p : { QPoint(8, 8), QPoint(ours.width() - 9, 8), QPoint(8, ours.height() - 9),
                 QPoint(ours.width() - 9, ours.height() - 9) }) {
            const QColor a = ours.pixelColor(p);
            const QColor b = expected.pixelColor(p);
            // The summed difference allows for JPEG losses. Two different quadrant colours are at
            // least 255 apart, as red and yellow are, so a wrong turn cannot stay under 90.
            EXPECT_LT(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 90)
                << p.x() << "," << p.y();
        }
    }
}

} // namespace AttachmentKinds
