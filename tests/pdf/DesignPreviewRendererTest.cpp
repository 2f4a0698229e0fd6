// The design preview: the sample invoices, the edited accent and letterhead, the user's store left
// untouched, and the page pictures.
#include "PDFDocumentTestSupport.h"

#include "pdf/design/DesignPreviewRenderer.h"

#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "store/FetchRequest.h"
#include "store/ObjectContext.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace {

// Renders sample invoices with the design preview and reads the PDFs back as text, page counts and
// single pixels of a thumbnail. The cairo helpers make a letterhead that is nothing but a black
// band, so one pixel near the top tells whether it was drawn. The renderer keeps its samples in a
// context of its own, and the tests check that the user's context gains no invoice. Both ways of
// drawing are covered, on the caller's thread and on the renderer's own.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// A one-page letterhead: a black band across the top.
QByteArray letterheadPDF()
{
    // cairo writes into this array through its address until the surface is finished, so it has to
    // live longer than the surface.
    QByteArray bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&appendTo, &bytes, 595.28, 841.89);
    cairo_t* context = cairo_create(surface);
    // The band is 40 of 841.89 points high, almost 5 % of the page, so a sample at 1 % of the
    // height lies well inside it. cairo fills in opaque black unless told otherwise.
    cairo_rectangle(context, 0, 0, 595.28, 40);
    cairo_fill(context);
    cairo_show_page(context);
    cairo_destroy(context);
    // Finishing writes the end of the PDF to the stream. Before this call the bytes are not a
    // complete document.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// The fractions run from 0 to just below 1, since 1 would fall one pixel outside. In an image 680
// wide, 0.5 reads column 340.
QColor pixelAt(const QImage& image, double xFraction, double yFraction)
{
    return image.pixelColor(int(xFraction * image.width()), int(yFraction * image.height()));
}

} // namespace

class DesignPreviewRendererTest : public PDFDocumentTest
{ };

// 40 lines are enough to see the cycle: 39 is a multiple of 3, so the last line equals the first.
// The short sample then checks the totals of one full cycle.
TEST_F(DesignPreviewRendererTest, SamplesCycleThroughThreeLines)
{
    DesignPreviewRenderer renderer;
    Invoice* sample = renderer.makeSampleInvoice(40);
    const QList<InvoiceLineItem*> lines = sample->sortedLineItems();
    ASSERT_EQ(lines.size(), 40);
    EXPECT_EQ(lines.at(0)->quantity(), 6);
    EXPECT_EQ(lines.at(1)->unitPrice(), 148.5);
    EXPECT_EQ(lines.at(2)->vatRate(), 0.07);
    EXPECT_EQ(lines.at(39)->name(), lines.at(0)->name());
    EXPECT_EQ(lines.at(39)->unitPrice(), 90);
    // 540 + 148.50 at 19 %, 90 at 7 % per three lines.
    Invoice* shortSample = renderer.makeSampleInvoice(3);
    EXPECT_NEAR(shortSample->netTotal(), 778.5, 1e-9);
    // 19 % of 688.50 is 130.815, rounded to 130.82 before the 6.30 for the 7 % line is added.
    // Rounding is done per rate, not on the total.
    EXPECT_NEAR(shortSample->vatTotal(), 130.82 + 6.3, 1e-9);
    EXPECT_EQ(shortSample->invoiceNumber(), QStringLiteral("RE-2026-0042"));
    // A count of zero still gives one line, so a sample is never empty.
    EXPECT_EQ(renderer.makeSampleInvoice(0)->lineItems().size(), 1);
}

// Checks the rates on the lines first and then in the drawn text. One renderer draws for Germany,
// Switzerland and Germany again, so a sample kept from an earlier call must not bring its old
// rates along.
TEST_F(DesignPreviewRendererTest, SamplesCarryTheRatesOfTheCompanysCountry)
{
    DesignPreviewRenderer renderer;
    const QList<InvoiceLineItem*> swiss = renderer.makeSampleInvoice(3, TaxRegion::switzerland)->sortedLineItems();
    ASSERT_EQ(swiss.size(), 3);
    EXPECT_EQ(swiss.at(0)->vatRate(), 0.081);
    EXPECT_EQ(swiss.at(1)->vatRate(), 0.081);
    EXPECT_EQ(swiss.at(2)->vatRate(), 0.026);

    // A Swiss company's preview shows its own rates; a German one afterwards the German ones.
    DesignSettings design;
    const QByteArray german = bytes(renderer.render(*company, design, std::nullopt, std::nullopt, false));
    EXPECT_TRUE(allText(german).contains(QStringLiteral("19 %"))) << qPrintable(allText(german));
    company->setCountry(QStringLiteral("CH"));
    const QString text = allText(bytes(renderer.render(*company, design, std::nullopt, std::nullopt, false)));
    EXPECT_FALSE(text.contains(QStringLiteral("19 %"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("8.1 %"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("2.6 %"))) << qPrintable(text);
    company->setCountry(QStringLiteral("DE"));
    EXPECT_TRUE(allText(bytes(renderer.render(*company, design, std::nullopt, std::nullopt, false))).contains(QStringLiteral("19 %")));
}

TEST_F(DesignPreviewRendererTest, RendersWithTheEditedDesignAndLeavesTheUsersStoreAlone)
{
    // With everything saved beforehand, a change found in the user's context later can only come
    // from the renderer.
    ASSERT_SAVED(view());
    DesignPreviewRenderer renderer;
    DesignSettings design;
    const QByteArray first = bytes(renderer.render(*company, design, std::nullopt, std::nullopt, false));
    EXPECT_TRUE(allText(first).contains(QStringLiteral("RE-2026-0042")));
    // The last argument asks for the long sample, which has to run over to a second page.
    const QByteArray longSample = bytes(renderer.render(*company, design, std::nullopt, std::nullopt, true));
    EXPECT_GE(pageCount(longSample), 2);
    keep(longSample, QStringLiteral("design-preview-long"));

    // The samples are made once and kept.
    const int invoices = renderer.context().count(FetchRequest(Invoice::entityDescription())).valueOr(-1);
    (void)renderer.render(*company, design, std::nullopt, std::nullopt, false);
    EXPECT_EQ(renderer.context().count(FetchRequest(Invoice::entityDescription())).valueOr(-1), invoices);
    EXPECT_FALSE(view().hasChanges());
    // A failed count gives -1, which keeps it apart from a true zero.
    EXPECT_EQ(view().count(FetchRequest(Invoice::entityDescription())).valueOr(-1), 0);

    // A letterhead handed in is drawn only while the edited design enables it.
    const std::optional<QImage> plain = DesignPreviewRenderer::thumbnail(first, 0, 340);
    ASSERT_TRUE(plain);
    // The width asked for was 340 and the picture has twice as many pixels.
    EXPECT_EQ(plain->width(), 680);
    // The same spot is read on a page without letterhead, so black there later can only be the
    // band.
    EXPECT_NE(pixelAt(*plain, 0.5, 0.01), QColor(Qt::black));
    const QByteArray band = letterheadPDF();
    const QByteArray off = bytes(renderer.render(*company, design, std::nullopt, band, false));
    // The band is handed in, but the design does not enable the letterhead yet, so it must not
    // show.
    EXPECT_NE(pixelAt(*DesignPreviewRenderer::thumbnail(off, 0, 340), 0.5, 0.01), QColor(Qt::black));
    design.letterhead.enabled = true;
    const QByteArray on = bytes(renderer.render(*company, design, std::nullopt, band, false));
    const QColor top = pixelAt(*DesignPreviewRenderer::thumbnail(on, 0, 340), 0.5, 0.01);
    // Near black is enough, since scaling the page to a picture may alter the pure colour a
    // little.
    EXPECT_LT(top.lightness(), 40);
    keep(on, QStringLiteral("design-preview-letterhead"));

    // Pages count from 0, and the short sample has only one, so page 1 gives no picture. Bytes
    // that are no PDF give none either.
    EXPECT_FALSE(DesignPreviewRenderer::thumbnail(first, 1, 340));
    EXPECT_FALSE(DesignPreviewRenderer::thumbnail(QByteArray("kein PDF"), 0, 340));
}

// Three sources of the accent are compared: the edited one, the stored one alone, and the stored
// one beside a text that is no colour.
TEST_F(DesignPreviewRendererTest, AnEditedAccentWinsUnlessItIsNoColour)
{
    company->setAccentColorHex(QStringLiteral("#00AA00"));
    DesignSettings design;
    EXPECT_EQ(PDFGenerator::forCompany(*company, design, QStringLiteral("#FF0000"), std::nullopt).style.primaryColor,
        (PDFColor { 1, 0, 0, 1 }));
    const PDFColor stored = PDFGenerator::forCompany(*company).style.primaryColor;
    EXPECT_EQ(PDFGenerator::forCompany(*company, design, QStringLiteral("kein Farbwert"), std::nullopt).style.primaryColor,
        stored);
    // 0xAA is 170, so green is 170 / 255, about 0.667. This shows that the colour fallen back to
    // is the company's, not a built-in one.
    EXPECT_NEAR(stored.green, 0xAA / 255.0, 1e-6);
}

TEST_F(DesignPreviewRendererTest, ARendererOnItsOwnThreadDrawsTheProfileAsItStandsAtTheCall)
{
    company->setCompanyName(QStringLiteral("Tischlerei Eigenfaden"));
    company->setLetterheadPDFData(letterheadPDF());
    ASSERT_SAVED(view());
    DesignPreviewRenderer renderer(DesignPreviewRenderer::Thread::own);
    DesignSettings design;
    design.letterhead.enabled = true;

    // Blocks until the other thread is done and turns a drawing without a result into an empty
    // array. The count is checked first, because a future without a result has none to hand out.
    auto drawn = [](QFuture<std::optional<QByteArray>> future) {
        future.waitForFinished();
        EXPECT_EQ(future.resultCount(), 1);
        return future.resultCount() == 1 ? future.result().value_or(QByteArray()) : QByteArray();
    };
    // The stored letterhead of the profile is drawn when none is handed in, as on the caller's thread.
    const QByteArray beside = drawn(renderer.renderOnOwnThread(*company, design, QStringLiteral("#FF0000"), std::nullopt, false));
    EXPECT_TRUE(allText(beside).contains(QStringLiteral("Tischlerei Eigenfaden")));
    EXPECT_TRUE(allText(beside).contains(QStringLiteral("RE-2026-0042")));
    const std::optional<QImage> picture = DesignPreviewRenderer::thumbnail(beside, 0, 340);
    ASSERT_TRUE(picture);
    EXPECT_LT(pixelAt(*picture, 0.5, 0.01).lightness(), 40);

    // A change made after one call reaches the next; the profile's own context is left alone.
    company->setCompanyName(QStringLiteral("Schreinerei Zweitname"));
    // The new name was set but not saved, so the call must take the profile as it stands in
    // memory, not as it was last stored.
    const QByteArray later = drawn(renderer.renderOnOwnThread(*company, design, std::nullopt, std::nullopt, true));
    EXPECT_TRUE(allText(later).contains(QStringLiteral("Schreinerei Zweitname")));
    EXPECT_FALSE(allText(later).contains(QStringLiteral("Tischlerei Eigenfaden")));
    EXPECT_GE(pageCount(later), 2);
    EXPECT_EQ(view().count(FetchRequest(Invoice::entityDescription())).valueOr(-1), 0);
}
