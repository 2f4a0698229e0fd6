// Letterheads: the check of imported files, pages composed as vectors, the raster under every page,
// where the continuation page's printed head ends, the cache, and the continuation top it sets.
#include "NestedPageTree.h"
#include "PDFTestSupport.h"
#include "SwissQRTestSupport.h"

#include "pdf/blocks/PDFFooterComponent.h"
#include "pdf/blocks/SwissQRBillComponent.h"
#include "pdf/design/LetterheadComposer.h"
#include "pdf/design/LetterheadRasterizer.h"
#include "pdf/design/PDFLetterhead.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTemplateRenderer.h"
#include "pdf/settings/DesignSettings.h"
#include "receipts/opening/PDFPageTree.h"

#include <QFile>
#include <QTemporaryDir>

#include <ZXing/ReadBarcode.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Points per millimetre, 72 / 25.4 rounded. Multiplying turns millimetres into points and dividing
// turns them back: 841.89 / 2.83465 gives the 297 mm of an A4 page.
constexpr double mm = 2.83465;

// Write callback for cairo's stream surface; the closure is the QByteArray that collects the file.
// Any status other than success would put the surface into an error state.
cairo_status_t appendLetterheadBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// A black box on a page, in millimetres from the page's top-left corner.
struct Box
{
    double leftMM;
    double topMM;
    double widthMM;
    double heightMM;
};

// A PDF whose pages hold the given black boxes (vector drawing), all of the given size in points.
QByteArray letterheadPDF(
    const QList<QList<Box>>& pages, double width = PDFPageLayout::a4Width, double height = PDFPageLayout::a4Height)
{
    // Has to outlive the surface, because cairo keeps writing into it until the surface is
    // finished.
    QByteArray pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&appendLetterheadBytes, &pdf, width, height);
    cairo_t* cr = cairo_create(surface);
    for (const QList<Box>& boxes : pages) {
        // The boxes of a page are gathered into one path and filled together in cairo's default
        // source colour, black. The fill also clears the path, so the next page starts empty. A
        // page without boxes is still emitted, as a blank one.
        for (const Box& box : boxes)
            cairo_rectangle(cr, box.leftMM * mm, box.topMM * mm, box.widthMM * mm, box.heightMM * mm);
        cairo_fill(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the file through the callback. Before this call the bytes in
    // pdf are not a complete document.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

// Rewrites the file with AES-256 encryption. With a user password the file cannot be opened
// without it; with an empty one it opens without asking, and only the owner password remains. The
// tests use both forms, since the first must be refused and the second accepted.
QByteArray encrypted(const QByteArray& pdf, const char* userPassword)
{
    QPDF source;
    // qpdf reads from this memory without copying it, so the array must stay alive and unchanged
    // as long as source is in use.
    source.processMemoryFile("letterhead", pdf.constData(), size_t(pdf.size()));
    QPDFWriter writer(source);
    writer.setOutputMemory();
    writer.setR6EncryptionParameters(
        userPassword, "owner-secret", true, true, true, true, true, true, qpdf_r3p_full, true);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    // The byte array takes its own copy, as the writer's buffer goes away with the shared pointer.
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// Gives -1 for data that poppler cannot open, a value that no expected page count equals.
int pageCount(const QByteArray& pdf)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    return document ? document->numPages() : -1;
}

// The grey value of the rasterised letterhead at a point in millimetres from the top-left corner.
int greyAt(const QImage& raster, double xMM, double yMM)
{
    // Works on images with three pixels per point, both the letterhead rasters and pages rendered
    // at 216 dpi. The position is cut to a whole pixel: 165 mm becomes 165 * 2.83465 * 3 =
    // 1403.15, so column 1403. The point must lie inside the image.
    return qGray(raster.pixel(int(xMM * mm * 3), int(yMM * mm * 3)));
}

// Rasterises one page, counted from zero, by calling the page rasteriser directly instead of going
// through letterhead(). Failure at any stage gives a null image, which the size checks in the
// callers catch. The page is declared after its document and is therefore destroyed before it.
QImage rasterOf(const QByteArray& pdf, int page)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    const std::unique_ptr<Poppler::Page> loaded = document ? document->page(page) : nullptr;
    const std::optional<QImage> image = loaded ? LetterheadRasterizer::rasterizeLetterheadPage(*loaded) : std::nullopt;
    return image.value_or(QImage());
}

// Black from 140 to 190 mm across and from 15 to 35 mm down. The probes rely on this: (165, 25)
// lies inside, (100, 25) to the left and (165, 37) below.
const QList<Box> logoPage { { 140, 15, 50, 20 } };

} // namespace

// ---- Checking imported files --------------------------------------------------------------------

TEST(Letterhead, ValidationOfImportedFiles)
{
    EXPECT_EQ(PDFLetterhead::validate(letterheadPDF({ logoPage, {} })).valueOr(0), 2);
    EXPECT_EQ(PDFLetterhead::validate(QByteArray("Briefkopf als Text\n")).error(), LetterheadImportError::notAPDF);
    EXPECT_EQ(PDFLetterhead::validate(QByteArray()).error(), LetterheadImportError::notAPDF);
    // Cutting the file to a third removes its end, and renaming the header removes the signature,
    // so neither end identifies it as a PDF any more.
    QByteArray damaged = letterheadPDF({ logoPage });
    damaged.truncate(damaged.size() / 3);
    damaged.replace("%PDF", "%XYZ");
    EXPECT_EQ(PDFLetterhead::validate(damaged).error(), LetterheadImportError::notAPDF);
    EXPECT_EQ(PDFLetterhead::validate(encrypted(letterheadPDF({ logoPage }), "geheim")).error(),
        LetterheadImportError::encrypted);
    // Restrictions without a password to open are no obstacle.
    EXPECT_EQ(PDFLetterhead::validate(encrypted(letterheadPDF({ logoPage }), "")).valueOr(0), 1);

    QByteArray large = letterheadPDF({ logoPage });
    // Pads the file with newlines to exactly the maximum, which is still accepted. One more byte
    // gives 20 * 1024 * 1024 + 1 = 20,971,521 and is refused, so the limit itself is inclusive.
    large.append(QByteArray(PDFLetterhead::maximumBytes - large.size(), '\n'));
    EXPECT_EQ(PDFLetterhead::validate(large).valueOr(0), 1);
    large.append('\n');
    EXPECT_EQ(large.size(), 20'971'521);
    EXPECT_EQ(PDFLetterhead::validate(large).error(), LetterheadImportError::tooLarge);
    // Drawing applies the size limit too, so data that did not come through the import check is
    // also held back.
    EXPECT_FALSE(LetterheadRasterizer::shared().letterhead(large)) << "an oversized letterhead must not be drawn";
    EXPECT_FALSE(PDFLetterhead::description(LetterheadImportError::tooLarge).startsWith(u"letterhead."_qs));
}

TEST(Letterhead, NothingOfAnUnusableFileReachesADocument)
{
    LetterheadRasterizer& rasterizer = LetterheadRasterizer::shared();
    EXPECT_FALSE(rasterizer.letterhead(encrypted(letterheadPDF({ logoPage }), "geheim")));
    EXPECT_FALSE(rasterizer.letterhead(QByteArray("kein PDF")));
    // Page indexes start at zero, so 1 is already past the end of a one-page file. Both it and a
    // negative index give no image.
    EXPECT_FALSE(rasterizer.pageImage(letterheadPDF({ logoPage }), 1));
    EXPECT_FALSE(rasterizer.pageImage(letterheadPDF({ logoPage }), -1));
}

TEST(Letterhead, AThumbnailOfAFarTallerThanWidePageIsNotDrawn)
{
    // A page 1 pt wide and 14,400 pt tall would ask for a picture of millions of pixel rows.
    EXPECT_FALSE(LetterheadRasterizer::pageThumbnail(letterheadPDF({ {} }, 1, 14400), 0, 120, 2));
    // Four times as tall as wide is still drawn: the refusal is for extreme proportions and not
    // for portrait pages as such.
    EXPECT_TRUE(LetterheadRasterizer::pageThumbnail(letterheadPDF({ {} }, 100, 400), 0, 120, 2));
}

// A page that would be left off every document for taking too long to draw is refused when it is
// imported, as main letterhead and as continuation page, with the reason.
TEST(Letterhead, APageTooSlowToDrawIsRefusedAtImport)
{
    QFile flood(QStringLiteral(HOSTILE_FILES_DIR "/letterhead-operator-flood.pdf"));
    ASSERT_TRUE(flood.open(QIODevice::ReadOnly));
    const QByteArray slow = flood.readAll();
    const QByteArray stored = letterheadPDF({ logoPage });
    // Validation alone accepts this file. The refusals below therefore come from the drawing check
    // that the two import functions add to it.
    ASSERT_TRUE(PDFLetterhead::validate(slow).ok());

    EXPECT_EQ(LetterheadComposer::importMainLetterhead(slow, stored).error(), LetterheadImportError::tooSlowToDraw);
    // As the continuation page of a quick first page it would be left off as well.
    EXPECT_EQ(LetterheadComposer::importContinuationPage(slow, stored).error(), LetterheadImportError::tooSlowToDraw);
    EXPECT_TRUE(PDFLetterhead::description(LetterheadImportError::tooSlowToDraw).contains(u"zu aufwendig"_qs));
    // The control case: a quick page with nothing stored is imported, so the check does not refuse
    // files across the board.
    EXPECT_TRUE(LetterheadComposer::importMainLetterhead(stored, std::nullopt).ok());
}

// A file whose opening alone takes poppler seconds would cost them at import and at every document
// drawn over it: its helper opens it first and the import refuses it with the reason.
TEST(Letterhead, AFileTooSlowToOpenIsRefusedAtImport)
{
    QFile repair(QStringLiteral(HOSTILE_FILES_DIR "/receipt-trailer-repair.pdf"));
    ASSERT_TRUE(repair.open(QIODevice::ReadOnly));
    const QByteArray slow = repair.readAll();
    const QByteArray stored = letterheadPDF({ logoPage });

    // The reason differs from tooSlowToDraw, because here the time goes into opening the file,
    // before any page could be drawn.
    EXPECT_EQ(LetterheadComposer::importMainLetterhead(slow, stored).error(), LetterheadImportError::tooSlowToOpen);
    EXPECT_EQ(LetterheadComposer::importContinuationPage(slow, stored).error(), LetterheadImportError::tooSlowToOpen);
    EXPECT_TRUE(PDFLetterhead::description(LetterheadImportError::tooSlowToOpen).contains(u"angemessener Zeit"_qs));
    EXPECT_TRUE(PDFLetterhead::description(LetterheadImportError::tooLargeToOpen).contains(u"256 MiB"_qs));
    // The helper's other verdicts keep the refusals they had.
    EXPECT_EQ(LetterheadComposer::importMainLetterhead(QByteArray("%PDF-1.4 broken"), stored).error(),
        LetterheadImportError::notAPDF);
    EXPECT_TRUE(LetterheadComposer::importMainLetterhead(stored, std::nullopt).ok());
}

// Poppler finds the page of a page tree nested 50,000 levels deep only after half a second, spent
// before any drawing limit: refused at import, and never drawn onto a document.
// The same behind more pages than the check reads.
TEST(Letterhead, APageTreeNestedTooDeepIsRefusedBeforePopplerOpensIt)
{
    const QByteArray stored = letterheadPDF({ logoPage });
    // In the first round the deep branch comes at once. In the second it stands behind one page
    // more than the check examines, so reaching that limit must not count as a pass.
    for (const int flatBefore : { 0, PDFPageTree::maximumExamined + 1 }) {
        SCOPED_TRACE(flatBefore);
        const QByteArray deep = NestedPageTree::pdf(50'000, flatBefore);
        EXPECT_EQ(PDFLetterhead::validate(deep).error(), LetterheadImportError::tooSlowToOpen);
        EXPECT_EQ(LetterheadComposer::importMainLetterhead(deep, stored).error(), LetterheadImportError::tooSlowToOpen);
        EXPECT_EQ(LetterheadComposer::importContinuationPage(deep, stored).error(), LetterheadImportError::tooSlowToOpen);
        // The rasteriser refuses the data by itself, which covers a letterhead that reaches it
        // without having been imported through the composer.
        EXPECT_FALSE(LetterheadRasterizer::shared().letterhead(deep).has_value());
    }
    // Nesting as such is allowed; twelve levels pass.
    EXPECT_TRUE(PDFLetterhead::validate(NestedPageTree::pdf(12)).ok());
}

// ---- Rasterising --------------------------------------------------------------------------------

TEST(Letterhead, RasterOfAnA4PageAndOfALargerPage)
{
    const QImage raster = rasterOf(letterheadPDF({ logoPage }), 0);
    // A4 is about 595.28 by 841.89 points. Three pixels per point give 1785.84 by 2525.67, and the
    // fractions are dropped.
    ASSERT_EQ(raster.size(), QSize(1785, 2525));
    EXPECT_EQ(greyAt(raster, 165, 25), 0);
    EXPECT_EQ(greyAt(raster, 100, 25), 255);
    EXPECT_EQ(greyAt(raster, 165, 37), 255);

    // A US Letter page is wider than A4: shrunk to the width, centred from top to bottom.
    const QImage letter = rasterOf(letterheadPDF({ { { 0, 0, 216, 280 } } }, 612, 792), 0);
    ASSERT_EQ(letter.size(), QSize(1785, 2525));
    // Width is the tighter side: 595.28 / 612 is about 0.973, while the height alone would allow
    // 1.063. The shrunk page is about 770.4 points high, which leaves a white band of some 12.6 mm
    // above and below. The probes sit 1 mm on either side of the upper band's edge and 1 mm inside
    // the lower band.
    const double fit = PDFPageLayout::a4Width / 612;
    const double bandMM = (PDFPageLayout::a4Height - 792 * fit) / 2 / mm;
    EXPECT_EQ(greyAt(letter, 100, bandMM - 1), 255);
    EXPECT_EQ(greyAt(letter, 100, bandMM + 1), 0);
    EXPECT_EQ(greyAt(letter, 0.5, 150), 0);
    EXPECT_EQ(greyAt(letter, 100, 297 - bandMM + 1), 255);

    // A smaller page keeps its size, centred.
    const QImage a5 = rasterOf(letterheadPDF({ { { 0, 0, 148, 210 } } }, 148 * mm, 210 * mm), 0);
    // An A5 page of 148 by 210 mm is centred on A4 with 31 mm at the sides and 43.5 mm above and
    // below. So x = 40 is on it, x = 20 is beside it and y = 40 is above it. Had it been enlarged
    // to the A4 width, all three points would be black.
    EXPECT_EQ(greyAt(a5, 40, 100), 0);
    EXPECT_EQ(greyAt(a5, 20, 100), 255);
    EXPECT_EQ(greyAt(a5, 100, 40), 255);
}

TEST(Letterhead, OneAndTwoPageLetterheads)
{
    LetterheadRasterizer& rasterizer = LetterheadRasterizer::shared();
    const std::optional<PDFLetterhead> single = rasterizer.letterhead(letterheadPDF({ { { 12, 12, 30, 10 } } }));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->firstPage.size(), QSize(1785, 2525));
    // Without a second page both optional parts stay empty; no head position is derived from the
    // first page.
    EXPECT_FALSE(single->continuationPage);
    EXPECT_FALSE(single->continuationHeaderBottomMM);

    const std::optional<PDFLetterhead> pair
        = rasterizer.letterhead(letterheadPDF({ logoPage, { { 100, 10, 60, 20 } } }));
    ASSERT_TRUE(pair && pair->continuationPage);
    EXPECT_EQ(greyAt(*pair->continuationPage, 130, 20), 0);
    ASSERT_TRUE(pair->continuationHeaderBottomMM);
    // The box on the second page starts at 10 mm and is 20 mm high. One pixel row is 25.4 / 216,
    // about 0.12 mm, so the tolerance allows for little more than a single row.
    EXPECT_NEAR(*pair->continuationHeaderBottomMM, 30, 0.15);
}

TEST(Letterhead, TheSameLetterheadIsRasterisedOnce)
{
    LetterheadRasterizer& rasterizer = LetterheadRasterizer::shared();
    // The rasteriser and its cache are shared by the tests running in one process. These box sizes
    // occur in no other test here, so the first call finds nothing cached and has to draw both
    // pages.
    const QByteArray data = letterheadPDF({ { { 13, 17, 19, 23 } }, { { 60, 5, 40, 12 } } });
    // The counter also holds the work of earlier tests, so only its growth is compared: two for
    // the first call, one for each page, and none for the second.
    const int before = rasterizer.rasterisationCount();
    const std::optional<PDFLetterhead> first = rasterizer.letterhead(data);
    EXPECT_EQ(rasterizer.rasterisationCount(), before + 2);
    const std::optional<PDFLetterhead> second = rasterizer.letterhead(data);
    EXPECT_EQ(rasterizer.rasterisationCount(), before + 2);
    ASSERT_TRUE(first && second);
    // Equal cache keys mean that both results share the same image data, not merely the same look.
    EXPECT_EQ(first->firstPage.cacheKey(), second->firstPage.cacheKey());
    EXPECT_EQ(first->continuationHeaderBottomMM, second->continuationHeaderBottomMM);
    EXPECT_EQ(LetterheadRasterizer::digestKey(data).size(), 64);
}

// ---- Where the continuation page's head ends ----------------------------------------------------

TEST(Letterhead, HeadBottomOfContinuationPages)
{
    // Two outcomes must be kept apart: 0 means that no head was found at the top, so nothing needs
    // to be avoided, while an empty optional means that print was found but no end of it could be
    // settled.
    struct Case
    {
        const char* name;
        QList<Box> boxes;
        std::optional<double> expectedMM;
    };
    // In the case with two lines the first ends at 15 mm and the second starts at 30 mm; these 15
    // mm of white do not end the head, so the lower edge at 35 mm counts. A single box from 10 to
    // 160 mm gives no value. Boxes in the side margins are ignored, and so is print that first
    // appears at 200 mm.
    const Case cases[] = {
        { "logo from 10 to 30 mm", { { 80, 10, 50, 20 } }, 30.0 },
        { "blank top, print lower down", { { 80, 200, 50, 20 } }, 0.0 },
        { "blank page", {}, 0.0 },
        { "print running down to 150 mm", { { 80, 10, 50, 150 } }, std::nullopt },
        { "two lines, gap below 30 mm", { { 80, 10, 50, 5 }, { 80, 30, 50, 5 } }, 35.0 },
        { "only in the side margins", { { 2, 10, 12, 60 }, { 198, 10, 10, 60 } }, 0.0 },
    };
    for (const Case& c : cases) {
        const QImage raster = rasterOf(letterheadPDF({ c.boxes }), 0);
        const std::optional<double> bottom = LetterheadRasterizer::detectHeaderBottomMM(raster, PDFPageLayout());
        // Presence is compared first, and a mismatch ends the test, so the expected value is
        // dereferenced only when it exists.
        ASSERT_EQ(bottom.has_value(), c.expectedMM.has_value()) << c.name;
        if (bottom) {
            EXPECT_NEAR(*bottom, *c.expectedMM, 0.15) << c.name;
        }
    }
}

// Draws single pixels instead of rasterising a PDF, which allows exact statements about the
// darkness limit, the number of dark pixels a row needs and the column where the margin ends.
TEST(Letterhead, AnInkRowNeedsThreeDarkPixels)
{
    QImage raster(LetterheadRasterizer::rasterWidth, LetterheadRasterizer::rasterHeight, QImage::Format_RGB32);
    raster.fill(Qt::white);
    raster.setPixel(800, 100, qRgb(0, 0, 0));
    // A grey of 234 still counts as dark. Row 100 now holds two such pixels, one short of an ink
    // row, so the first detection reports 0.
    raster.setPixel(900, 100, qRgb(234, 234, 234));
    raster.setPixel(1000, 200, qRgb(235, 235, 235));
    const PDFPageLayout legacy;
    EXPECT_EQ(LetterheadRasterizer::detectHeaderBottomMM(raster, legacy), 0.0);
    // The third dark pixel turns row 100 into an ink row. It reaches the required number only
    // because the pixel of grey 234 counts as well.
    raster.setPixel(1000, 100, qRgb(10, 10, 10));
    const double pixelsPerMM = 2525 / (PDFPageLayout::a4Height / mm);
    const std::optional<double> bottom = LetterheadRasterizer::detectHeaderBottomMM(raster, legacy);
    ASSERT_TRUE(bottom);
    // The head ends at the lower edge of its last row, hence 101 for row 100. With about 8.5
    // pixels per millimetre that is roughly 11.88 mm.
    EXPECT_DOUBLE_EQ(*bottom, 101 / pixelsPerMM);
    // Columns 0 to 148 lie in the left margin.
    QImage margin(raster.size(), QImage::Format_RGB32);
    margin.fill(Qt::white);
    // Three neighbouring dark pixels would make an ink row anywhere else; in columns 146 to 148
    // they count for nothing.
    for (int x = 146; x < 149; ++x)
        margin.setPixel(x, 100, qRgb(0, 0, 0));
    EXPECT_EQ(LetterheadRasterizer::detectHeaderBottomMM(margin, legacy), 0.0);
    // Column 149 is the first that counts. With 149 and 150 the row has five dark pixels but only
    // two outside the margin; column 151 adds the third and the head is found.
    margin.setPixel(149, 100, qRgb(0, 0, 0));
    margin.setPixel(150, 100, qRgb(0, 0, 0));
    EXPECT_EQ(LetterheadRasterizer::detectHeaderBottomMM(margin, legacy), 0.0);
    margin.setPixel(151, 100, qRgb(0, 0, 0));
    EXPECT_TRUE(LetterheadRasterizer::detectHeaderBottomMM(margin, legacy).value_or(0) > 0);
    // A null image gives no value, unlike a blank one, which gives 0.
    EXPECT_FALSE(LetterheadRasterizer::detectHeaderBottomMM(QImage(), legacy));
}

// ---- Composing ----------------------------------------------------------------------------------

TEST(Letterhead, ComposedPagesStayVectors)
{
    // Each source is given as a file and a zero-based page index, and the output keeps the order
    // of the list. The unused page of this file is black at (30, 30), so white at that point shows
    // that the index was followed.
    const QByteArray first = letterheadPDF({ logoPage, { { 20, 20, 20, 20 } } });
    const QByteArray second = letterheadPDF({ { { 10, 250, 30, 30 } }, { { 150, 10, 40, 15 } } });
    const std::optional<QByteArray> composed
        = LetterheadComposer::composeLetterheadPDF({ { first, 0 }, { second, 1 } });
    ASSERT_TRUE(composed);
    EXPECT_EQ(pageCount(*composed), 2);
    // The pages are placed as form objects. Finding no image in the file shows that none of them
    // was turned into pixels on the way.
    EXPECT_FALSE(composed->contains("/Image"));
    EXPECT_TRUE(composed->contains("/Form"));
    const QImage page1 = rasterOf(*composed, 0);
    const QImage page2 = rasterOf(*composed, 1);
    EXPECT_EQ(greyAt(page1, 165, 25), 0);
    EXPECT_EQ(greyAt(page1, 30, 30), 255);
    EXPECT_EQ(greyAt(page2, 170, 17), 0);
    EXPECT_EQ(greyAt(page2, 30, 30), 255);

    // One unusable entry makes the whole composition fail; there is no result with the remaining
    // pages. Index 2 is the first one past a file of two pages.
    EXPECT_FALSE(LetterheadComposer::composeLetterheadPDF({ { first, 2 } }));
    EXPECT_FALSE(LetterheadComposer::composeLetterheadPDF({ { QByteArray("kein PDF"), 0 } }));
    EXPECT_FALSE(LetterheadComposer::composeLetterheadPDF({ { encrypted(first, "geheim"), 0 } }));
    // A file locked only against changes opens and gives its page.
    EXPECT_TRUE(LetterheadComposer::composeLetterheadPDF({ { encrypted(first, ""), 0 } }));
}

// Goes through the rules for replacing one part of a stored letterhead. A new file with one page
// keeps the stored continuation page; a new file with two pages replaces both. Where there is
// nothing to combine, the new bytes come back unchanged instead of being rewritten.
TEST(Letterhead, ImportOfMainLetterheadAndContinuationPage)
{
    const QByteArray stored = letterheadPDF({ logoPage, { { 150, 10, 40, 15 } } });
    const QByteArray newSingle = letterheadPDF({ { { 10, 10, 30, 30 } } });
    const QByteArray newPair = letterheadPDF({ { { 10, 10, 30, 30 } }, { { 10, 200, 30, 30 } } });

    const std::optional<QByteArray> kept = LetterheadComposer::mergedLetterhead(newSingle, stored);
    ASSERT_TRUE(kept);
    ASSERT_EQ(pageCount(*kept), 2);
    EXPECT_EQ(greyAt(rasterOf(*kept, 0), 20, 20), 0);
    EXPECT_EQ(greyAt(rasterOf(*kept, 1), 170, 17), 0);

    EXPECT_EQ(LetterheadComposer::mergedLetterhead(newPair, stored), newPair);
    EXPECT_EQ(LetterheadComposer::mergedLetterhead(newSingle, std::nullopt), newSingle);
    EXPECT_EQ(LetterheadComposer::mergedLetterhead(newSingle, letterheadPDF({ logoPage })), newSingle);
    EXPECT_FALSE(LetterheadComposer::mergedLetterhead(QByteArray("kein PDF"), stored));

    const std::optional<QByteArray> firstOnly = LetterheadComposer::removingContinuationPage(stored);
    ASSERT_TRUE(firstOnly);
    EXPECT_EQ(pageCount(*firstOnly), 1);
    // With only one page there is nothing to remove, and the same bytes are returned.
    EXPECT_EQ(LetterheadComposer::removingContinuationPage(newSingle), newSingle);
    EXPECT_FALSE(LetterheadComposer::removingContinuationPage(QByteArray("kein PDF")));

    // The import runs the merge behind its checks and reports a reason where the merge only
    // returns nothing. Missing data is unreadable, while data that is present but no PDF is
    // notAPDF.
    const auto imported = LetterheadComposer::importMainLetterhead(newSingle, stored);
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(pageCount(imported.value()), 2);
    EXPECT_EQ(
        LetterheadComposer::importMainLetterhead(std::nullopt, stored).error(), LetterheadImportError::unreadable);
    EXPECT_EQ(
        LetterheadComposer::importMainLetterhead(QByteArray("x"), stored).error(), LetterheadImportError::notAPDF);

    // Only the first page of the picked file becomes the continuation page. It is black at (20,
    // 20), whereas the second page of newPair has its box at 200 mm and would be white there.
    const auto continuation = LetterheadComposer::importContinuationPage(newPair, newSingle);
    ASSERT_TRUE(continuation.ok());
    ASSERT_EQ(pageCount(continuation.value()), 2);
    EXPECT_EQ(greyAt(rasterOf(continuation.value(), 1), 20, 20), 0);
    // A continuation page needs a first page in front of it, so without a stored letterhead there
    // is nothing to compose.
    EXPECT_EQ(LetterheadComposer::importContinuationPage(newPair, std::nullopt).error(),
        LetterheadImportError::composeFailed);
    EXPECT_EQ(LetterheadComposer::importContinuationPage(encrypted(newPair, "geheim"), newSingle).error(),
        LetterheadImportError::encrypted);
}

namespace {

// A one-page letterhead whose page draws an image stream under an image filter and a lossless one,
// locked against changes only with AES-256: composing it decrypts the stream, and nothing may try
// to decode the image.
QByteArray encryptedLetterheadWithImageFilter()
{
    // Declared before source because qpdf keeps reading from this memory until the writer is done.
    const QByteArray plain = letterheadPDF({ logoPage });
    QPDF source;
    source.processMemoryFile("letterhead", plain.constData(), size_t(plain.size()));
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(source).getAllPages().at(0);
    // qCompress puts a four-byte length in front of the zlib data. Dropping it leaves what
    // FlateDecode expects.
    const QByteArray garbage = qCompress(QByteArray(64, '\x7f')).mid(4);
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&source);
    // Filters are applied in the listed order when decoding, so DCTDecode would come first and
    // meet zlib data instead of a JPEG. An attempt to decode the image therefore cannot succeed,
    // and the file is only usable if the stream is left as it is.
    image.replaceStreamData(garbage.toStdString(),
        QPDFObjectHandle::parse("[/DCTDecode /FlateDecode]"), QPDFObjectHandle::newNull());
    QPDFObjectHandle dictionary = image.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(8));
    dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(8));
    dictionary.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
    dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    // The second argument asks for a copy if the resources are shared, so that the new entry
    // changes this page alone.
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.hasKey("/XObject"))
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    resources.getKey("/XObject").replaceKey("/Im9", image);
    // Appended after the existing content. An image fills the unit square, so the matrix draws it
    // 40 by 40 points at (50, 50); q and Q keep that matrix from affecting anything else.
    page.addPageContents(QPDFObjectHandle::newStream(&source, "q 40 0 0 40 50 50 cm /Im9 Do Q"), false);
    QPDFWriter writer(source);
    writer.setOutputMemory();
    writer.setR6EncryptionParameters("", "owner-secret", true, true, true, true, true, true, qpdf_r3p_full, true);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// The filters of every image stream in the file, as qpdf reads them.
QStringList imageFilters(const QByteArray& pdf)
{
    QPDF document;
    document.processMemoryFile("composed", pdf.constData(), size_t(pdf.size()));
    QStringList filters;
    // Goes through all objects of the file and not only those used by a page, so images left
    // elsewhere are listed too. Streams without a subtype yield a null object for that key and are
    // skipped.
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
            filters.append(QString::fromStdString(object.getDict().getKey("/Filter").unparse()));
    }
    return filters;
}

} // namespace

TEST(Letterhead, ComposingDecodesLosslessFiltersOnlyAndLeavesImagesEncoded)
{
    const QByteArray stored = letterheadPDF({ logoPage, { { 150, 10, 40, 15 } } });
    const QByteArray withImage = encryptedLetterheadWithImageFilter();
    // The file opens without a password, so any failure below comes from composing it.
    ASSERT_EQ(pageCount(withImage), 1);
    // The first page is taken from the locked file and the second kept: the composition copies the image.
    const auto imported = LetterheadComposer::importMainLetterhead(withImage, stored);
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(pageCount(imported.value()), 2);
    // Exactly one image with both filters in their old order: the stream was copied in its encoded
    // form. The spaces inside the brackets are how qpdf writes an array.
    EXPECT_EQ(imageFilters(imported.value()), QStringList { QStringLiteral("[ /DCTDecode /FlateDecode ]") });
    // The received PDF whose attachment crashed qpdf's decryption serves as a first page as well.
    QFile crashing(QStringLiteral(PDF_FIXTURES_DIR "/encrypted-image-filtered-attachment.pdf"));
    ASSERT_TRUE(crashing.open(QIODevice::ReadOnly));
    const std::optional<QByteArray> composed
        = LetterheadComposer::composeLetterheadPDF({ { crashing.readAll(), 0 }, { stored, 1 } });
    ASSERT_TRUE(composed);
    EXPECT_EQ(pageCount(*composed), 2);
}

namespace {

// An endless stream without a size of its own that counts the bytes it hands out.
class EndlessStream : public QIODevice
{
public:
    // Unbuffered is essential for the count. A buffered device may read ahead in blocks, and
    // handedOut would then exceed what the caller asked for.
    EndlessStream() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 handedOut = 0;

protected:
    // Fills every request completely and never reports an end, so reading stops only at a limit
    // set by the caller.
    qint64 readData(char* data, qint64 maxSize) override
    {
        std::fill_n(data, maxSize, ' ');
        handedOut += maxSize;
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

// A file of the given size without writing its bytes.
QString sparseFile(const QTemporaryDir& folder, const QString& name, qint64 size)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

} // namespace

TEST(Letterhead, ReadingAPickedFile)
{
    constexpr qint64 limit = 20 * 1024 * 1024;
    // States the limit as a number of its own, so a changed constant is noticed here before the
    // checks at the boundary run.
    ASSERT_EQ(PDFLetterhead::maximumBytes, limit);
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    const QString exact = sparseFile(folder, QStringLiteral("exact.pdf"), limit);
    // The file holds no PDF and is still read. Reading checks size and access only; the content is
    // judged later by the validation.
    const auto read = LetterheadComposer::readLetterheadFile(exact);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().size(), limit);

    const QString larger = sparseFile(folder, QStringLiteral("larger.pdf"), limit + 1);
    const auto refused = LetterheadComposer::readLetterheadFile(larger);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), LetterheadImportError::tooLarge);

    // A known size over the limit is refused before a byte is read.
    EndlessStream known;
    EXPECT_EQ(LetterheadComposer::readLetterheadFile(known, limit + 1).error(), LetterheadImportError::tooLarge);
    EXPECT_EQ(known.handedOut, 0);
    // A stream of unknown size is read up to the limit and one byte, no further.
    EndlessStream unknown;
    EXPECT_EQ(LetterheadComposer::readLetterheadFile(unknown, std::nullopt).error(), LetterheadImportError::tooLarge);
    // The one extra byte is what tells a stream of exactly the permitted size from one that is too
    // long.
    EXPECT_EQ(unknown.handedOut, limit + 1);

    EXPECT_EQ(LetterheadComposer::readLetterheadFile(folder.filePath(QStringLiteral("missing.pdf"))).error(),
        LetterheadImportError::unreadable);
    // A folder exists but cannot be read as a file, and it gets the same reason as a missing path.
    EXPECT_EQ(LetterheadComposer::readLetterheadFile(folder.path()).error(), LetterheadImportError::unreadable);

    const QByteArray pdf = letterheadPDF({ logoPage });
    QFile small(folder.filePath(QStringLiteral("small.pdf")));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write(pdf);
    // Closing flushes the buffered bytes to disk; the composer opens the file by its name and
    // would otherwise see it incomplete.
    small.close();
    EXPECT_EQ(LetterheadComposer::readLetterheadFile(small.fileName()).value(), pdf);
}

TEST(Letterhead, FingerprintNoticesChanges)
{
    QByteArray data = letterheadPDF({ logoPage });
    const size_t fingerprint = LetterheadComposer::letterheadFingerprint(data);
    EXPECT_EQ(LetterheadComposer::letterheadFingerprint(QByteArray(data)), fingerprint);
    // Replaces a byte near the end and picks the other letter if it is already an x, so the data
    // really changes while its length stays the same.
    data[data.size() - 3] = data[data.size() - 3] == 'x' ? 'y' : 'x';
    EXPECT_NE(LetterheadComposer::letterheadFingerprint(data), fingerprint);
    EXPECT_NE(LetterheadComposer::letterheadFingerprint(QByteArray("ab")),
        LetterheadComposer::letterheadFingerprint(QByteArray("abc")));
}

// ---- Where continuation pages start -------------------------------------------------------------

TEST(Letterhead, ContinuationTopFollowsTheHeadAndTheDesign)
{
    struct Case
    {
        const char* name;
        bool continuationPage;
        std::optional<double> detectedMM;
        std::optional<double> designMM;
        std::optional<double> contentBottomMM;
        std::optional<double> expectedMM;
    };
    // A detected head gets 4 mm of clearance, so 30 becomes 34, while 20 would give only 24 and
    // changes nothing. A top set in the design replaces the detected one and is held between 15
    // and 200 mm. It must also leave 60 mm above the bottom zone: with 120 mm at the bottom the
    // limit is 297 - 60 - 120 = 117. With 33.5 mm it would be 203.5, so the 200 applies.
    const Case cases[] = {
        { "detected 20 mm stays above the usual top", true, 20.0, std::nullopt, 33.5, std::nullopt },
        { "detected 30 mm", true, 30.0, std::nullopt, 33.5, 34.0 },
        { "nothing detected", true, std::nullopt, std::nullopt, 33.5, std::nullopt },
        { "design 5 mm", true, std::nullopt, 5.0, 33.5, 15.0 },
        { "design wins over detection", true, 30.0, 50.0, 33.5, 50.0 },
        { "design 300 mm", true, std::nullopt, 300.0, 33.5, 200.0 },
        { "design 300 mm, deep bottom zone", true, std::nullopt, 300.0, 120.0, 841.89 / mm - 60 - 120 },
        { "footer zone as bottom", true, std::nullopt, 300.0, std::nullopt, 200.0 },
        { "no continuation page", false, 30.0, 50.0, 33.5, std::nullopt },
    };
    for (const Case& c : cases) {
        // Tiny images are enough, because only the presence of the continuation page matters; the
        // position of its head is given directly.
        PDFLetterhead letterhead { QImage(4, 4, QImage::Format_RGB32), std::nullopt, c.detectedMM };
        if (c.continuationPage)
            letterhead.continuationPage = QImage(4, 4, QImage::Format_RGB32);
        DesignSettings design = DesignSettings::standard();
        design.letterhead.continuationTopMM = c.designMM;
        PDFPageLayout layout;
        // Has to be set before the continuation is applied, since the upper limit for the top is
        // worked out from it.
        layout.contentBottomMM = c.contentBottomMM;
        layout.applyLetterheadContinuation(letterhead, design);
        ASSERT_EQ(layout.continuationTopMM.has_value(), c.expectedMM.has_value()) << c.name;
        if (c.expectedMM) {
            EXPECT_NEAR(*layout.continuationTopMM, *c.expectedMM, 1e-9) << c.name;
        }
    }
    PDFPageLayout untouched;
    // Without a letterhead the call leaves every compared field of the layout as it was.
    untouched.applyLetterheadContinuation(std::nullopt, DesignSettings::standard());
    EXPECT_EQ(untouched, PDFPageLayout());
}

// ---- Under the pages of a document --------------------------------------------------------------

using LetterheadDocumentTest = PDFCompanyTest;

TEST_F(LetterheadDocumentTest, PagesLieOnTheirLetterheadAndTheBillOnWhite)
{
    // First page: logo top right and a bank line at the very bottom; continuation page: a slim head.
    const QByteArray data
        = letterheadPDF({ { { 140, 15, 50, 20 }, { 20, 280, 170, 5 } }, { { 20, 12, 170, 10 }, { 20, 280, 170, 5 } } });
    const std::optional<PDFLetterhead> letterhead = LetterheadRasterizer::shared().letterhead(data);
    ASSERT_TRUE(letterhead && letterhead->continuationHeaderBottomMM);
    // The head is the box from 12 to 22 mm. The line at 280 mm belongs to the foot of the page and
    // does not extend it.
    EXPECT_NEAR(*letterhead->continuationHeaderBottomMM, 22, 0.15);

    DesignSettings design = DesignSettings::standard();
    design.letterhead.enabled = true;
    PDFPageLayout layout = PDFPageLayout::make(design, true);
    // Needs the rasterised letterhead and must come before the renderer is built, which receives
    // the layout. The detected 22 mm plus 4 mm of clearance give 26 mm.
    layout.applyLetterheadContinuation(letterhead, design);
    ASSERT_TRUE(layout.continuationTopMM);
    EXPECT_NEAR(*layout.continuationTopMM, 26, 0.15);

    PDFTemplateRenderer renderer(layout, PDFStyleConfiguration::base(), PDFFooterComponent(company, std::nullopt),
        letterhead, PDFTemplateRenderer::FooterMode::none);
    const Result<PDFCanvas*> canvas = renderer.beginDocument();
    ASSERT_TRUE(canvas.ok());
    // The renderer chooses the letterhead page by position: the first page of the document gets
    // the first page, the second gets the continuation page.
    renderer.beginPage();
    renderer.endPage();
    renderer.beginPage();
    // The last page ends with the bill on white, as the document flow draws it over a letterhead.
    const SwissQRBillComponent bill(SwissQRSamples::qrReferenceBill(), DocumentLanguage::german);
    (*canvas)->fillRect({ 0, 0, layout.pageWidth, 105 * mm }, PDFColor::grey(1));
    // The bill must follow the white area, which would otherwise cover it. The canvas counts
    // upwards from the bottom edge, so the area of 105 mm starts 192 mm below the top of the page.
    bill.drawSeparation(**canvas, layout.pageWidth);
    bill.drawReceipt(**canvas);
    bill.drawPaymentPart(**canvas);
    renderer.endPage();
    const Result<QByteArray> pdf = renderer.endDocument();
    ASSERT_TRUE(pdf.ok());
    SwissQRSamples::keepPDF(u"letterhead-two-pages-with-bill"_qs, *pdf);

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(*pdf);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 2);
    // Rendered at 216 dpi, three pixels per point, the scale greyAt expects.
    auto page = [&](int index) {
        return document->page(index)->renderToImage(72 * 3, 72 * 3).convertToFormat(QImage::Format_RGB32);
    };
    const QImage first = page(0);
    const QImage second = page(1);
    first.save(QStringLiteral(PDF_TEST_OUTPUT_DIR "/swissqr/letterhead-page-1.png"));
    second.save(QStringLiteral(PDF_TEST_OUTPUT_DIR "/swissqr/letterhead-page-2-with-bill.png"));
    // Limits of 60 and 200 replace exact black and white here, because the raster has been placed
    // in a PDF and rendered once more.
    EXPECT_LT(greyAt(first, 165, 25), 60);
    EXPECT_LT(greyAt(first, 100, 282), 60);
    // The logo exists only on the first page, and the slim head of the second ends at 22 mm, so
    // this point must be light.
    EXPECT_GT(greyAt(second, 165, 25), 200);
    EXPECT_LT(greyAt(second, 100, 15), 60);
    // The continuation letterhead's bottom line lies in the bill's zone and is painted over.
    EXPECT_GT(greyAt(second, 40, 282), 200);

    // The barcode reader works directly on these pixels, so the image has to stay alive during the
    // call. The line length is passed along because QImage pads its rows.
    const QImage grey = second.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::Result code = ZXing::ReadBarcode(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(),
                                                      ZXing::ImageFormat::Lum, int(grey.bytesPerLine())),
        ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    ASSERT_TRUE(code.isValid());
    // Compares the decoded bytes with the bill's payload, which shows that the letterhead beneath
    // leaves the code readable and its content intact.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(code.bytes().data()), qsizetype(code.bytes().size())),
        SwissQRSamples::qrReferenceBill().payloadText().toUtf8());
}

TEST_F(LetterheadDocumentTest, ACompanysLetterheadOnlyWhenItsDesignEnablesIt)
{
    LetterheadRasterizer& rasterizer = LetterheadRasterizer::shared();
    DesignSettings design = DesignSettings::standard();
    design.letterhead.enabled = true;
    company->setDesignSettings(design);
    // The switch alone is not enough: the design enables the letterhead, but the company has no
    // file yet.
    EXPECT_FALSE(rasterizer.letterhead(*company));
    company->setLetterheadPDFData(letterheadPDF({ logoPage }));
    EXPECT_TRUE(rasterizer.letterhead(*company));
    design.letterhead.enabled = false;
    company->setDesignSettings(design);
    // The file is still stored at this point, so the empty result comes from the design alone.
    EXPECT_FALSE(rasterizer.letterhead(*company));
}
