// The deposit invoice sheet, offscreen: the 30 % start, chips, typed percentages, the fixed amount,
// the live split per rate and the warning that does not block; PNGs.
#include "ActiveCompanyCountry.h"
#include "LayoutCheck.h"
#include "../FollowUpTestSupport.h"

#include "quotes/views/DepositInvoiceSheet.h"

#include "tax/CurrencyStore.h"
#include "ui/views/TypedInputCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

namespace {

// Sheets pass the layout check at every window size; cards and alerts are pictured as they stand.
void savePNG(QWidget* widget, const char* name)
{
    // The widget is shown before either branch, so both the layout check and the grab work on a
    // laid-out window.
    widget->show();
    // QMessageBox is itself a QDialog, so it is excluded by name; without that an alert would be
    // resized through the window sizes like a sheet.
    if (qobject_cast<QDialog*>(widget) && !qobject_cast<QMessageBox*>(widget)) {
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(widget, QStringLiteral(TALLWICK_PNG_DIR), QString::fromLatin1(name)), testing::IsEmpty());
        return;
    }
    // The widget may sit inside another window, so it is the enclosing window that is settled
    // before the grab.
    LayoutCheck::settle(widget->window());
    const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + QString::fromLatin1(name);
    // save() returns false when the file can't be written; the path is printed then, and the test
    // runs on because this is an EXPECT.
    EXPECT_TRUE(widget->grab().save(path)) << qPrintable(path);
}

} // namespace

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class DepositInvoiceSheetTest : public GermanFollowUpTest
{ };

TEST_F(DepositInvoiceSheetTest, StartsAtThirtyPercentAndSplitsLiveOverTheRates)
{
    // Two rates, so the split has something to divide: 1,000 at 19 % is 1,190 gross and 500 at 7 %
    // is 535 gross.
    Quote* q = quote({ { 1, 1000, 0.19 }, { 1, 500, 0.07 } });
    ASSERT_SAVED(view());
    // Starts empty, so a later ASSERT_TRUE proves that the handler ran. It is declared before the
    // sheet because the handler writes to it by reference.
    std::optional<QuoteDepositAllocation> handed;
    DepositInvoiceSheet sheet(view(), *q, [&](const QuoteDepositAllocation& allocation) { handed = allocation; });
    EXPECT_TRUE(sheet.entersPercent());
    EXPECT_EQ(sheet.percentField()->text(), QStringLiteral("30"));
    EXPECT_TRUE(sheet.presetChip(30)->property("selected").toBool());
    EXPECT_FALSE(sheet.presetChip(25)->property("selected").toBool());
    // With two rates, one row per rate stands in front of the net, tax and gross rows; the order
    // of the list is checked too.
    EXPECT_EQ(sheet.previewLabels(),
        (QStringList { QStringLiteral("Anteil zu 19 % MwSt."), QStringLiteral("Anteil zu 7 % MwSt."),
            QStringLiteral("Netto"), QStringLiteral("MwSt."), QStringLiteral("Abschlagsbetrag (brutto)") }));
    savePNG(&sheet, "deposit-sheet.png");

    // A chip writes its number into the text field, so field and value are both compared.
    sheet.presetChip(25)->click();
    EXPECT_EQ(sheet.percentField()->text(), QStringLiteral("25"));
    EXPECT_EQ(sheet.percentValue(), 25);

    // Selecting everything first makes the typed text replace "25" instead of joining it. The
    // comma is the German decimal sign, so the value is 12.5.
    sheet.percentField()->selectAll();
    QTest::keyClicks(sheet.percentField(), QStringLiteral("12,5"));
    EXPECT_EQ(sheet.percentValue(), 12.5);
    // 12.5 equals none of the presets, so the chip clicked before must have lost its selection as
    // well.
    for (double preset : { 10.0, 25.0, 30.0, 50.0 })
        EXPECT_FALSE(sheet.presetChip(preset)->property("selected").toBool());
    // Refused text stays in the field for the user to correct, while the value becomes empty and
    // the button is disabled.
    sheet.setPercentText(QStringLiteral("abc"));
    EXPECT_EQ(sheet.percentValue(), std::nullopt) << "letters hold no percentage, not the one before";
    EXPECT_EQ(sheet.percentField()->text(), QStringLiteral("abc"));
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    sheet.setPercentText(QStringLiteral("-5"));
    EXPECT_EQ(sheet.percentValue(), std::nullopt);
    EXPECT_EQ(TypedInputCheck::markedMessage(sheet.percentField()), QStringLiteral("Der Prozentsatz darf nicht negativ sein"));
    savePNG(&sheet, "deposit-sheet-negative-percent.png");
    // A share above the whole and a third decimal are refused, never cut to 100 % or rounded.
    for (const auto& [typed, said] : { std::pair { "150", "Der Prozentsatz darf höchstens 100 % betragen" },
             std::pair { "12,125", "Ein Prozentsatz hat höchstens zwei Nachkommastellen" } }) {
        sheet.setPercentText(QString::fromUtf8(typed));
        EXPECT_EQ(sheet.percentValue(), std::nullopt) << typed;
        EXPECT_EQ(TypedInputCheck::markedMessage(sheet.percentField()), QString::fromUtf8(said));
        EXPECT_FALSE(sheet.createButton()->isEnabled()) << typed;
    }
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    // The refused "12,125" is still in the field here. Without a usable percentage the preview
    // drops its rows and shows one request instead.
    EXPECT_EQ(sheet.previewLabels(), QStringList { QStringLiteral("Bitte einen Prozentsatz oder Betrag größer 0 eingeben.") });
    // Zero is a readable percentage, unlike the refused inputs: it yields a value and no mark, yet
    // the button stays disabled.
    sheet.setPercentText(QStringLiteral("0"));
    EXPECT_EQ(sheet.percentValue(), 0);
    EXPECT_FALSE(TypedInputCheck::isMarked(sheet.percentField()));
    EXPECT_FALSE(sheet.createButton()->isEnabled()) << "a deposit of nothing";

    // Choosing a preset replaces the 0 and makes the sheet valid again; the handler has run by the
    // time click() returns, so no waiting is needed.
    sheet.selectPreset(30);
    sheet.createButton()->click();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->mode, QuoteDepositAllocation::Mode::percent(30));
    // Asserted rather than expected, because the next lines index both parts.
    ASSERT_EQ(handed->parts.size(), 2);
    // 30 % of each rate's gross: 300 net + 57 tax = 357, and 150 net + 10.50 tax = 160.50.
    EXPECT_EQ(handed->parts[0].lineNet + handed->parts[0].tax, 357);
    EXPECT_EQ(handed->parts[1].lineNet + handed->parts[1].tax, 160.5);
}

TEST_F(DepositInvoiceSheetTest, TheSplitNamesTheTaxInTheCompanysOwnWordAndForm)
{
    // One country with its two tax rates and the preview rows expected for them, in display order.
    struct Case
    {
        const char* country;
        double first;
        double second;
        QStringList labels;
    };
    // The cases differ in the tax word and in its full stop, and the Swiss one also in the decimal
    // sign: 0.081 must appear as "8.1 %", with a point.
    const QList<Case> cases = {
        { "AT", 0.2, 0.1,
            { QStringLiteral("Anteil zu 20 % USt."), QStringLiteral("Anteil zu 10 % USt."), QStringLiteral("Netto"),
                QStringLiteral("USt."), QStringLiteral("Abschlagsbetrag (brutto)") } },
        { "CH", 0.081, 0.026,
            { QStringLiteral("Anteil zu 8.1 % MWST"), QStringLiteral("Anteil zu 2.6 % MWST"), QStringLiteral("Netto"),
                QStringLiteral("MWST"), QStringLiteral("Abschlagsbetrag (brutto)") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // Set up before the quote and the sheet, so both are built under this country; as a named
        // local it stands until the end of the iteration.
        const ActiveCompanyCountry active(c.country);
        Quote* q = quote({ { 1, 1000, c.first }, { 1, 500, c.second } });
        ASSERT_SAVED(view());
        // The handler can stay empty because this test never presses the create button.
        DepositInvoiceSheet sheet(view(), *q, {});
        EXPECT_EQ(sheet.previewLabels(), c.labels);
        // Wrapping the pointer in a string_view compares characters; comparing the bare const
        // char* would compare addresses.
        if (std::string_view(c.country) == "CH")
            savePNG(&sheet, "deposit-sheet-CH.png");
    }
}

TEST_F(DepositInvoiceSheetTest, FixedAmountStartsEmptyAndSwitchingBackRestoresThePercentage)
{
    Quote* q = quote({ { 1, 1000, 0.19 } });
    ASSERT_SAVED(view());
    DepositInvoiceSheet sheet(view(), *q, {});
    // 50 rather than the initial 30, so that the check after switching back can tell a restored
    // percentage from a fresh start.
    sheet.selectPreset(50);
    sheet.setEntersPercent(false);
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    // 595 is a gross amount, half of the quote's 1,190. Until it is set the amount is empty, which
    // is why the button was disabled a line earlier.
    sheet.setAmountValue(595);
    EXPECT_TRUE(sheet.createButton()->isEnabled());
    EXPECT_EQ(sheet.previewLabels(), (QStringList { QStringLiteral("Netto"), QStringLiteral("MwSt."),
                                         QStringLiteral("Abschlagsbetrag (brutto)") }))
        << "one rate: no rows per rate";
    sheet.setEntersPercent(true);
    EXPECT_EQ(sheet.percentValue(), 50);

    // A refused percentage is said only while its box shows.
    sheet.setPercentText(QStringLiteral("abc"));
    const auto saysWhy = [&] {
        for (const QLabel* label : sheet.findChildren<QLabel*>()) {
            // The sheet is never shown in this test, so isVisible() would be false for every
            // label. isVisibleTo() tells whether the label would appear if the sheet were shown.
            if (label->text() == QStringLiteral("Bitte einen Prozentsatz wie 7,5 eingeben") && label->isVisibleTo(&sheet))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(saysWhy());
    // "abc" is still in the percentage box; only the message about it has to go with the box.
    sheet.setEntersPercent(false);
    EXPECT_FALSE(saysWhy());
    sheet.setAmountValue(595);
    EXPECT_TRUE(sheet.createButton()->isEnabled()) << "the hidden box holds nothing the fixed amount rests on";
}

TEST_F(DepositInvoiceSheetTest, SmallBusinessQuotesShowOneTotalWithoutGrossWording)
{
    Quote* q = quote({ { 1, 1000, 0 } });
    // The mode is changed after quote() has built the quote, so the totals are refreshed before
    // saving and before the sheet reads them.
    q->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    refreshTotals(q);
    ASSERT_SAVED(view());
    DepositInvoiceSheet sheet(view(), *q, {});
    // The single row replaces the net, tax and gross rows, and its label drops "(brutto)".
    EXPECT_EQ(sheet.previewLabels(), QStringList { QStringLiteral("Abschlagsbetrag") });
}

TEST_F(DepositInvoiceSheetTest, ExceedingTheTotalWarnsWithoutBlocking)
{
    // 1,000.00 gross in total, one draft deposit of 300.00 before.
    Quote* q = quote({ { 1, 1000, 0 } });
    Invoice* earlier = invoice(300, 0, QStringLiteral("draft"), QStringLiteral("deposit"));
    // The source quote's id is what ties the earlier deposit to this quote.
    earlier->setSourceQuoteID(q->id());
    ASSERT_SAVED(view());
    std::optional<QuoteDepositAllocation> handed;
    DepositInvoiceSheet sheet(view(), *q, [&](const QuoteDepositAllocation& allocation) { handed = allocation; });
    sheet.setPercentText(QStringLiteral("80"));
    // 80 % of 1,000 is 800; with the earlier 300 that makes 1,100, above the total of 1,000.
    EXPECT_TRUE(sheet.exceedsReferenceTotal());
    EXPECT_EQ(sheet.warningText(),
        QStringLiteral("Zusammen mit den bereits erstellten Abschlägen (%1) übersteigt dieser Abschlag die "
                       "Angebotssumme (%2).")
            .arg(CurrencyStore::format(300), CurrencyStore::format(1000)));
    EXPECT_TRUE(sheet.createButton()->isEnabled());
    savePNG(&sheet, "deposit-sheet-warning.png");
    // The handler only records the allocation, so the sheet can be used further below with other
    // percentages.
    sheet.createButton()->click();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->mode, QuoteDepositAllocation::Mode::percent(80));

    // Exactly the total is not above it.
    sheet.setPercentText(QStringLiteral("70"));
    // 700 + 300 = 1,000, the limit itself.
    EXPECT_FALSE(sheet.exceedsReferenceTotal());

    // A cancelled deposit no longer counts: 80 % now stands alone at 800. Setting the text again
    // follows the status change, so the same open sheet is checked with the new state.
    earlier->setStatusRaw(QStringLiteral("cancelled"));
    sheet.setPercentText(QStringLiteral("80"));
    EXPECT_FALSE(sheet.exceedsReferenceTotal());
    EXPECT_TRUE(sheet.earlierDeposits().isEmpty());
}

TEST_F(DepositInvoiceSheetTest, UnorderedLinesMakeTheOrderTotalTheReference)
{
    // The second line, created with true as its last value, is the one left out of the order: the
    // quote lists 1,500, but only 1,000 is the reference.
    Quote* q = quote({ { 1, 1000, 0 }, { 1, 500, 0, QStringLiteral("standard"), QStringLiteral("Option"), true } });
    ASSERT_SAVED(view());
    DepositInvoiceSheet sheet(view(), *q, {});
    EXPECT_NEAR(sheet.referenceTotal(), 1000, 0.001);
    // A share of the order never exceeds it; a fixed amount above the order does, though the quote
    // with its option would hold it.
    sheet.setEntersPercent(false);
    // 1,200 lies between the two sums, so the warning appears only if the comparison uses 1,000
    // and not 1,500.
    sheet.setAmountValue(1200);
    // There are no earlier deposits here, so the warning is the shorter sentence, which names the
    // order total instead of the quote total.
    EXPECT_EQ(sheet.warningText(),
        QStringLiteral("Der Abschlag übersteigt die Auftragssumme (%1).").arg(CurrencyStore::format(1000)));
}
