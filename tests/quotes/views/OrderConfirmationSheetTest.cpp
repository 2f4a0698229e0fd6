// The order confirmation sheet, offscreen: seeding for a first and a new confirmation, the preview's
// count, discount notes and sum, and the number prompt whose "Abbrechen" leaves no claimed counter
// behind; PNGs.
#include "LayoutCheck.h"
#include "../FollowUpTestSupport.h"

#include "quotes/views/OrderConfirmationSheet.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "store/LocalizedStrings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

// Both tests of the sheet's contents and the number prompt test start from the same quote: 2 × 50
// and 1 × 100 at 19 %, so 200 net, with a text line between them. The status is "sent" but the
// number is empty, which is why the sheet still treats the quote as a draft.
class OrderConfirmationSheetTest : public GermanFollowUpTest
{
protected:
    Quote* threeLines()
    {
        return quote({ { 2, 50, 0.19, QStringLiteral("standard"), QStringLiteral("Beratung") },
                         { 0, 0, 0, QStringLiteral("text"), QStringLiteral("Bauabschnitt 1") },
                         { 1, 100, 0.19, QStringLiteral("standard"), QString() } },
            QStringLiteral("sent"), QString());
    }
};

TEST_F(OrderConfirmationSheetTest, FirstConfirmationTicksEveryLineAndNamesTheDraft)
{
    Quote* q = threeLines();
    q->setDiscountValue(20);
    // The discount is set after the quote was built, so the totals are refreshed before the save;
    // otherwise the stored sums would not match the discount the preview reports.
    refreshTotals(q);
    ASSERT_SAVED(view());
    OrderConfirmationSheet sheet(view(), *q, *m_company, {}, nullptr);
    sheet.resize(640, 1100);
    EXPECT_EQ(sheet.titleText(), QStringLiteral("Auftragsbestätigung erstellen"));
    EXPECT_EQ(sheet.createTitle(), QStringLiteral("Erstellen"));
    for (const QuoteLineItem* line : sheet.offeredLines())
        EXPECT_TRUE(sheet.isSelected(line));
    EXPECT_EQ(sheet.notes(), QStringList { QStringLiteral("Das Angebot ist noch ein Entwurf und wird dabei ausgestellt.") });
    // The text line is among the offered lines but not in the count, so three lines read as "2 von
    // 2".
    EXPECT_EQ(sheet.previewLabels(), (QStringList { QStringLiteral("Beauftragte Positionen (2 von 2)"),
                                         QStringLiteral("Fester Rabatt des Angebots wird übernommen"),
                                         QStringLiteral("Auftragssumme (brutto)") }));
    sheet.show();
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(&sheet, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("order-confirmation-sheet.png")), testing::IsEmpty());

    // A fixed discount leaves with the first unticked line; the hint says so.
    sheet.toggle(sheet.offeredLines()[2]);
    const QStringList labels = sheet.previewLabels();
    // The size is asserted before labels 0 and 2 are read, since a shorter list would make the
    // index run past its end.
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0], QStringLiteral("Beauftragte Positionen (1 von 2)"));
    EXPECT_EQ(labels[2], LocalizedStrings::text(QStringLiteral("orderConfirmation.fixedDiscount.hint")));
    // Text lines alone: nothing ordered.
    sheet.toggle(sheet.offeredLines()[0]);
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    EXPECT_EQ(sheet.previewLabels(), QStringList { LocalizedStrings::text(QStringLiteral("orderConfirmation.error.noOrderedItems")) });
}

TEST_F(OrderConfirmationSheetTest, ANewConfirmationBringsBackTheLastChoiceAndTexts)
{
    Quote* q = threeLines();
    q->setQuoteNumber(QStringLiteral("AN-2024-009"));
    q->setOrderConfirmationNumber(QStringLiteral("AB-2024-004"));
    q->setOrderConfirmationHeaderNote(QStringLiteral("Wie besprochen"));
    // The last choice is kept on the line items themselves: a line marked as not ordered comes up
    // unticked in the next sheet.
    q->sortedLineItems()[2]->setNotOrdered(true);
    ASSERT_SAVED(view());
    OrderConfirmationSheet sheet(view(), *q, *m_company, {}, nullptr);
    EXPECT_EQ(sheet.titleText(), QStringLiteral("Auftragsbestätigung neu erstellen"));
    EXPECT_EQ(sheet.createTitle(), QStringLiteral("Neu erstellen"));
    EXPECT_TRUE(sheet.isSelected(sheet.offeredLines()[0]));
    EXPECT_FALSE(sheet.isSelected(sheet.offeredLines()[2]));
    EXPECT_EQ(sheet.notes(), QStringList { QStringLiteral(
                                 "Die bisherige Auftragsbestätigung AB-2024-004 bleibt als ersetzt im Angebot sichtbar.") });
    EXPECT_EQ(sheet.headerNote(), QStringLiteral("Wie besprochen"));
}

TEST_F(OrderConfirmationSheetTest, CancellingTheNumberPromptLeavesNoClaimedCounterBehind)
{
    auto remote = std::make_shared<MemoryCounterStore>();
    auto authority = std::make_shared<CasNumberAuthority>(remote, 2);
    int saves = 0;
    // The hook runs before each save of the store. The first save leaves it online, so the quote
    // number is claimed; at the second, saves is 2 and the store goes offline, so the confirmation
    // number cannot be confirmed. The prompt thus appears with one number already claimed.
    remote->setBeforeSave([&saves](MemoryCounterStore& store) {
        if (++saves > 1)
            store.setOffline(true);
    });
    Quote* q = threeLines();
    ASSERT_SAVED(view());
    int created = 0;
    OrderConfirmationSheet sheet(view(), *q, *m_company, [&] { ++created; }, authority);
    sheet.show();
    sheet.startCreation();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet.uncertaintyPrompt() != nullptr; }, 10000));
    EXPECT_TRUE(sheet.uncertaintyPrompt()->informativeText().startsWith(
        QStringLiteral("Nummer der Auftragsbestätigung kann nicht eindeutig bestätigt werden\n\n")));
    EXPECT_TRUE(view().hasChanges()) << "the claimed quote number waits in the context";
    sheet.uncertaintyPrompt()->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    // The queued work after the click has to run before the context is checked. The claimed quote
    // number must then be gone, or a later save would store a number the user turned down.
    QApplication::processEvents();
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(q->quoteNumber().isEmpty());

    // Without guarantee: the missing numbers from the local counters, flagged.
    sheet.startCreation();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet.uncertaintyPrompt() != nullptr; }, 10000));
    sheet.uncertaintyPrompt()->findChild<QPushButton*>(QStringLiteral("withoutGuarantee"))->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return created == 1; }, 10000));
    EXPECT_TRUE(q->orderConfirmationNeedsConfirmation());
    EXPECT_FALSE(q->quoteNumber().isEmpty());
    EXPECT_FALSE(view().hasChanges());
}
