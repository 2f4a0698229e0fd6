// The totals and deductions blocks totalsDrawn on a page and read back: which rows, in which order, with
// which amounts, by tax mode and price entry.
#include "PDFTestSupport.h"

#include "pdf/blocks/PDFPaymentsBlock.h"
#include "pdf/blocks/PDFTotalsBlock.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTemplateRenderer.h"

#include <QDate>
#include <QTimeZone>

#include <functional>

namespace {

// The block totalsDrawn at the top of a page, and the page's text in reading order.
QByteArray totalsDrawn(const CompanyProfile* company,
    const std::function<double(PDFCanvas&, const PDFPageLayout&, const PDFStyleConfiguration&, double)>& draw)
{
    // Neither head nor footer is drawn, so each word read back comes from the draw callback.
    PDFTemplateRenderer renderer(PDFPageLayout {}, PDFStyleConfiguration::base(),
        PDFFooterComponent(company, DocumentLanguage::german), std::nullopt, PDFTemplateRenderer::FooterMode::none);
    Result<PDFCanvas*> canvas = renderer.beginDocument();
    // Empty bytes read back as no words, so a test that expects labels fails on its own check.
    if (!canvas)
        return {};
    // Drawing has to happen between beginPage() and endPage(), and the bytes exist only after
    // endDocument(). The block starts at y = 700 and its returned end position is dropped here; a
    // test that needs it stores it inside its callback.
    renderer.beginPage();
    (void)draw(**canvas, renderer.layout, renderer.style, 700);
    renderer.endPage();
    const Result<QByteArray> pdf = renderer.endDocument();
    return pdf ? *pdf : QByteArray();
}

// The labels found, top to bottom.
QStringList labelsTopDown(const QByteArray& pdf, const QStringList& wanted)
{
    // Heights are stored negated because y grows upwards: rows at 690 and 670 become -690 and
    // -670, and the ascending sort puts the upper one first. Repeated labels are kept, so two VAT
    // rows give two entries.
    QList<std::pair<double, QString>> found;
    for (const PDFWord& word : PDFReadBack::words(pdf))
        if (wanted.contains(word.text))
            found.append({ -word.bottom, word.text });
    std::sort(found.begin(), found.end());
    QStringList result;
    for (const auto& entry : found)
        result.append(entry.second);
    return result;
}

// The amounts fit together: 200 - 20 = 180 net, 90 × 0.19 = 17.1 and 90 × 0.07 = 6.3 VAT, and 180
// + 17.1 + 6.3 = 203.4 gross. Tests change single fields of the returned copy.
PDFTotalsBlock twoRates()
{
    PDFTotalsBlock block;
    block.language = DocumentLanguage::german;
    block.subtotalNet = 200;
    block.discountNet = 20;
    block.discountGross = 22.7;
    block.discountIsPercentage = true;
    block.discountValue = 10;
    block.netTotal = 180;
    block.vatBreakdown = { { 0.19, 90, 17.1, false }, { 0.07, 90, 6.3, false } };
    block.grossTotal = 203.4;
    return block;
}

// Noon lies far from both midnights, so a small shift in time does not move the date to a
// neighbouring day.
Date totalsDay(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), QTimeZone::systemTimeZone()));
}

} // namespace

using PDFTotalsBlockTest = PDFCompanyTest;

TEST_F(PDFTotalsBlockTest, RowsByPriceEntryAndTaxMode)
{
    // Each entry is a single word, since labelsTopDown() compares whole poppler words. "Rabatt"
    // therefore matches the first word of "Rabatt (10 %)".
    const QStringList labels { QStringLiteral("Zwischensumme"), QStringLiteral("Rabatt"), QStringLiteral("Nettobetrag"),
        QStringLiteral("MwSt."), QStringLiteral("Gesamtbetrag") };
    // One combination of price entry, tax mode and net discount, with the labels expected from top
    // to bottom. "MwSt." appears twice where both rates get a row.
    struct Case
    {
        const char* name;
        bool gross;
        TaxMode mode;
        double discountNet;
        QStringList expected;
    };
    const Case cases[] = {
        { "net order, regular", false, TaxMode::regular, 20,
            { "Zwischensumme", "Rabatt", "Nettobetrag", "MwSt.", "MwSt.", "Gesamtbetrag" } },
        { "gross order: total first, net last", true, TaxMode::regular, 20,
            { "Zwischensumme", "Rabatt", "Gesamtbetrag", "MwSt.", "MwSt.", "Nettobetrag" } },
        { "small business: no VAT rows", false, TaxMode::kleinunternehmer, 20,
            { "Zwischensumme", "Rabatt", "Nettobetrag", "Gesamtbetrag" } },
        { "margin scheme: no net amount", false, TaxMode::marginSecondHand, 20,
            { "Zwischensumme", "Rabatt", "Gesamtbetrag" } },
        { "discount of half a cent: no discount rows", false, TaxMode::regular, 0.005,
            { "Nettobetrag", "MwSt.", "MwSt.", "Gesamtbetrag" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh block for each case keeps one case's settings out of the next.
        PDFTotalsBlock block = twoRates();
        block.pricesIncludeVat = c.gross;
        block.taxMode = c.mode;
        // Only the net discount varies; discountGross stays 22.7 throughout. The half-cent case
        // thus shows that a net discount of 0.005 is enough to drop both the discount and the
        // subtotal row, whatever the gross value says.
        block.discountNet = c.discountNet;
        const QByteArray pdf = totalsDrawn(
            company, [&](PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) {
                return block.draw(canvas, layout, style, y);
            });
        EXPECT_EQ(labelsTopDown(pdf, labels), c.expected) << qPrintable(PDFReadBack::text(pdf));
        const QString text = PDFReadBack::text(pdf);
        // Comparing with c.gross checks both directions: the "enthaltene" wording must appear with
        // gross prices and must be absent with net prices.
        EXPECT_EQ(text.contains(QStringLiteral("enthaltene 19 % MwSt. auf 90,00 17,10 €")), c.gross);
        // The limit itself counts as no discount, matching the 0.005 case above.
        if (c.discountNet > 0.005) {
            EXPECT_TRUE(text.contains(QStringLiteral("Rabatt (10 %)")));
            EXPECT_TRUE(text.contains(c.gross ? QStringLiteral("-22,70 €") : QStringLiteral("-20,00 €")));
            // The subtotal is the total before the discount, on the side the prices were entered:
            // gross 203.40 + 22.70 = 226.10, net 180.00 + 20.00 = 200.00.
            EXPECT_TRUE(text.contains(c.gross ? QStringLiteral("226,10 €") : QStringLiteral("200,00 €")));
        }
        // The legal note of the mode follows the rows.
        if (c.mode == TaxMode::kleinunternehmer) {
            EXPECT_TRUE(text.contains(QStringLiteral("§ 19"))) << qPrintable(text);
        }
    }
}

TEST_F(PDFTotalsBlockTest, ExemptRowLabelAndSwissAmounts)
{
    PDFTotalsBlock block;
    block.language = DocumentLanguage::german;
    block.country = CompanyCountry::switzerland;
    block.numberFormatter = PDFNumberFormatter::decimal(QStringLiteral("de_CH"), 2, 2);
    block.netTotal = 1100;
    // 1000 × 0.081 = 81, and 1100 + 81 gives the total of 1181. The last flag marks the 0 % part
    // as exempt, which is what the "Steuerfrei" label is expected for.
    block.vatBreakdown = { { 0.081, 1000, 81, false }, { 0, 100, 0, true } };
    block.grossTotal = 1181;
    // The blank line in the middle checks that the text after it is still drawn.
    block.exemptionNote = QStringLiteral("Steuerbefreit\n\nnach Art. 21");
    const QString text = PDFReadBack::text(totalsDrawn(
        company, [&](PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) {
            return block.draw(canvas, layout, style, y);
        }));
    EXPECT_TRUE(text.contains(QStringLiteral("8.1 % MWST auf 1’000.00"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Steuerfrei (0 %) auf 100.00"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("1’181.00 CHF")));
    EXPECT_TRUE(text.contains(QStringLiteral("Steuerbefreit")));
    EXPECT_TRUE(text.contains(QStringLiteral("nach Art. 21")));
}

TEST_F(PDFTotalsBlockTest, DeductionsListPartsSumAndRemaining)
{
    DepositDeduction first;
    first.number = QStringLiteral("AR-1");
    first.date = totalsDay(2026, 1, 10);
    first.netTotal = 100;
    first.grossTotal = 119;
    // The empty 0 % part stands beside a 19 % part and must not be printed.
    first.vatBreakdown = { { 0, 0, 0 }, { 0.19, 100, 19 } };
    DepositDeduction second;
    second.number = QStringLiteral("AR-2");
    second.date = totalsDay(2026, 2, 10);
    second.netTotal = 50;
    second.grossTotal = 50;
    // Here the 0 % part is the only one, so it must be printed.
    second.vatBreakdown = { { 0, 50, 0 } };
    DepositDeduction third;
    third.number = QStringLiteral("AR-3");
    third.date = totalsDay(2026, 2, 20);
    third.netTotal = 10;
    third.grossTotal = 10;

    PDFPaymentsBlock::Deductions input;
    input.deductions = { first, second, third };
    input.language = DocumentLanguage::german;
    // Set independently of the deductions, so the check below proves that the amount is taken over
    // and not computed.
    input.remaining = -5;
    const QString text = PDFReadBack::text(totalsDrawn(
        company, [&](PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) {
            return PDFPaymentsBlock::drawDeductions(input, canvas, layout, style, y);
        }));
    // The 0 % part shows only where it stands alone; a deduction without parts has the net alone.
    EXPECT_TRUE(text.contains(QStringLiteral("netto 100,00 · MwSt. 19 %: 19,00"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("MwSt. 0 %: 0,00 · MwSt. 19")));
    EXPECT_TRUE(text.contains(QStringLiteral("netto 50,00 · MwSt. 0 %: 0,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("netto 10,00")));
    // No separator may trail the net amount when no VAT part follows it.
    EXPECT_FALSE(text.contains(QStringLiteral("netto 10,00 ·")));
    // The sum adds the gross totals, 119 + 50 + 10 = 179, and prints them as a negative amount.
    EXPECT_TRUE(text.contains(QStringLiteral("Summe der Abschläge -179,00 €")));
    // The deductions' remaining amount prints as given, also below zero.
    EXPECT_TRUE(text.contains(QStringLiteral("Verbleibender Betrag -5,00 €")));

    // A single deduction needs no sum row. The remaining amount is still -5 in the input, so only
    // showsRemaining keeps its row away.
    input.deductions = { first };
    input.showsRemaining = false;
    const QString single = PDFReadBack::text(totalsDrawn(
        company, [&](PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) {
            return PDFPaymentsBlock::drawDeductions(input, canvas, layout, style, y);
        }));
    EXPECT_FALSE(single.contains(QStringLiteral("Summe")));
    EXPECT_FALSE(single.contains(QStringLiteral("Verbleibender")));

    PDFCanvas scratch = PDFCanvas::measuring();
    // Without deductions the block takes no room: the start position 500 comes back unchanged. A
    // measuring canvas is enough, since only the position matters.
    input.deductions.clear();
    EXPECT_DOUBLE_EQ(
        PDFPaymentsBlock::drawDeductions(input, scratch, PDFPageLayout {}, PDFStyleConfiguration::base(), 500), 500);
}

TEST_F(PDFTotalsBlockTest, ATotalAloneHasNoRuleAboveIt)
{
    PDFTotalsBlock block;
    block.language = DocumentLanguage::german;
    block.netTotal = 1013.44;
    block.grossTotal = 1013.44;
    block.totalOnly = true;
    const PDFStyleConfiguration style = PDFStyleConfiguration::base();
    // Built from the style's own values, so the expected height follows a change of font size or
    // spacing. totalsDrawn() draws with the same base style, which the comparison depends on.
    const double row = style.smallFontSize + 2 + style.lineSpacing + 2;

    double alone = 0;
    const QByteArray pdf = totalsDrawn(company, [&](PDFCanvas& canvas, const PDFPageLayout& layout,
                                                    const PDFStyleConfiguration& drawStyle, double y) {
        // y falls as the block is drawn, so start minus end is the height used. It leaves the
        // callback through the captured variable.
        alone = y - block.draw(canvas, layout, drawStyle, y);
        return y;
    });
    EXPECT_EQ(labelsTopDown(pdf, { QStringLiteral("Gesamtbetrag") }), QStringList { QStringLiteral("Gesamtbetrag") });
    // One row and the section's spacing: no room kept for a rule parting it from rows above.
    EXPECT_DOUBLE_EQ(alone, row + style.sectionSpacing);

    // With the net rows above, the rule and its room come back.
    block.totalOnly = false;
    double withNet = 0;
    (void)totalsDrawn(company, [&](PDFCanvas& canvas, const PDFPageLayout& layout,
                                   const PDFStyleConfiguration& drawStyle, double y) {
        withNet = y - block.draw(canvas, layout, drawStyle, y);
        return y;
    });
    // Net amount and total make two rows, as the block has no VAT parts; the rule between them
    // adds 12 pt.
    EXPECT_DOUBLE_EQ(withNet, 2 * row + 12 + style.sectionSpacing);
}
