// Files turned into invoice attachments: kinds, limits, images kept or redrawn, digests, and files
// built to hurt the decoder. Where sha256sum, ImageMagick, qpdf and file are installed, their
// answers are the reference; without them those comparisons are skipped.
#include "TestSupport.h"

#include "format/ByteCountText.h"
#include "invoices/attachments/InvoiceAttachmentLoader.h"
#include "store/LocalizedStrings.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using LoadError = InvoiceAttachmentLoadFailure::Error;

// A quality of -1 leaves the choice to the image writer's own default. A failed save shows up as
// empty or partial bytes, not as an error here, so the expectation of the calling test is what
// notices it.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    // Declared before the buffer, which writes into it through the pointer and so must go first.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QImage pattern(int width, int height)
{
    // Red with a blue block in the top-left corner: every orientation tells apart.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 4, height / 4, Qt::blue);
    return image;
}

// Bytes that do not decode give a null image of size 0 × 0. A check for an exact size then fails,
// while a check for an upper bound still passes.
QImage decoded(const QByteArray& bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image;
}

// Looks along the PATH of the test process; an empty result means the tool was not found there.
bool hasTool(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Runs a tool to its end and gives back its standard output; error output stays apart. A tool that
// does not start gives empty bytes, so the comparison in the calling test fails instead of this
// helper.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // One minute at most; after that, whatever has been written so far is returned.
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// Other programs are called "convert" too, Windows has one for file systems, so the version text
// decides. The name is looked up first so that a missing program is not started.
bool isImageMagick()
{
    return hasTool(QStringLiteral("convert")) && run(QStringLiteral("convert"), { QStringLiteral("-version") }).contains("ImageMagick");
}

QByteArray minimalPDF()
{
    // One empty A4 page with a correct cross-reference table.
    QByteArray body = "%PDF-1.4\n";
    // Byte position of each object, needed for the table at the end.
    QList<int> offsets;
    const QList<QByteArray> objects { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>" };
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at the object's number. The header is
        // 9 bytes, so object 1 starts at 9; it takes 49 bytes, so object 2 starts at 58.
        offsets.append(int(body.size()));
        body += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = int(body.size());
    // Four entries: the free entry 0 and the three objects. A further object changes this count
    // and /Size in the trailer. Each entry is exactly 20 bytes, 10 digits, 5 digits, a letter, two
    // spaces between them and a space with the newline, because readers compute an entry's place
    // from its number.
    body += "xref\n0 4\n0000000000 65535 f \n";
    for (int offset : offsets)
        body += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref names the position of the word "xref", which is why it was measured before the
    // table was added.
    body += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return body;
}

// A PNG whose header claims the given size, with one tiny compressed row behind it.
QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    // A real 1 × 1 picture supplies the signature and the remaining chunks, so that the claimed
    // size is the one thing that does not fit.
    QImage small(1, 1, QImage::Format_RGB32);
    small.fill(Qt::white);
    QByteArray png = encoded(small, "PNG");
    // IHDR data starts after the 8-byte signature, 4-byte length and 4-byte type.
    qToBigEndian(width, png.data() + 16);
    // Height follows the 4 bytes of the width, in the same byte order.
    qToBigEndian(height, png.data() + 20);
    // The chunk's CRC covers type and data.
    const QByteArray chunk = png.mid(12, 17);
    // The CRC-32 that PNG uses: start with all ones, work through each byte from its lowest bit,
    // invert at the end. With the old CRC left in place a decoder could reject the header as
    // damaged and the claimed size would not be tested.
    quint32 crc = 0xffffffffu;
    for (const char byte : chunk) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    // The 17 bytes checked, 4 of type and 13 of data, start at 12, so the CRC stands at 12 + 17 =
    // 29.
    qToBigEndian(crc ^ 0xffffffffu, png.data() + 29);
    return png;
}

// An existing file of the same name is overwritten. The file is closed when the function returns,
// so its bytes are on hand for whoever opens the returned path next.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

// Runs a table through make() without a file on disk. Accepted PDF and CSV data must come back
// byte for byte, and refused data must carry the right reason: a kind that is not taken is
// notAllowed, while a known kind with broken or empty content is unreadable.
TEST(InvoiceAttachmentLoaderTest, KindsComeFromLeadingBytesThenTypeThenName)
{
    struct Case
    {
        QByteArray data;
        QString fileName;
        std::optional<QString> result; // MIME code, or none for an error
        // Set exactly when result is not: the loop reads it without a check in the failing branch.
        std::optional<LoadError> error;
    };
    // The cut PDF keeps 60 bytes: the header, all of object 1 up to byte 58, and the first two
    // bytes of object 2, so it has no page, table or trailer. The broken PNG has the right 8-byte
    // signature but no chunk behind it; its length of 17 takes in the literal's closing zero byte.
    const QList<Case> cases {
        { minimalPDF(), QStringLiteral("Stundenzettel.pdf"), QStringLiteral("application/pdf"), std::nullopt },
        // The bytes win over a misleading name.
        { minimalPDF(), QStringLiteral("Stundenzettel.csv"), QStringLiteral("application/pdf"), std::nullopt },
        { QByteArray("Datum;Stunden\n2024-03-01;8\n"), QStringLiteral("Zeiten.csv"), QStringLiteral("text/csv"), std::nullopt },
        { QByteArray("Notiz"), QStringLiteral("notiz.txt"), std::nullopt, LoadError::notAllowed },
        { QByteArray(), QStringLiteral("leer.pdf"), std::nullopt, LoadError::unreadable },
        { minimalPDF().left(60), QStringLiteral("abgeschnitten.pdf"), std::nullopt, LoadError::unreadable },
        { QByteArray("\x89PNG\r\n\x1a\n garbage", 17), QStringLiteral("kaputt.png"), std::nullopt, LoadError::unreadable },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        const InvoiceAttachmentLoader::Loaded loaded = InvoiceAttachmentLoader::make(c.data, c.fileName, std::nullopt, Date::now());
        if (c.result) {
            ASSERT_TRUE(loaded.ok());
            EXPECT_EQ(loaded.value().mimeCode, *c.result);
            EXPECT_EQ(loaded.value().data, c.data);
        } else {
            ASSERT_FALSE(loaded.ok());
            EXPECT_EQ(loaded.error(), *c.error);
        }
    }
}

// The extension leaves the name, and the file name gets the one that belongs to the stored kind:
// ".PDF" becomes ".pdf", and ".png" becomes ".jpg" once the picture has been redrawn. The colon
// turns into a hyphen in both names.
TEST(InvoiceAttachmentLoaderTest, NamesDropTheExtensionAndTakeTheStoredKinds)
{
    const InvoiceAttachmentLoader::Loaded loaded
        = InvoiceAttachmentLoader::make(minimalPDF(), QStringLiteral("Abnahme: Protokoll.PDF"), std::nullopt, Date::now());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value().name, QStringLiteral("Abnahme- Protokoll"));
    EXPECT_EQ(loaded.value().fileName, QStringLiteral("Abnahme- Protokoll.pdf"));
    EXPECT_EQ(loaded.value().byteSize, minimalPDF().size());
    // A large PNG comes back as JPEG under the same name with the new extension.
    const InvoiceAttachmentLoader::Loaded photo
        = InvoiceAttachmentLoader::make(encoded(pattern(2400, 1200), "PNG"), QStringLiteral("Baustelle.png"), std::nullopt, Date::now());
    // At 2400 pixels the width is over the bound of 2000, which is what forces the redraw here.
    ASSERT_TRUE(photo.ok());
    EXPECT_EQ(photo.value().fileName, QStringLiteral("Baustelle.jpg"));
    EXPECT_EQ(photo.value().mimeCode, QStringLiteral("image/jpeg"));
}

// A picture within the bound and of a kept kind must pass through untouched, compared byte for
// byte. The table then gives one reason for redrawing per row: too wide, too high, too many bytes,
// and a format that is not kept.
TEST(InvoiceAttachmentLoaderTest, SmallUprightImagesAreKeptAndOthersRedrawnWithinTheBound)
{
    const QByteArray keptPNG = encoded(pattern(800, 600), "PNG");
    InvoiceAttachmentLoader::Loaded kept = InvoiceAttachmentLoader::make(keptPNG, QStringLiteral("a.png"), std::nullopt, Date::now());
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.value().data, keptPNG);

    struct Case
    {
        QByteArray data;
        QSize expected;
    };
    // Fully transparent, so any visible colour in the result comes from the background it is drawn
    // on.
    QImage transparent(300, 200, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    // The longer side comes down to 2000 and the other follows: 3000 × 1000 shrinks by 2/3 to 2000
    // × 666.7, rounded to 667, and 1000 × 4000 by half to 500 × 2000. The zero bytes after the end
    // of the third PNG make the file heavy without changing the picture, so it is redrawn at its
    // own 300 × 200.
    const QList<Case> redrawn {
        { encoded(pattern(3000, 1000), "PNG"), QSize(2000, 667) },
        { encoded(pattern(1000, 4000), "JPEG", 95), QSize(500, 2000) },
        { encoded(transparent, "PNG").append(QByteArray(1'600'000, '\0')), QSize(300, 200) }, // over 1.5 MB
        { encoded(pattern(640, 480), "BMP"), QSize(640, 480) }, // no kept kind
    };
    for (const Case& c : redrawn) {
        SCOPED_TRACE(c.expected.width());
        // Each row goes in as "b.png", including the JPEG and the BMP, so the name gives no help
        // in telling the format.
        InvoiceAttachmentLoader::Loaded result = InvoiceAttachmentLoader::make(c.data, QStringLiteral("b.png"), std::nullopt, Date::now());
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.value().mimeCode, QStringLiteral("image/jpeg"));
        const QImage image = decoded(result.value().data);
        EXPECT_EQ(image.size(), c.expected);
        EXPECT_LE(result.value().byteSize, InvoiceAttachmentLoader::storedSizeLimit);
    }
    // Transparency lands on white.
    InvoiceAttachmentLoader::Loaded white = InvoiceAttachmentLoader::make(redrawn[2].data, QStringLiteral("c.png"), std::nullopt, Date::now());
    // Index 2 is the transparent row of the table, so moving rows breaks this check. JPEG has no
    // alpha channel, and being lossy it may miss pure white slightly, hence above 245 of 255 and
    // not equal to 255.
    const QColor corner = decoded(white.value().data).pixelColor(10, 10);
    EXPECT_GT(corner.lightness(), 245);
}

// Two limits are at work: one on the file before it is read, one on what would be stored. Both
// give tooLarge, so each is approached with a file that the other one would not explain.
TEST(InvoiceAttachmentLoaderTest, SizeLimitsBeforeReadingAndAfterStoring)
{
    QTemporaryDir dir;
    // A sparse file over 50 MiB is refused by its size, never read.
    const QString huge = dir.filePath(QStringLiteral("riesig.pdf"));
    {
        // The inner block closes the file, so its full length is on disk before the loader looks
        // at it.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        // Growing a file by resize writes no content; the result is one byte over the limit.
        ASSERT_TRUE(file.resize(InvoiceAttachmentLoader::fileSizeLimit + 1));
    }
    InvoiceAttachmentLoader::Loaded tooLarge = InvoiceAttachmentLoader::loadFile(huge);
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error(), LoadError::tooLarge);
    // A spreadsheet just over 6,000,000 bytes is read and still refused.
    QByteArray csv(6'000'001, 'x');
    // Far below the limit for reading, so this refusal comes from the limit on stored data.
    InvoiceAttachmentLoader::Loaded stored
        = InvoiceAttachmentLoader::loadFile(write(dir, QStringLiteral("gross.csv"), csv));
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error(), LoadError::tooLarge);
    // One byte fewer, and the same content is accepted: the limit itself is still allowed.
    csv.resize(6'000'000);
    EXPECT_TRUE(InvoiceAttachmentLoader::loadFile(write(dir, QStringLiteral("genau.csv"), csv)).ok());
    // A folder is not allowed.
    InvoiceAttachmentLoader::Loaded folder = InvoiceAttachmentLoader::loadFile(dir.path());
    // The path exists but is not a file, and the answer is notAllowed, not unreadable.
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error(), LoadError::notAllowed);
}

// Pictures whose header, packed size or missing end could cost memory or stop the program. What
// counts is that make() returns an answer; the exact error is checked just for the packed picture
// of 8000 × 8000.
TEST(InvoiceAttachmentLoaderTest, HostileImagesAreRefusedOrReadScaledWithoutCrashing)
{
    // Claimed pixel sizes far beyond what fits in memory, with almost no data behind them.
    for (const QSize claimed : { QSize(60000, 60000), QSize(100000, 10), QSize(2001, 2001) }) {
        SCOPED_TRACE(claimed.width());
        // At 4 bytes a pixel, 60000 × 60000 would need 14.4 GB, while 2001 × 2001 needs about 16
        // MB and 100000 × 10 just 4 MB. So the three do not all rest on memory: each has data for
        // a single pixel behind its header.
        const QByteArray png = pngHeaderClaiming(quint32(claimed.width()), quint32(claimed.height()));
        const InvoiceAttachmentLoader::Loaded loaded
            = InvoiceAttachmentLoader::make(png, QStringLiteral("bombe.png"), std::nullopt, Date::now());
        EXPECT_FALSE(loaded.ok());
    }
    // A decompression bomb: 8000 × 8000 of one colour is a small PNG but 256 MB decoded.
    QImage big(8000, 8000, QImage::Format_Indexed8);
    // One byte a pixel and a single colour keep the cost of building the picture at 64 MB.
    big.setColorTable({ qRgb(0, 0, 0) });
    big.fill(0);
    const QByteArray bomb = encoded(big, "PNG");
    // Gives those 64 MB back before the loader starts to decode.
    big = QImage();
    // Makes sure the packed file is small, so that the refusal below cannot be put down to a limit
    // on bytes.
    ASSERT_LT(bomb.size(), 2'000'000);
    const InvoiceAttachmentLoader::Loaded loaded
        = InvoiceAttachmentLoader::make(bomb, QStringLiteral("bombe.png"), std::nullopt, Date::now());
    EXPECT_FALSE(loaded.ok());
    // The decoder refuses to allocate it, so no picture comes of it.
    EXPECT_EQ(loaded.error(), LoadError::unreadable);
    // A large JPEG is read scaled (the decoder shrinks while reading) and comes back bounded.
    const QByteArray jpeg = encoded(pattern(6000, 4000), "JPEG", 50);
    // The longer side goes from 6000 to 2000, a third, and 4000 / 3 = 1333.3 becomes 1333.
    const InvoiceAttachmentLoader::Loaded scaled
        = InvoiceAttachmentLoader::make(jpeg, QStringLiteral("gross.jpg"), std::nullopt, Date::now());
    ASSERT_TRUE(scaled.ok());
    EXPECT_EQ(decoded(scaled.value().data).size(), QSize(2000, 1333));
    // Truncated files never crash; what is left decides.
    for (const qsizetype cut : { qsizetype(20), jpeg.size() / 3 }) {
        const InvoiceAttachmentLoader::Loaded truncated
            = InvoiceAttachmentLoader::make(jpeg.left(cut), QStringLiteral("halb.jpg"), std::nullopt, Date::now());
        // Either answer is fine. Twenty bytes are barely the start of a JPEG, while a third of the
        // file may still give the upper part of the picture; if it does, the width must keep to
        // the bound.
        if (truncated.ok()) {
            EXPECT_LE(decoded(truncated.value().data).width(), 2000);
        }
    }
}

// The digest must belong to the bytes that are stored. It is checked against Qt's own hash first,
// so that part holds even where the tool is missing and the rest is skipped.
TEST(InvoiceAttachmentLoaderTest, DigestsMatchSha256sum)
{
    QTemporaryDir dir;
    const QByteArray data = encoded(pattern(320, 200), "PNG");
    const QString path = write(dir, QStringLiteral("bild.png"), data);
    const InvoiceAttachmentLoader::Loaded loaded = InvoiceAttachmentLoader::loadFile(path);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value().sha256, QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
    if (!hasTool(QStringLiteral("sha256sum")))
        GTEST_SKIP() << "sha256sum is not installed";
    // Writes what the loader returned, not the source file, so the tool hashes exactly what would
    // be stored.
    const QString stored = write(dir, QStringLiteral("gespeichert"), loaded.value().data);
    // The tool prints the digest as 64 hex digits, 32 bytes of two digits each, followed by the
    // file name, which is cut off here.
    EXPECT_EQ(QString::fromLatin1(run(QStringLiteral("sha256sum"), { stored }).left(64)), loaded.value().sha256);
}

// The reported MIME code must fit the stored bytes, also when these are no longer the kind that
// was handed in.
TEST(InvoiceAttachmentLoaderTest, KindsAgreeWithFileMimeType)
{
    if (!hasTool(QStringLiteral("file")))
        GTEST_SKIP() << "file is not installed";
    QTemporaryDir dir;
    const QList<QPair<QString, QByteArray>> files {
        { QStringLiteral("a.pdf"), minimalPDF() },
        { QStringLiteral("b.png"), encoded(pattern(100, 80), "PNG") },
        { QStringLiteral("c.jpg"), encoded(pattern(100, 80), "JPEG") },
        { QStringLiteral("d.png"), encoded(pattern(2600, 300), "PNG") }, // redrawn as JPEG
    };
    for (const auto& [name, data] : files) {
        SCOPED_TRACE(name.toStdString());
        const InvoiceAttachmentLoader::Loaded loaded = InvoiceAttachmentLoader::loadFile(write(dir, name, data));
        ASSERT_TRUE(loaded.ok());
        // The wide picture is stored as JPEG but written here under a name ending in .png. The
        // tool judges by content, so the leftover extension does not affect its answer.
        const QString stored = write(dir, QStringLiteral("stored-") + name, loaded.value().data);
        // --brief leaves the path out of the output, and trimming removes the newline, so just the
        // type remains to compare.
        const QString kind = QString::fromUtf8(run(QStringLiteral("file"), { QStringLiteral("--brief"), QStringLiteral("--mime-type"), stored })).trimmed();
        EXPECT_EQ(kind, loaded.value().mimeCode);
    }
}

// The same PDF that loads when it is open must be refused once a password is needed to open it,
// with an error of its own and not as unreadable.
TEST(InvoiceAttachmentLoaderTest, EncryptedPDFsAreRefusedAsPasswordProtected)
{
    if (!hasTool(QStringLiteral("qpdf")))
        GTEST_SKIP() << "qpdf is not installed";
    QTemporaryDir dir;
    const QString plain = write(dir, QStringLiteral("offen.pdf"), minimalPDF());
    const QString locked = dir.filePath(QStringLiteral("gesperrt.pdf"));
    QProcess::execute(QStringLiteral("qpdf"), { QStringLiteral("--encrypt"), QStringLiteral("geheim"), QStringLiteral("geheim"),
                                                QStringLiteral("256"), QStringLiteral("--"), plain, locked });
    // The exit code of the tool is not looked at, so the presence of its output decides whether
    // the test can go on.
    ASSERT_TRUE(QFile::exists(locked));
    const InvoiceAttachmentLoader::Loaded loaded = InvoiceAttachmentLoader::loadFile(locked);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), LoadError::passwordProtected);
}

// A PDF that takes too long to repair gets its own error, apart from unreadable. Just the start of
// the German message is compared, so the advice after it can change freely.
TEST(InvoiceAttachmentLoaderTest, APDFWhoseRepairTakesSecondsIsRefusedAsTooSlowToOpen)
{
    QFile slow(QStringLiteral(HOSTILE_FILES_DIR "/receipt-trailer-repair.pdf"));
    // Stops here if the file is missing; empty data would be reported as unreadable and point to
    // the wrong cause.
    ASSERT_TRUE(slow.open(QIODevice::ReadOnly));
    const InvoiceAttachmentLoader::Loaded loaded
        = InvoiceAttachmentLoader::make(slow.readAll(), QStringLiteral("lieferschein.pdf"), std::nullopt, Date());
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), LoadError::pdfTooSlowToOpen);
    EXPECT_TRUE(InvoiceAttachmentLoadFailure::message(loaded.error()).startsWith(
        u"Die PDF-Datei lässt sich nicht in angemessener Zeit öffnen"_qs));
}

// Each picture is tagged by ImageMagick, turned upright once by ImageMagick and once by the
// loader, and the two results are compared corner by corner.
TEST(InvoiceAttachmentLoaderTest, EveryExifOrientationComesOutUprightLikeImageMagick)
{
    if (!isImageMagick())
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir dir;
    const QString base = write(dir, QStringLiteral("base.png"), encoded(pattern(120, 60), "PNG"));
    // In the order of the EXIF values 1 to 8, so that i + 1 in the trace and in the file names is
    // the value of the tag. Values 5 to 8 swap the sides: 120 × 60 comes out as 60 × 120.
    const QStringList orientations { QStringLiteral("TopLeft"), QStringLiteral("TopRight"), QStringLiteral("BottomRight"),
        QStringLiteral("BottomLeft"), QStringLiteral("LeftTop"), QStringLiteral("RightTop"), QStringLiteral("RightBottom"),
        QStringLiteral("LeftBottom") };
    for (int i = 0; i < orientations.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QString tagged = dir.filePath(QStringLiteral("o%1.jpg").arg(i + 1));
        // -orient sets the tag and leaves the pixels as they are; -auto-orient below moves the
        // pixels.
        QProcess::execute(QStringLiteral("convert"), { base, QStringLiteral("-orient"), orientations[i], QStringLiteral("-quality"),
                                                         QStringLiteral("95"), tagged });
        const QString upright = dir.filePath(QStringLiteral("r%1.png").arg(i + 1));
        QProcess::execute(QStringLiteral("convert"), { tagged, QStringLiteral("-auto-orient"), upright });
        const QImage reference(upright);
        ASSERT_FALSE(reference.isNull());
        const InvoiceAttachmentLoader::Loaded loaded = InvoiceAttachmentLoader::loadFile(tagged);
        ASSERT_TRUE(loaded.ok());
        QImageReader plainReader;
        QBuffer buffer;
        buffer.setData(loaded.value().data);
        buffer.open(QIODevice::ReadOnly);
        plainReader.setDevice(&buffer);
        // Stored upright: read without applying any orientation tag.
        plainReader.setAutoTransform(false);
        const QImage ours = plainReader.read();
        // Must hold before the loop, which takes its points from one picture and reads them in
        // both.
        ASSERT_EQ(ours.size(), reference.size());
        for (const QPoint p : { QPoint(3, 3), QPoint(ours.width() - 4, 3), QPoint(3, ours.height() - 4),
                 QPoint(ours.width() - 4, ours.height() - 4) }) {
            // The blue block measures 30 × 15, so a point 3 pixels in from its corner lies well
            // inside. Asking which of blue and red is stronger, instead of comparing exact
            // colours, leaves room for JPEG losses.
            const bool oursBlue = ours.pixelColor(p).blue() > ours.pixelColor(p).red();
            const bool referenceBlue = reference.pixelColor(p).blue() > reference.pixelColor(p).red();
            EXPECT_EQ(oursBlue, referenceBlue) << p.x() << "," << p.y();
        }
    }
}

// Picked photos lose their camera names, and one bad file does not hold up the others. A drop may
// bring file URLs or plain image data; text alone is not accepted.
TEST(InvoiceAttachmentLoaderTest, PhotosTakeThePrefixAndDropsTakeFilesOrImageBytes)
{
    QTemporaryDir dir;
    const QStringList photos { write(dir, QStringLiteral("IMG_1.jpg"), encoded(pattern(50, 40), "JPEG")),
        write(dir, QStringLiteral("IMG_2.png"), encoded(pattern(50, 40), "PNG")),
        write(dir, QStringLiteral("IMG_3.jpg"), QByteArray()) };
    const InvoiceAttachmentLoader::LoadResult picked = InvoiceAttachmentLoader::loadPhotos(photos);
    // Read from the string table, so that a new wording does not break the test.
    const QString prefix = LocalizedStrings::text(QStringLiteral("expense.file.photoPrefix"));
    ASSERT_EQ(picked.attachments.size(), 2);
    EXPECT_EQ(picked.attachments[0].name, prefix);
    EXPECT_EQ(picked.attachments[1].name, prefix);
    ASSERT_EQ(picked.failures.size(), 1);
    // A failed photo is also reported under the prefix and not as IMG_3.jpg.
    EXPECT_EQ(picked.failures[0].fileName, prefix);
    EXPECT_EQ(picked.failures[0].error, LoadError::unreadable);

    QMimeData files;
    // A drop that mixes a file and a folder is accepted; the folder then turns up among the
    // failures while the file is loaded.
    files.setUrls({ QUrl::fromLocalFile(photos[0]), QUrl::fromLocalFile(dir.path()) });
    EXPECT_TRUE(InvoiceAttachmentLoader::acceptsDrop(files));
    const InvoiceAttachmentLoader::LoadResult dropped = InvoiceAttachmentLoader::loadDropped(files);
    EXPECT_EQ(dropped.attachments.size(), 1);
    ASSERT_EQ(dropped.failures.size(), 1);
    EXPECT_EQ(dropped.failures[0].error, LoadError::notAllowed); // the folder

    QMimeData bytes;
    // Image data without a URL, so there is no file name to go by.
    bytes.setData(QStringLiteral("image/png"), encoded(pattern(30, 30), "PNG"));
    EXPECT_TRUE(InvoiceAttachmentLoader::acceptsDrop(bytes));
    EXPECT_EQ(InvoiceAttachmentLoader::loadDropped(bytes).attachments.size(), 1);

    QMimeData text;
    text.setText(QStringLiteral("nur Text"));
    EXPECT_FALSE(InvoiceAttachmentLoader::acceptsDrop(text));
}

// Photos over the limit are the last ones picked, and each is reported under its own file name so
// that the user can see which are left out. The expected names and the text assume a limit of 20;
// a new limit means changing them as well.
TEST(InvoiceAttachmentLoaderTest, PhotosBeyondThePickLimitAreNamedNotDropped)
{
    QTemporaryDir dir;
    QStringList photos;
    // The width grows with i, from 21 to 42 pixels, so no two files hold the same picture.
    for (int i = 1; i <= InvoiceAttachmentLoader::photoPickLimit + 2; ++i)
        photos.append(write(dir, QStringLiteral("IMG_%1.png").arg(i), encoded(pattern(20 + i, 20), "PNG")));
    const InvoiceAttachmentLoader::LoadResult picked = InvoiceAttachmentLoader::loadPhotos(photos);
    EXPECT_EQ(picked.attachments.size(), InvoiceAttachmentLoader::photoPickLimit);
    ASSERT_EQ(picked.failures.size(), 2);
    EXPECT_EQ(picked.failures[0].fileName, QStringLiteral("IMG_21.png"));
    EXPECT_EQ(picked.failures[1].fileName, QStringLiteral("IMG_22.png"));
    EXPECT_EQ(picked.failures[0].error, LoadError::overPickLimit);
    const QString text = InvoiceAttachmentLoadFailure::message(picked.failures);
    EXPECT_TRUE(text.startsWith(QStringLiteral("IMG_21.png: Nicht übernommen"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("höchstens 20 Fotos"))) << qPrintable(text);
}

// Having exactly two lines also shows that no newline follows the last failure and that none
// stands inside a message.
TEST(InvoiceAttachmentLoaderTest, FailureTextHasOneLinePerFailureInOrder)
{
    EXPECT_EQ(InvoiceAttachmentLoadFailure::message(QList<InvoiceAttachmentLoadFailure> {}), QString());
    const QString text = InvoiceAttachmentLoadFailure::message(QList<InvoiceAttachmentLoadFailure> { InvoiceAttachmentLoadFailure::make(QStringLiteral("a.pdf"), LoadError::passwordProtected),
        InvoiceAttachmentLoadFailure::make(QStringLiteral("b.zip"), LoadError::notAllowed) });
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("a.pdf")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("b.zip")));
    // The text names the limit for stored data, 6 MB; the check is loose about how it is written.
    EXPECT_TRUE(InvoiceAttachmentLoadFailure::message(LoadError::tooLarge).contains(QStringLiteral("6")));
}

// Kilobytes are shown whole, megabytes with up to one decimal and gigabytes with up to two, with a
// decimal comma and without a trailing zero. Rounding comes before the choice of unit: 999,600
// bytes would be 1000 kB and are therefore written as 1 MB. 2,345,000,000 bytes are 2.345 GB and
// round up to 2,35.
TEST(InvoiceAttachmentLoaderTest, FileSizesAreWrittenInDecimalUnits)
{
    const QList<QPair<qint64, QString>> cases { { 0, QStringLiteral("0 Byte") }, { 999, QStringLiteral("999 Byte") },
        { 1000, QStringLiteral("1 kB") }, { 820'400, QStringLiteral("820 kB") }, { 999'600, QStringLiteral("1 MB") },
        { 1'500'000, QStringLiteral("1,5 MB") }, { 6'000'000, QStringLiteral("6 MB") },
        { 52'428'800, QStringLiteral("52,4 MB") }, { 2'345'000'000, QStringLiteral("2,35 GB") } };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ByteCountText::fileStyle(bytes), text) << bytes;
}
