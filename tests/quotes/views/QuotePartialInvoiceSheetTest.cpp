// The partial invoice sheet, offscreen: open lines ticked, invoiced lines marked, the count and sum
// of the choice and the discount notes; a PNG.
#include "LayoutCheck.h"
#include "../FollowUpTestSupport.h"

#include "quotes/views/QuotePartialInvoiceSheet.h"

#include "tax/CurrencyStore.h"
#include "tax/Money.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

// Builds quotes in the store, opens the partial invoice sheet on them and reads back its ticks,
// labels and sums. The first test follows one quote from the opening state through toggling to the
// lines handed to the callback; the second covers a discount that is a fixed amount. Each quote is
// changed, totalled and saved before the sheet is built on it.
class QuotePartialInvoiceSheetTest : public GermanFollowUpTest
{ };

TEST_F(QuotePartialInvoiceSheetTest, OpenLinesStartTickedAndInvoicedOnesAreMarked)
{
    Quote* q = quote({ { 2, 50, 0.19, QStringLiteral("standard"), QStringLiteral("Beratung") },
        { 1, 100, 0.19, QStringLiteral("standard"), QStringLiteral("Planung") },
        { 0, 0, 0, QStringLiteral("text"), QStringLiteral("Bauabschnitt 2") },
        { 1, 300, 0.19, QStringLiteral("standard"), QString() },
        { 1, 80, 0.19, QStringLiteral("standard"), QStringLiteral("Montage") } });
    Invoice* earlier = invoice(100);
    // The id of an existing invoice is what marks a line as invoiced, so lines[1] drops out of the
    // selectable lines and gets the badge.
    q->sortedLineItems()[1]->setInvoicedInvoiceID(earlier->id());
    q->setDiscountValue(10);
    q->setDiscountIsPercentage(true);
    refreshTotals(q);
    ASSERT_SAVED(view());
    QList<QuoteLineItem*> handed;
    // The callback writes to handed by reference, so handed is declared first and outlives the
    // sheet.
    QuotePartialInvoiceSheet sheet(*q, [&](const QList<QuoteLineItem*>& lines) { handed = lines; });
    sheet.resize(580, 900);

    const QList<QuoteLineItem*> lines = q->sortedLineItems();
    EXPECT_EQ(sheet.selectableLines(), (QList<QuoteLineItem*> { lines[0], lines[2], lines[3], lines[4] }));
    // The text line is ticked too, which makes four; the label below counts only the three chosen
    // lines with a price.
    EXPECT_EQ(sheet.selectedLines().size(), 4);
    EXPECT_EQ(sheet.findChildren<QWidget*>(QStringLiteral("invoicedLine")).size(), 1);
    EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("invoicedBadge"))->text(), QStringLiteral("Abgerechnet"));
    // The line amount checked next is gross but before the quote's discount: 119.00, not 107.10.
    // Only the sum takes the 10 % off: 480 becomes 432 net, 514.08 gross.
    EXPECT_EQ(sheet.previewLabels(), (QStringList { QStringLiteral("Gewählte Positionen (3 von 4)"),
                                         QStringLiteral("Rabatt des Angebots (10 %) wird übernommen"),
                                         QStringLiteral("Summe der Auswahl (brutto)") }));
    // 2 h at 50.00 net with 19 %: 119.00.
    EXPECT_NEAR(sheet.lineAmount(*lines[0]), 119, 1e-9);
    // 100 + 300 + 80 net less 10 %, with 19 %.
    EXPECT_EQ(sheet.sumText(), CurrencyStore::format(Money::roundedToCents(432 * 1.19)));
    sheet.show();
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(&sheet, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("partial-invoice-sheet.png")), testing::IsEmpty());

    // Only the text line left ticked: the button waits for an open line.
    for (QuoteLineItem* line : { lines[0], lines[3], lines[4] })
        sheet.toggle(line);
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    EXPECT_EQ(sheet.previewLabels(), QStringList { QStringLiteral("Bitte mindestens eine offene Position auswählen.") });
    sheet.toggle(lines[4]);
    // A disabled button ignores click(), so an open line has to be ticked again first.
    sheet.createButton()->click();
    // The text line was never unticked and is handed over along with the open one.
    EXPECT_EQ(handed, (QList<QuoteLineItem*> { lines[2], lines[4] }));
}

TEST_F(QuotePartialInvoiceSheetTest, FixedDiscountIsExplainedInsteadOfCarried)
{
    Quote* q = quote({ { 1, 200 }, { 1, 100 } });
    // Without the percentage flag the 50 counts as an amount, not as 50 %.
    q->setDiscountValue(50);
    refreshTotals(q);
    ASSERT_SAVED(view());
    QuotePartialInvoiceSheet sheet(*q, {});
    const QStringList labels = sheet.previewLabels();
    // Stops the test here if the count is off, since labels[2] is read next.
    ASSERT_EQ(labels.size(), 3);
    EXPECT_TRUE(labels[2].startsWith(QStringLiteral("Der feste Rabattbetrag des Angebots")));
    // 300 net with 19 % is 357; taking the 50 off first would give 297.50.
    EXPECT_EQ(sheet.sumText(), CurrencyStore::format(357));
}
