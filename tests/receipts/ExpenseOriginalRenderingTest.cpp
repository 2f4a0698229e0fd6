// Originals rendered for the screens: PDF detection by type and signature, pictures upright and
// downsampled, a picture as a one-page PDF, and bytes that are nothing drawable or too slow to open.
#include "receipts/ExpenseOriginalRendering.h"

#include <poppler-qt6.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A landscape picture whose left half is red and right half blue.
QImage landscape(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

// A JPEG carrying an EXIF orientation (6: turn 90° clockwise to show it upright).
QByteArray jpegWithOrientation(const QImage& image, quint16 orientation)
{
    const QByteArray jpeg = encoded(image, "JPEG");
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2); // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, count 1
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    QByteArray segment = QByteArray("Exif\0\0", 6) + tiff;
    const int length = segment.size() + 2;
    QByteArray app1("\xff\xe1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    app1 += segment;
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

QByteArray onePagePDF()
{
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
    painter.end();
    return pdf;
}

} // namespace

TEST(ExpenseOriginalRendering, PDFByTypeOrSignature)
{
    using ExpenseOriginalRendering::isPDF;
    EXPECT_TRUE(isPDF("%PDF-1.7", QStringLiteral("public.jpeg"))) << "the signature wins over a wrong type";
    EXPECT_TRUE(isPDF("\xff\xd8", QStringLiteral("com.adobe.pdf")));
    EXPECT_FALSE(isPDF("\xff\xd8", QStringLiteral("public.jpeg")));
    EXPECT_FALSE(isPDF("\xff\xd8", QStringLiteral("com.example.unknown")));
    EXPECT_FALSE(isPDF(" %PDF", std::nullopt));

    // A picture stored under the PDF type is taken as a PDF, which it is not.
    const QByteArray png = encoded(landscape(40, 20), "PNG");
    EXPECT_EQ(ExpenseOriginalRendering::pdfDocument(png, QStringLiteral("com.adobe.pdf")), nullptr);
    EXPECT_TRUE(ExpenseOriginalRendering::thumbnailImage(png, QStringLiteral("com.adobe.pdf"), 900).isNull());
}

TEST(ExpenseOriginalRendering, PicturesComeUprightAndNoLargerThanAsked)
{
    const QByteArray rotated = jpegWithOrientation(landscape(400, 200), 6);
    const QImage thumbnail = ExpenseOriginalRendering::thumbnailImage(rotated, QStringLiteral("public.jpeg"), 100);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.size(), QSize(50, 100)) << "turned upright, then fitted";
    // Turned clockwise, the red left half lies on top.
    EXPECT_GT(qRed(thumbnail.pixel(25, 10)), 200);
    EXPECT_GT(qBlue(thumbnail.pixel(25, 90)), 200);

    const QImage small = ExpenseOriginalRendering::downsampledImage(encoded(landscape(30, 10), "PNG"), 900);
    EXPECT_EQ(small.size(), QSize(30, 10)) << "never enlarged";
}

TEST(ExpenseOriginalRendering, APictureBecomesOnePage)
{
    const std::shared_ptr<Poppler::Document> document
        = ExpenseOriginalRendering::pdfDocument(encoded(landscape(3000, 1500), "PNG"), QStringLiteral("public.png"));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->numPages(), 1);
    const QSizeF page = document->page(0)->pageSizeF();
    EXPECT_NEAR(page.width(), ExpenseOriginalRendering::previewPixels, 1);
    EXPECT_NEAR(page.height(), ExpenseOriginalRendering::previewPixels / 2, 1);
}

TEST(ExpenseOriginalRendering, PDFPagesAndTheirThumbnail)
{
    const QByteArray pdf = onePagePDF();
    ASSERT_NE(ExpenseOriginalRendering::pdfDocument(pdf, std::nullopt), nullptr);
    const QImage thumbnail = ExpenseOriginalRendering::thumbnailImage(pdf, QStringLiteral("com.adobe.pdf"), 900);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_NEAR(thumbnail.height(), 900, 1);
    EXPECT_LT(thumbnail.width(), thumbnail.height());
}

TEST(ExpenseOriginalRendering, NothingDrawable)
{
    // A stored original that poppler would take seconds to repair is not opened either.
    QFile slow(QStringLiteral(HOSTILE_FILES_DIR "/receipt-trailer-repair.pdf"));
    ASSERT_TRUE(slow.open(QIODevice::ReadOnly));
    for (const QByteArray& bytes : { QByteArray(), QByteArray("%PDF-1.4 broken"), QByteArray("<Invoice/>"),
             QByteArray(1000, '\xff'), slow.readAll() }) {
        EXPECT_EQ(ExpenseOriginalRendering::pdfDocument(bytes, std::nullopt), nullptr);
        EXPECT_TRUE(ExpenseOriginalRendering::thumbnailImage(bytes, std::nullopt, 900).isNull());
    }
}
