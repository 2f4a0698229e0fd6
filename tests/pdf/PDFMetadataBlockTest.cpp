// The rows of the info block, their placement and the texts made for them.
#include "PDFTestSupport.h"

#include "pdf/blocks/PDFMetadataBlock.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTemplateRenderer.h"
#include "pdf/render/PDFTypesetter.h"
#include "format/DocumentDateFormatting.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Noon local time lies twelve hours from either midnight, so a small shift of the clock does not
// turn the day under test into its neighbour.
Date metadataDay(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0)));
}

// Keeps the order in which rows() returns them, so one comparison with a list checks order,
// presence and absence of rows together.
QStringList labels(const PDFMetadataBlock& block)
{
    QStringList result;
    for (const PDFMetadataBlock::Row& row : block.rows())
        result.append(row.label);
    return result;
}

// Sets just title, number, date and language. The number kind and the optional fields keep their
// defaults, so each test adds what its rows depend on.
PDFMetadataBlock invoiceBlock()
{
    PDFMetadataBlock block;
    block.title = u"RECHNUNG"_qs;
    block.documentNumber = u"RE-2026-0042"_qs;
    block.documentDate = metadataDay(2026, 3, 2);
    block.language = DocumentLanguage::german;
    return block;
}

} // namespace

// One block is filled step by step and rows() is asked again after each step, so the rows must
// follow the current field values.
TEST(PDFMetadataBlockTest, RowsInTheirFixedOrder)
{
    PDFMetadataBlock block = invoiceBlock();
    // The block still holds the number RE-2026-0042 here; the receipt kind alone suppresses its
    // row and leaves the date.
    block.numberKind = PDFMetadataBlock::NumberKind::receipt;
    EXPECT_EQ(labels(block), QStringList { u"Datum:"_qs });
    block.numberKind = PDFMetadataBlock::NumberKind::invoice;
    // An empty number does not drop the row of an invoice: label and position stay, with an empty
    // value. That differs from the optional fields below, where blank text means no row.
    block.documentNumber.clear();
    EXPECT_EQ(block.rows().value(0), (PDFMetadataBlock::Row { u"Rechnungsnr.:"_qs, QString() }));

    block.dueDate = metadataDay(2026, 3, 16);
    block.customerNumber = u"K-1001"_qs;
    // Text made of blanks and tabs counts as absent, so the list below has no row for it.
    block.customerVATID = u" \t "_qs;
    // From here the fields are assigned in another order than they print. The customer number, set
    // earlier, still comes after the source and delivery rows.
    block.source = PDFMetadataBlock::Source { PDFMetadataBlock::SourceKind::quote, u"AN-2026-7"_qs };
    block.originalInvoice
        = PDFMetadataBlock::OriginalInvoice { PDFMetadataBlock::OriginalInvoiceKind::cancelled, u"RE-2026-0001"_qs };
    // The false marks goods not yet delivered, which selects the label for an expected delivery.
    block.goodsDelivery = PDFMetadataBlock::GoodsDelivery { false, metadataDay(2026, 3, 20) };
    block.deliveryDate = metadataDay(2026, 3, 1);
    // The reference is set but empty, which must give no row, just as if it had not been set.
    block.purchaseOrderReference = QString();
    block.sellerTaxID = PDFMetadataBlock::SellerTaxID { u"MWST-Nr.:"_qs, u"CHE-123.456.789 MWST"_qs };
    EXPECT_EQ(labels(block),
        (QStringList { u"Rechnungsnr.:"_qs, u"Datum:"_qs, u"Storno zu:"_qs, u"Zu Angebot:"_qs, u"Leistungsdatum:"_qs,
            u"Voraussichtl. Lieferung:"_qs, u"Kundennr.:"_qs, u"Fällig am:"_qs, u"MWST-Nr.:"_qs }));
    // The date sits at index 1 because the empty number still occupies index 0.
    EXPECT_EQ(block.rows().at(1).value, u"02.03.2026"_qs);
}

// Both fields feed the last row. An empty day text does not count as given, so the period shows
// first; once there is text, the days take that place.
TEST(PDFMetadataBlockTest, ServiceDaysWinOverThePeriod)
{
    PDFMetadataBlock block = invoiceBlock();
    // The first to the last day of March is a full month, so the row reads "März 2026" instead of
    // two dates.
    block.servicePeriod = PDFMetadataBlock::Period { metadataDay(2026, 3, 1), metadataDay(2026, 3, 31) };
    block.serviceDays = QString();
    EXPECT_EQ(block.rows().last(), (PDFMetadataBlock::Row { u"Leistungszeitraum:"_qs, u"März 2026"_qs }));
    block.serviceDays = u"2., 3. und 9. März 2026"_qs;
    EXPECT_EQ(block.rows().last(), (PDFMetadataBlock::Row { u"Leistungstage:"_qs, u"2., 3. und 9. März 2026"_qs }));
}

// A period shrinks to month and year when it runs from the first to the last day of one month;
// otherwise both dates are written in the form of the language.
TEST(PDFMetadataBlockTest, PeriodTexts)
{
    EXPECT_EQ(DocumentDateFormatting::monthYear(metadataDay(2026, 3, 1), metadataDay(2026, 3, 31), u"de"_qs), u"März 2026"_qs);
    // February 2026 has 28 days, so the check for a full month has to know the real length of the
    // month.
    EXPECT_EQ(DocumentDateFormatting::monthYear(metadataDay(2026, 2, 1), metadataDay(2026, 2, 28), u"en"_qs), u"February 2026"_qs);
    // One day short of the month's end is enough to bring back both dates; the next case does the
    // same with a start one day late.
    EXPECT_EQ(DocumentDateFormatting::monthYear(metadataDay(2026, 3, 1), metadataDay(2026, 3, 30), u"de"_qs),
        u"01.03.2026 \u2013 30.03.2026"_qs);
    EXPECT_EQ(DocumentDateFormatting::monthYear(metadataDay(2026, 3, 2), metadataDay(2026, 3, 31), u"fr"_qs),
        u"02/03/2026 \u2013 31/03/2026"_qs);
    EXPECT_EQ(PDFMetadataBlock::correctedInvoiceLine(u"RE-1"_qs, metadataDay(2026, 1, 5), DocumentLanguage::german),
        u"RE-1 vom 05.01.2026"_qs);
    // Without a date the line is the bare number, with no joining word left over.
    EXPECT_EQ(PDFMetadataBlock::correctedInvoiceLine(u"RE-1"_qs, std::nullopt, DocumentLanguage::english), u"RE-1"_qs);
}

// Plain filling would give "aaaa bbbb cccc" and then "dddd" alone. The wrap moves "cccc" down so
// that the last line has two words.
TEST(PDFMetadataBlockTest, WrappedLinesTakeALonelyLastWordsNeighbourAlong)
{
    const PDFFont font { u"HelveticaNeue"_qs, 10 };
    // Measured with the font that wraps the text, so the test does not rest on fixed glyph widths.
    // The extra 0.5 keeps rounding from pushing out the third word.
    const double width = PDFTypesetter::textWidth(u"aaaa bbbb cccc"_qs, font) + 0.5;
    EXPECT_EQ(PDFMetadataBlock::wrappedLines(u"aaaa bbbb cccc dddd"_qs, font, width),
        (QStringList { u"aaaa bbbb"_qs, u"cccc dddd"_qs }));
    // No word fits a width of 1, so each gets a line of its own. The double blank separates words
    // like a single one and leaves no empty entry.
    EXPECT_EQ(PDFMetadataBlock::wrappedLines(u"aaaa  bbbb"_qs, font, 1), (QStringList { u"aaaa"_qs, u"bbbb"_qs }));
    // A word wider than the line stays whole.
    EXPECT_EQ(PDFMetadataBlock::wrappedLines(u"einwort"_qs, font, 1), QStringList { u"einwort"_qs });
    // The neighbour stays when the pair would not fit.
    const double narrow = PDFTypesetter::textWidth(u"aaaa bbbb"_qs, font) + 0.5;
    // "bbbb ccccccccccc" is wider than the measured "aaaa bbbb", so moving the neighbour would
    // overflow the last line.
    EXPECT_EQ(PDFMetadataBlock::wrappedLines(u"aaaa bbbb ccccccccccc"_qs, font, narrow),
        (QStringList { u"aaaa bbbb"_qs, u"ccccccccccc"_qs }));
}

class PDFMetadataCompanyTest : public PDFCompanyTest
{
};

// The steps build on each other through the one company: no Swiss country, then a VAT ID, then a
// blank one, then no tax number either.
TEST_F(PDFMetadataCompanyTest, SwissSellerTaxID)
{
    EXPECT_FALSE(PDFMetadataBlock::swissSellerTaxID(*company, DocumentLanguage::german).has_value());
    // The lower-case code has to be recognised as Switzerland too.
    company->setCountry(u"ch"_qs);
    company->setVatID(u" CHE-123.456.789 MWST\n"_qs);
    const auto vat = PDFMetadataBlock::swissSellerTaxID(*company, DocumentLanguage::german);
    ASSERT_TRUE(vat.has_value());
    EXPECT_EQ(vat->label, u"MWST-Nr.:"_qs);
    EXPECT_EQ(vat->value, u"CHE-123.456.789 MWST"_qs);
    // A blank VAT ID falls back to the tax number, under the label "UID:". Removing that number
    // below leaves nothing to show.
    company->setVatID(u"  "_qs);
    EXPECT_EQ(PDFMetadataBlock::swissSellerTaxID(*company, DocumentLanguage::german)->label, u"UID:"_qs);
    company->setTaxNumber(std::nullopt);
    EXPECT_FALSE(PDFMetadataBlock::swissSellerTaxID(*company, DocumentLanguage::german).has_value());
}

// Draws a block with one long value and reads the words back: the short values must start at the
// same x as the long one.
TEST_F(PDFMetadataCompanyTest, AWideValueMovesTheWholeValueColumn)
{
    PDFMetadataBlock block = invoiceBlock();
    block.numberKind = PDFMetadataBlock::NumberKind::invoice;
    block.customerNumber = u"K-1007"_qs;
    block.quoteReference = u"AN-2026-0012 vom 02.03.2026"_qs;
    block.deliveryDate = metadataDay(2026, 3, 20);
    // The footer is switched off, so the words read back come from the block and the margin check
    // covers just its text.
    PDFTemplateRenderer renderer(PDFPageLayout {}, PDFStyleConfiguration::base(),
        PDFFooterComponent(company, DocumentLanguage::german), std::nullopt, PDFTemplateRenderer::FooterMode::none);
    // The canvas comes from beginDocument, drawing happens between beginPage and endPage, and the
    // bytes exist only after endDocument.
    Result<PDFCanvas*> canvas = renderer.beginDocument();
    ASSERT_TRUE(canvas);
    renderer.beginPage();
    (void)block.draw(**canvas, renderer.layout, renderer.style);
    renderer.endPage();
    const Result<QByteArray> pdf = renderer.endDocument();
    ASSERT_TRUE(pdf);

    std::optional<double> numberX;
    std::optional<double> customerX;
    std::optional<double> quoteX;
    // The long value comes back as separate words. Its first one, "AN-2026-0012", marks the left
    // edge of the value.
    for (const PDFWord& word : PDFReadBack::words(*pdf)) {
        if (word.text == u"RE-2026-0042"_qs)
            numberX = word.x;
        else if (word.text == u"K-1007"_qs)
            customerX = word.x;
        else if (word.text == u"AN-2026-0012"_qs)
            quoteX = word.x;
    }
    // Stops the test if a word was not found, since the comparisons below dereference all three
    // positions.
    ASSERT_TRUE(numberX && customerX && quoteX);
    EXPECT_NEAR(*quoteX, *numberX, 0.5);
    EXPECT_NEAR(*customerX, *numberX, 0.5);
    // The value ends inside the right margin.
    for (const PDFWord& word : PDFReadBack::words(*pdf))
        EXPECT_LE(word.right, renderer.layout.pageWidth - renderer.layout.marginRight + 0.5) << qPrintable(word.text);
}
