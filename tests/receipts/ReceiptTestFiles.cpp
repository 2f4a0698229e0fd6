// Real files for the tests of received files.
#include "ReceiptTestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

namespace ReceiptTestFiles {

// The bytes are written through a QBuffer over the returned array, so no temporary file is needed;
// a format without an image writer leaves the array empty.
QByteArray encoded(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    // The right and lower halves take what the integer division leaves over, so odd sizes are
    // covered without a gap: a width of 5 gives 2 pixels left and 3 right.
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

QByteArray jpegWithOrientation(const QImage& image, quint16 orientation)
{
    const QByteArray jpeg = encoded(image, "JPEG", 95);
    // A big-endian TIFF header whose last four bytes say that the directory starts at offset 8,
    // right behind it. The length is passed explicitly, as the zero bytes would otherwise end the
    // string.
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    // A two-byte value sits at the front of its four-byte field, so two zero bytes fill it up; the
    // four after them say that no further directory follows.
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0');
    const QByteArray segment = QByteArray("Exif\0\0", 6) + tiff;
    // The length counts its own two bytes but not the marker: 6 for the Exif prefix, 26 of TIFF
    // data and 2 make 34.
    const int length = int(segment.size()) + 2;
    QByteArray app1("\xff\xe1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    app1 += segment;
    // The segment goes directly behind the two-byte start marker of the JPEG, ahead of the other
    // segments.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

QByteArray pdf(int pages)
{
    // QPdfWriter begins with a page already open, so a document without pages has to be spelled
    // out by hand.
    if (pages < 1) {
        return QByteArray("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                          "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(200, 200), QStringLiteral("Quittung"));
    }
    // Ending the painter finishes the document; before that the buffer does not hold the complete
    // PDF.
    painter.end();
    return bytes;
}

QByteArray gif()
{
    return QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
}

QStringList exampleInvoices()
{
    QStringList paths;
    for (const QString& syntax : { QStringLiteral("cii"), QStringLiteral("ubl") }) {
        const QDir dir(QStringLiteral(EN16931_EXAMPLES_DIR "/") + syntax);
        for (const QString& name : dir.entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name))
            paths << dir.filePath(name);
    }
    return paths;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    // Closing the channel gives the program its end of input; one that reads until then would
    // otherwise wait for more.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

} // namespace ReceiptTestFiles
