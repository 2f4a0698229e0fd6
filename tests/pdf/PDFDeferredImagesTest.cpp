// Images put into the finished file in place of their stand-ins: the pages look as when cairo draws
// the images itself, the file stays valid with each image once, and equal pixels are encoded once.
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFDeferredImages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double pageSide = 200;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// Every pixel another colour.
QImage colourfulImage()
{
    QImage image(60, 20, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 12, 255 - x * 3));
    }
    return image;
}

// Opaque, clear and half-clear pixels of several colours.
QImage translucentImage()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(200, x * 6, y * 8, std::min(255, x * 7)));
    }
    return image;
}

struct Placement
{
    QImage image;
    PDFRect rect;
};

// One page per list, on a cairo PDF surface; with `deferred` the images are stand-ins put in at the end.
QByteArray drawPages(const QList<QList<Placement>>& pages, PDFDeferredImages* deferred)
{
    QByteArray pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&appendBytes, &pdf, pageSide, pageSide);
    {
        PDFCanvas canvas = PDFCanvas::adopt(cairo_create(surface), pageSide);
        canvas.deferImagesTo(deferred);
        for (const QList<Placement>& page : pages) {
            canvas.fillRect(PDFRect { 0, 0, pageSide, pageSide }, PDFColor::grey(0.85));
            for (const Placement& placement : page)
                canvas.drawImage(placement.image, placement.rect);
            cairo_show_page(canvas.context());
        }
    }
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    if (deferred && !deferred->substitute(pdf))
        return {};
    return pdf;
}

QList<QImage> renderedPages(const QByteArray& pdf)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    QList<QImage> pages;
    if (!document)
        return pages;
    for (int i = 0; i < document->numPages(); ++i)
        pages.append(document->page(i)->renderToImage(144, 144).convertToFormat(QImage::Format_ARGB32));
    return pages;
}

const QList<QList<Placement>> twoPages {
    { { colourfulImage(), PDFRect { 10, 120, 150, 50 } }, { translucentImage(), PDFRect { 30, 20, 120, 90 } } },
    { { colourfulImage(), PDFRect { 20, 20, 60, 20 } } },
};

} // namespace

TEST(PDFDeferredImagesTest, PagesLookAsWhenCairoDrawsTheImages)
{
    ASSERT_TRUE(PDFDeferredImages::available());
    PDFDeferredImages deferred;
    const QByteArray withStandIns = drawPages(twoPages, &deferred);
    ASSERT_FALSE(withStandIns.isEmpty());
    const QByteArray drawnByCairo = drawPages(twoPages, nullptr);

    const QList<QImage> expected = renderedPages(drawnByCairo);
    const QList<QImage> pages = renderedPages(withStandIns);
    ASSERT_EQ(expected.size(), 2);
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(pages[i].size(), expected[i].size());
        int differing = 0;
        for (int y = 0; y < pages[i].height(); ++y) {
            for (int x = 0; x < pages[i].width(); ++x) {
                const QRgb a = pages[i].pixel(x, y);
                const QRgb b = expected[i].pixel(x, y);
                // Half-clear colours may round one step apart; nothing more.
                if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1
                    || std::abs(qBlue(a) - qBlue(b)) > 1)
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "page " << i + 1;
    }
}

TEST(PDFDeferredImagesTest, FileIsValidAndHoldsEachImageOnce)
{
    PDFDeferredImages deferred;
    const QByteArray pdf = drawPages(twoPages, &deferred);
    ASSERT_FALSE(pdf.isEmpty());

    QPDF file;
    file.setSuppressWarnings(true);
    file.processMemoryFile("deferred.pdf", pdf.constData(), size_t(pdf.size()));
    int images = 0;
    int masks = 0;
    for (QPDFObjectHandle object : file.getAllObjects()) {
        if (!object.isStream())
            continue;
        // Every stream decodes: lengths and compressed data are right.
        EXPECT_NO_THROW((void)object.getStreamData(qpdf_dl_all));
        QPDFObjectHandle dictionary = object.getDict();
        if (!dictionary.getKey("/Subtype").isNameAndEquals("/Image"))
            continue;
        ++images;
        const long long width = dictionary.getKey("/Width").getIntValue();
        EXPECT_NE(width, 3) << "a stand-in was left in the file";
        if (dictionary.getKey("/ColorSpace").isNameAndEquals("/DeviceGray")) {
            ++masks;
            continue;
        }
        // The translucent image points to its mask; the opaque one has none.
        EXPECT_EQ(dictionary.hasKey("/SMask"), width == 40);
        if (width == 40) {
            EXPECT_EQ(dictionary.getKey("/SMask").getDict().getKey("/Width").getIntValue(), 40);
        }
    }
    // The colourful image on both pages once, the translucent one with its mask.
    EXPECT_EQ(images, 3);
    EXPECT_EQ(masks, 1);
    // Objects are found where the cross-reference table says: nothing needed repairing.
    EXPECT_FALSE(file.anyWarnings());
    EXPECT_TRUE(pdf.endsWith("%%EOF\n"));
}

TEST(PDFDeferredImagesTest, EqualPixelsAreEncodedOnceForTheProcess)
{
    const QImage logo = colourfulImage();
    const std::shared_ptr<const PDFEncodedImage> first = PDFEncodedImage::shared(logo);
    // The same logo decoded again for the next document: other image data, the same pixels.
    const std::shared_ptr<const PDFEncodedImage> again = PDFEncodedImage::shared(colourfulImage());
    EXPECT_EQ(first, again);
    QImage changed = logo.copy();
    changed.setPixel(5, 5, qRgb(1, 2, 3));
    EXPECT_NE(PDFEncodedImage::shared(changed), first);

    EXPECT_EQ(first->width, 60);
    EXPECT_EQ(first->height, 20);
    EXPECT_TRUE(first->mask.isEmpty());
    EXPECT_FALSE(PDFEncodedImage::shared(translucentImage())->mask.isEmpty());
}

TEST(PDFDeferredImagesTest, ColoursAreStoredWithoutTheAlphaPremultiplied)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 50, 255));
    image.setPixel(1, 0, qRgba(200, 100, 50, 128));
    image.setPixel(2, 0, qRgba(200, 100, 50, 0));
    const PDFEncodedImage encoded = PDFEncodedImage::encode(image);
    QByteArray sized(4, '\0');
    sized[3] = 9;
    const QByteArray colours = qUncompress(sized + encoded.colours);
    sized[3] = 3;
    const QByteArray mask = qUncompress(sized + encoded.mask);
    ASSERT_EQ(colours.size(), 9);
    ASSERT_EQ(mask.size(), 3);
    // A clear pixel is black; a half-clear one keeps its colour within a rounding step.
    EXPECT_EQ(QByteArray(colours.constData(), 3), QByteArray("\xc8\x64\x32", 3));
    EXPECT_NEAR(uchar(colours[3]), 200, 1);
    EXPECT_NEAR(uchar(colours[4]), 100, 1);
    EXPECT_NEAR(uchar(colours[5]), 50, 1);
    EXPECT_EQ(QByteArray(colours.constData() + 6, 3), QByteArray(3, '\0'));
    EXPECT_EQ(mask, QByteArray("\xff\x80\x00", 3));
}

TEST(PDFDeferredImagesTest, AStandInMissingFromTheFileLeavesItUnchanged)
{
    PDFDeferredImages deferred;
    // Asked for, never drawn: the file has no object to put the image in.
    cairo_surface_t* standIn = deferred.standIn(colourfulImage());
    ASSERT_NE(standIn, nullptr);
    cairo_surface_destroy(standIn);
    QByteArray pdf = drawPages({ { { translucentImage(), PDFRect { 10, 10, 40, 30 } } } }, nullptr);
    ASSERT_FALSE(pdf.isEmpty());
    const QByteArray written = pdf;
    EXPECT_FALSE(deferred.substitute(pdf));
    EXPECT_EQ(pdf, written);
    // Nor is a file without a cross-reference table touched.
    QByteArray cut = written.left(written.lastIndexOf("\nxref\n") + 1);
    const QByteArray before = cut;
    EXPECT_FALSE(deferred.substitute(cut));
    EXPECT_EQ(cut, before);
}
