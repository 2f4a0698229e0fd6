// The signature block and the receipt box drawn on a page and read back.
#include "PDFTestSupport.h"

#include "pdf/blocks/PDFReceiptBox.h"
#include "pdf/blocks/PDFSignatureBlock.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTemplateRenderer.h"

namespace {

// Draws one block on an otherwise empty page without a footer and returns the PDF bytes together
// with the y at which the next block would start. Every block starts at y 600, and y grows
// upwards, so what stands lower on the page has the smaller value. The tests below compute the
// expected positions from the same base style the renderer is given. If the document cannot be
// started, the result is empty bytes and a y of 0.
template <typename Block> std::pair<QByteArray, double> drawn(const CompanyProfile* company, const Block& block)
{
    PDFTemplateRenderer renderer(PDFPageLayout {}, PDFStyleConfiguration::base(),
        PDFFooterComponent(company, DocumentLanguage::german), std::nullopt, PDFTemplateRenderer::FooterMode::none);
    Result<PDFCanvas*> canvas = renderer.beginDocument();
    if (!canvas)
        return {};
    renderer.beginPage();
    const double y = block.draw(**canvas, renderer.layout, renderer.style, 600);
    renderer.endPage();
    const Result<QByteArray> pdf = renderer.endDocument();
    return { pdf ? *pdf : QByteArray(), y };
}

} // namespace

using PDFSignatureReceiptTest = PDFCompanyTest;

TEST_F(PDFSignatureReceiptTest, SignatureFieldsOrAPlaceAndDateParagraph)
{
    const PDFStyleConfiguration style = PDFStyleConfiguration::base();
    // The switch for the signature fields is left alone: they are on by default.
    PDFSignatureBlock fields;
    fields.language = DocumentLanguage::german;
    fields.placeDateText = QStringLiteral("Berlin, 02.03.2026");
    const auto [withFields, fieldsY] = drawn(company, fields);
    const QList<PDFWord> words = PDFReadBack::words(withFields);
    const PDFWord place = PDFReadBack::find(words, QStringLiteral("Berlin,"));
    const PDFWord caption = PDFReadBack::find(words, QStringLiteral("Unterschrift"));
    // A word that was not found comes back with an empty text, and its position would mean nothing
    // in the checks below.
    ASSERT_FALSE(place.text.isEmpty());
    ASSERT_FALSE(caption.text.isEmpty());
    // The place stands just above the line 34 pt below the start; the captions under the lines.
    EXPECT_NEAR(place.bottom, 600 - 34 + 4, 3);
    EXPECT_LT(caption.top, 600 - 34);
    // Down 34 to the line, then the caption with a gap of 3, then one line spacing.
    EXPECT_DOUBLE_EQ(fieldsY, 600 - 34 - style.tinyFontSize - 3 - style.lineSpacing);

    PDFSignatureBlock paragraph = fields;
    paragraph.showsSignatureFields = false;
    const auto [withoutFields, paragraphY] = drawn(company, paragraph);
    EXPECT_FALSE(PDFReadBack::text(withoutFields).contains(QStringLiteral("Unterschrift")));
    EXPECT_NEAR(PDFReadBack::find(PDFReadBack::words(withoutFields), QStringLiteral("Berlin,")).bottom,
        600 - style.lineSpacing, 3);
    // One line of body text with a line spacing above and below it.
    EXPECT_DOUBLE_EQ(paragraphY, 600 - style.lineSpacing - style.bodyFontSize - style.lineSpacing);

    PDFSignatureBlock nothing;
    nothing.showsSignatureFields = false;
    // Without fields and text the block takes no room, not even a spacing.
    EXPECT_DOUBLE_EQ(drawn(company, nothing).second, 600);
}

TEST_F(PDFSignatureReceiptTest, ReceiptBoxRowsSkipEmptyLabelsAndKeepEmptyValueLines)
{
    const PDFStyleConfiguration style = PDFStyleConfiguration::base();
    PDFReceiptBox box;
    box.title = QStringLiteral("Betrag erhalten");
    box.amountText = QStringLiteral("119,00 €");
    // The first value has three lines, the middle one empty. The second row has no label and must
    // vanish together with its value.
    box.rows = { { QStringLiteral("Von"), QStringLiteral("Kunde GmbH\n\nHauptstraße 5") },
        { QString(), QStringLiteral("Unsichtbar") }, { QStringLiteral("Für"), QStringLiteral("RE-2026-0042") } };
    const auto [pdf, y] = drawn(company, box);
    const QList<PDFWord> words = PDFReadBack::words(pdf);
    EXPECT_TRUE(PDFReadBack::find(words, QStringLiteral("Unsichtbar")).text.isEmpty());
    const PDFWord from = PDFReadBack::find(words, QStringLiteral("Von"));
    const PDFWord street = PDFReadBack::find(words, QStringLiteral("Hauptstraße"));
    const PDFWord forLabel = PDFReadBack::find(words, QStringLiteral("Für"));
    const double line = style.bodyFontSize + style.lineSpacing;
    // The empty piece between the two line feeds takes one line.
    EXPECT_NEAR(from.bottom - street.bottom, 2 * line, 1);
    // The next row follows after one line and one extra spacing, so the skipped row leaves no gap.
    EXPECT_NEAR(street.bottom - forLabel.bottom, line + style.lineSpacing, 1);
    // The amount ends 12 pt inside the strip's right edge.
    const PDFWord currency = PDFReadBack::find(words, QStringLiteral("€"));
    EXPECT_NEAR(currency.right, PDFPageLayout {}.pageWidth - PDFPageLayout {}.marginRight - 12, 2);
    // Without a note the box ends one line spacing below the last value line.
    const double stripBottom = 600 + style.bodyFontSize - (style.titleFontSize + 24);
    const double firstRow = stripBottom - style.sectionSpacing - style.bodyFontSize;
    // Three lines for the first row and one for the last, each row followed by a line spacing.
    EXPECT_DOUBLE_EQ(y, firstRow - 3 * line - style.lineSpacing - line - style.lineSpacing);
}
