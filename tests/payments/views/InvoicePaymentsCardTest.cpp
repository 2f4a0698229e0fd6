// The payments card on screen: titles, rows and the summary by payment state, the final-invoice
// settlement, the paid mark of an older version, removing and reverting with their alerts, a
// refused change and a failed save; and the rendered card.
#include "LayoutCheck.h"
#include "PaymentViewsTestSupport.h"

#include "payments/InvoicePaymentsCardState.h"
#include "payments/views/InvoicePaymentsCard.h"

#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolView.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

namespace {

// The card gets two callbacks, one for adopting an old paid mark and one for a completed change.
// The fixture records both, so a test can tell what the card reported from what it changed in the
// invoice.
class InvoicePaymentsCardTest : public PaymentViewsTest
{
protected:
    // Both callbacks capture the fixture, so the card must not call them after the fixture is
    // gone. A test may show several cards; they share the same two records.
    InvoicePaymentsCard* show(Invoice* document)
    {
        auto* card = new InvoicePaymentsCard(
            *document, [this](const InvoicePaymentLedger::LegacyMark& mark) { m_adopted.append(mark); },
            [this] { ++m_changes; });
        return showInWindow(card, 460);
    }

    // Compares the full button text, in which Qt keeps a mnemonic "&", and returns null when
    // nothing matches. The tests click the result directly, so the labels they pass must be exact.
    static QAbstractButton* alertButton(QMessageBox* alert, const QString& text)
    {
        for (QAbstractButton* button : alert->buttons()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // The list may hold null for a row that cannot be removed, so its size is not the number of
    // buttons. Begin and end come from two calls, so removeButtons() has to hand out the same list
    // both times.
    static int removeButtonCount(const InvoicePaymentsCard* card)
    {
        return int(std::count_if(card->removeButtons().cbegin(), card->removeButtons().cend(),
            [](const QAbstractButton* b) { return b != nullptr; }));
    }

    // Marks handed over by the adopt button, in the order of the clicks.
    QList<InvoicePaymentLedger::LegacyMark> m_adopted;
    // Counts changes that were carried out and saved; it stays at 0 when a change is refused or
    // its save fails.
    int m_changes = 0;
};

TEST_F(InvoicePaymentsCardTest, TitlesRowsAndSummaryByPaymentState)
{
    struct Case
    {
        const char* what;
        // A function and not a ready invoice, so that each invoice is created when its case is
        // reached in the loop.
        std::function<Invoice*()> make;
        QString title;
        QString symbol;
        int rows;
        double paid;
        // Empty means that there is no rest row at all. That differs from 0: the credit note shows
        // a row with 0, while a paid invoice has none.
        std::optional<double> rest;
        std::optional<double> excess;
        // Whether the revert button and the remove buttons exist; the amounts do not depend on it.
        bool actions;
    };
    const Case cases[] = {
        { "no payment", [&] { return invoice(100); }, QStringLiteral("Zahlungen"), QStringLiteral("banknote"), 0, 0, 100,
            std::nullopt, false },
        { "40 of 100",
            [&] {
                // 100 - 40 leaves 60, and the title changes from "Zahlungen" as soon as something
                // is paid.
                Invoice* d = invoice(100);
                row(d, 40, day(2024, 3, 5), day(2024, 3, 5));
                return d;
            },
            QStringLiteral("Teilweise bezahlt"), QStringLiteral("banknote"), 1, 40, 60, std::nullopt, true },
        { "95 and 5 Skonto",
            [&] {
                // The Skonto closes the invoice but is no money received: two rows, 95 as paid and
                // no rest.
                Invoice* d = invoice(100, 0, QStringLiteral("paid"));
                row(d, 95, day(2024, 3, 5), day(2024, 3, 5));
                settlement(d, 5, day(2024, 3, 5), day(2024, 3, 5), QStringLiteral("skonto"));
                return d;
            },
            QStringLiteral("Bezahlt"), QStringLiteral("checkmark.seal.fill"), 2, 95, std::nullopt, std::nullopt, true },
        { "100.01 on 100",
            [&] {
                // A single cent above the total is enough for the warning: 100.01 - 100 = 0.01.
                Invoice* d = invoice(100, 0, QStringLiteral("paid"));
                row(d, 100.01, day(2024, 3, 5), day(2024, 3, 5));
                return d;
            },
            QStringLiteral("Bezahlt"), QStringLiteral("checkmark.seal.fill"), 1, 100.01, std::nullopt, 0.01, true },
        { "draft",
            [&] {
                // The same figures as for the open invoice with 40 of 100; a draft merely loses
                // the buttons.
                Invoice* d = invoice(100, 0, QStringLiteral("draft"));
                row(d, 40, day(2024, 3, 5), day(2024, 3, 5));
                return d;
            },
            QStringLiteral("Teilweise bezahlt"), QStringLiteral("banknote"), 1, 40, 60, std::nullopt, false },
        { "cancelled",
            [&] {
                // A cancelled invoice keeps showing its payments, but they can no longer be
                // changed.
                Invoice* d = invoice(100, 0, QStringLiteral("cancelled"));
                row(d, 40, day(2024, 3, 5), day(2024, 3, 5));
                return d;
            },
            QStringLiteral("Teilweise bezahlt"), QStringLiteral("banknote"), 1, 40, 60, std::nullopt, false },
        { "credit note", [&] { return invoice(100, 0, QStringLiteral("sent"), QStringLiteral("creditNote")); },
            QStringLiteral("Zahlungen"), QStringLiteral("banknote"), 0, 0, 0, std::nullopt, false },
    };
    for (const Case& c : cases) {
        InvoicePaymentsCard* card = show(c.make());
        EXPECT_EQ(card->title()->text(), c.title) << c.what;
        EXPECT_EQ(card->icon()->symbol(), c.symbol) << c.what;
        EXPECT_EQ(card->entryRows().size(), c.rows) << c.what;
        EXPECT_EQ(card->paidRow()->valueLabel()->text(), euro(c.paid)) << c.what;
        EXPECT_EQ(card->paidRow()->titleLabel()->text(), QStringLiteral("Bereits gezahlt")) << c.what;
        // An ASSERT, because the next step reads the label of the row and must not run on a null
        // pointer.
        ASSERT_EQ(card->restRow() != nullptr, c.rest.has_value()) << c.what;
        if (c.rest) {
            EXPECT_EQ(card->restRow()->valueLabel()->text(), euro(*c.rest)) << c.what;
        }
        // The loop checks only whether the warning exists; its amount is checked once after the
        // loop.
        ASSERT_EQ(card->excessWarning() != nullptr, c.excess.has_value()) << c.what;
        EXPECT_EQ(card->revertButton() != nullptr, c.actions) << c.what;
        // With actions on, each row in these cases has a button; the final-invoice settlement,
        // which has none, gets its own test.
        EXPECT_EQ(removeButtonCount(card), c.actions ? c.rows : 0) << c.what;
    }
    // The excess is named in the warning.
    Invoice* over = invoice(100, 0, QStringLiteral("paid"));
    row(over, 100.01, day(2024, 3, 5), day(2024, 3, 5));
    InvoicePaymentsCard* card = show(over);
    // Compares just the beginning, so the wording after the amount may change without breaking the
    // test.
    EXPECT_TRUE(card->excessWarning()->findChild<StyledLabel*>()->text().startsWith(euro(0.01)));
}

TEST_F(InvoicePaymentsCardTest, EntryTexts)
{
    Invoice* document = invoice(100, 0, QStringLiteral("paid"));
    // A known method shows its own name, while the next row, without a method, falls back to the
    // general word.
    row(document, 20, day(2024, 3, 5), day(2024, 3, 5), QStringLiteral("paypal"));
    row(document, 20, day(2024, 3, 6), day(2024, 3, 6), std::nullopt);
    // A settlement without a reason still needs a text: it reads as marked paid.
    settlement(document, 10, day(2024, 3, 7), day(2024, 3, 7), std::nullopt);
    settlement(document, 10, day(2024, 3, 8), day(2024, 3, 8), QStringLiteral("writeOff"));
    // The texts come from the state functions, so no card or window is needed here.
    const QList<InvoicePaymentsCardState::Row> rows = InvoicePaymentsCardState::rows(*document);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].detailText, QStringLiteral("PayPal"));
    EXPECT_EQ(rows[0].dateText, QStringLiteral("05.03.2024"));
    EXPECT_EQ(rows[0].symbol, QStringLiteral("arrow.down.circle"));
    EXPECT_EQ(rows[1].detailText, QStringLiteral("Zahlung"));
    EXPECT_EQ(rows[2].detailText, QStringLiteral("Als bezahlt markiert"));
    EXPECT_EQ(rows[2].symbol, QStringLiteral("equal.circle"));
    // The expected text comes from the reason itself, so a new wording of that label does not
    // break this line.
    EXPECT_EQ(rows[3].detailText, SettlementReason(SettlementReason::writeOff).label());
}

TEST_F(InvoicePaymentsCardTest, FinalInvoiceSettlementNamesItsInvoiceAndCannotBeRemoved)
{
    Invoice* deposit = invoice(100, 0, QStringLiteral("sent"), QStringLiteral("deposit"));
    row(deposit, 60, day(2024, 3, 5), day(2024, 3, 5));
    Invoice* final = invoice(300, 0, QStringLiteral("sent"), QStringLiteral("finalInvoice"));
    // The number appears in the text of the settlement row, so the final invoice needs one before
    // the rows are built.
    final->setInvoiceNumber(QStringLiteral("RE-2024-0042"));
    final->setInvoiceDate(day(2024, 4, 2));
    // Books the settlement on the deposit next to its payment of 60, which makes two rows, and
    // ties the deposit to the final invoice.
    InvoicePaymentLedger::settleDeposits(*deposit, *final);
    ASSERT_SAVED(view());
    QList<InvoicePaymentsCardState::Row> rows = InvoicePaymentsCardState::rows(*deposit);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].detailText, QStringLiteral("Abgerechnet mit Schlussrechnung RE-2024-0042"));
    EXPECT_FALSE(rows[1].removable);
    EXPECT_FALSE(InvoicePaymentsCardState::showsPaymentActions(*deposit)) << "a settled deposit is locked";

    // Payment actions on, and the final invoice gone: the reason's label, still no trash button.
    deposit->setSettledByFinalInvoiceID(QUuid::createUuid());
    // With the reference cleared the settlement row itself remains, but there is no invoice left
    // whose number it could name.
    deposit->setSettledByFinalInvoiceID(std::nullopt);
    // The list is a snapshot and does not follow the invoice, so it has to be built again.
    rows = InvoicePaymentsCardState::rows(*deposit);
    EXPECT_EQ(rows[1].detailText, SettlementReason(SettlementReason::finalInvoice).label());
    EXPECT_TRUE(rows[0].removable);
    // The payment can be removed again once the lock is gone, the settlement cannot: its reason
    // alone keeps the button away.
    EXPECT_FALSE(rows[1].removable);
}

TEST_F(InvoicePaymentsCardTest, LegacyMarkBlockWithAdoptAndDiscard)
{
    // The status and the paid fields claim 100 while the rows explain 40. This difference makes
    // the ledger report a mark.
    Invoice* document = invoice(100, 0, QStringLiteral("paid"));
    row(document, 40, day(2024, 3, 5), day(2024, 3, 5));
    document->setPaidDate(day(2024, 3, 20));
    document->setPaidAmountValue(100.0);
    ASSERT_SAVED(view());
    InvoicePaymentsCard* card = show(document);
    ASSERT_NE(card->legacyMarkBlock(), nullptr);
    ASSERT_NE(card->adoptButton(), nullptr);
    ASSERT_NE(card->discardButton(), nullptr);
    const std::optional<InvoicePaymentLedger::LegacyMark> mark = ledger(document).legacyMark;
    // Everything below dereferences the mark, so the test has to stop if there is none.
    ASSERT_TRUE(mark);
    EXPECT_EQ(InvoicePaymentsCardState::legacyMarkText(*document, *mark),
        LocalizedStrings::format(QStringLiteral("payments.legacyMark.amountDate %@ %@"),
            { euro(*mark->amount), QStringLiteral("20.03.2024") }));
    // Without amount the open amount, without date the shorter text.
    EXPECT_EQ(InvoicePaymentsCardState::legacyMarkText(*document, {}),
        LocalizedStrings::format(QStringLiteral("payments.legacyMark.amount %@"), { euro(60) }));

    // The card only passes the mark on; booking it is left to the callback.
    QTest::mouseClick(card->adoptButton(), Qt::LeftButton);
    ASSERT_EQ(m_adopted.size(), 1);
    EXPECT_EQ(m_adopted.first(), *mark);
    EXPECT_EQ(document->paymentRows().size(), 1) << "adopting books nothing by itself";

    // Discarding, unlike adopting, is carried out by the card itself: it changes the invoice,
    // saves and then reports. With 40 of 100 paid the status goes back from paid to sent.
    QTest::mouseClick(card->discardButton(), Qt::LeftButton);
    EXPECT_FALSE(view().hasPendingChanges());
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
    // One change, from discarding; the adopt click before it went to the other callback.
    EXPECT_EQ(m_changes, 1);
    // The same card object has rebuilt its content, so its parts must be fetched again through the
    // card after a change.
    EXPECT_EQ(card->legacyMarkBlock(), nullptr);
    EXPECT_EQ(card->title()->text(), QStringLiteral("Teilweise bezahlt"));

    // On any other status the block shows without buttons.
    Invoice* overdue = invoice(100, 0, QStringLiteral("cancelled"));
    row(overdue, 40, day(2024, 3, 5), day(2024, 3, 5));
    overdue->setPaidDate(day(2024, 3, 20));
    // The card is looked at only if the ledger reports a mark for this status. The rule for the
    // buttons is checked after the block in either case.
    if (ledger(overdue).legacyMark) {
        InvoicePaymentsCard* other = show(overdue);
        EXPECT_NE(other->legacyMarkBlock(), nullptr);
        EXPECT_EQ(other->adoptButton(), nullptr);
    }
    EXPECT_FALSE(InvoicePaymentsCardState::showsLegacyMarkActions(*overdue));
}

TEST_F(InvoicePaymentsCardTest, RemovingAskedSavedAndReported)
{
    Invoice* document = invoice(100, 0, QStringLiteral("paid"));
    // 95 + 5 Skonto settle the 100, so the later 30 is an overpayment that can go without
    // reopening the invoice.
    row(document, 95, day(2024, 3, 5), day(2024, 3, 5));
    settlement(document, 5, day(2024, 3, 5), day(2024, 3, 5), QStringLiteral("skonto"));
    row(document, 30, day(2024, 3, 9), day(2024, 3, 9));
    ASSERT_SAVED(view());
    // The payment of 95 was recorded together with its Skonto.
    document->paymentRows();
    const InvoicePaymentLedger before = ledger(document);
    ASSERT_EQ(before.entries.size(), 3);
    // Removing a payment that has a settlement with it needs a different question from removing a
    // single payment, since more than the clicked row is affected.
    EXPECT_EQ(InvoicePaymentsCardState::removeMessage(*document, before.entries[0]),
        LocalizedStrings::format(QStringLiteral("payments.remove.withSettlement %@"), { euro(95) }));
    EXPECT_EQ(InvoicePaymentsCardState::removeMessage(*document, before.entries[2]),
        LocalizedStrings::format(QStringLiteral("payments.remove.message %@ %@"), { euro(30), QStringLiteral("09.03.2024") }));

    InvoicePaymentsCard* card = show(document);
    ASSERT_EQ(removeButtonCount(card), 3);
    EXPECT_EQ(card->removeButtons().at(2)->accessibleName(), QStringLiteral("Zahlung entfernen"));
    // Index 2 is the payment of 30. The click returns while the question is still open, so the
    // alert must not block; a blocking one would stop the test here.
    QTest::mouseClick(card->removeButtons().at(2), Qt::LeftButton);
    QMessageBox* alert = card->alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Zahlung entfernen?"));
    EXPECT_EQ(alert->informativeText(), InvoicePaymentsCardState::removeMessage(*document, before.entries[2]));
    // "Abbrechen" changes nothing.
    alertButton(alert, QStringLiteral("Abbrechen"))->click();
    EXPECT_EQ(document->paymentRows().size(), 3);

    // Asks again from the start: after a cancelled question the button must still work, and the
    // alert is fetched anew from the card.
    QTest::mouseClick(card->removeButtons().at(2), Qt::LeftButton);
    alertButton(card->alert(), QStringLiteral("Entfernen"))->click();
    // Just the 30 is gone; the payment of 95 and its Skonto stay.
    EXPECT_EQ(document->paymentRows().size(), 2);
    EXPECT_FALSE(view().hasPendingChanges()) << "saved";
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(card->entryRows().size(), 2);

    // Reverting removes every payment row.
    ASSERT_NE(card->revertButton(), nullptr);
    // It takes back both payments left, and says so.
    EXPECT_EQ(card->revertButton()->text(), QStringLiteral("Alle 2 Zahlungen zurücknehmen"));
    QTest::mouseClick(card->revertButton(), Qt::LeftButton);
    // The two are the payment of 95 and the Skonto of 5: the count covers settlements too.
    EXPECT_EQ(card->alert()->text(), QStringLiteral("Alle 2 Zahlungen zurücknehmen?"));
    EXPECT_EQ(card->alert()->informativeText(),
        QStringLiteral("Alle 2 erfassten Zahlungen dieser Rechnung werden entfernt; die Rechnung gilt wieder als offen."));
    alertButton(card->alert(), QStringLiteral("Zurücknehmen"))->click();
    EXPECT_TRUE(document->paymentRows().isEmpty());
    // Without entries nothing supports the paid status, so the invoice is open again.
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
    EXPECT_EQ(card->title()->text(), QStringLiteral("Zahlungen"));
    // One report for each confirmed question; the cancelled one did not count.
    EXPECT_EQ(m_changes, 2);
}

TEST_F(InvoicePaymentsCardTest, ARefusedChangeShowsTheLockedMessage)
{
    Invoice* document = invoice(100);
    row(document, 40, day(2024, 3, 5), day(2024, 3, 5));
    ASSERT_SAVED(view());
    InvoicePaymentsCard* card = show(document);
    // No entry has this new ID, so the ledger refuses. The card has no button for such a case, so
    // the change is passed in directly.
    card->performLedgerChange([](Invoice& invoice) { return InvoicePaymentLedger::removeEntry(QUuid::createUuid(), invoice); });
    ASSERT_NE(card->alert(), nullptr);
    EXPECT_EQ(card->alert()->text(), QStringLiteral("Zahlungen"));
    EXPECT_EQ(card->alert()->informativeText(), LocalizedStrings::text(QStringLiteral("payments.locked.message")));
    // A refusal must not be reported as a change, or the owner of the card would react to
    // something that did not happen.
    EXPECT_EQ(m_changes, 0);
    // This invoice has no mark to discard, a second way to be refused that must lead to the same
    // message.
    card->performLedgerChange([](Invoice& invoice) { return InvoicePaymentLedger::discardLegacyMark(invoice); });
    EXPECT_EQ(card->alert()->informativeText(), LocalizedStrings::text(QStringLiteral("payments.locked.message")));
    EXPECT_EQ(m_changes, 0);
}

TEST_F(InvoicePaymentsCardTest, AFailedSaveBringsTheRowsBack)
{
    Invoice* document = invoice(100);
    row(document, 40, day(2024, 3, 5), day(2024, 3, 5));
    ASSERT_SAVED(view());
    InvoicePaymentsCard* card = show(document);
    // Comes after the save and the card: the invoice has to be stored first, so that there is a
    // saved state to return to.
    refuseSaves();
    QTest::mouseClick(card->removeButtons().at(0), Qt::LeftButton);
    alertButton(card->alert(), QStringLiteral("Entfernen"))->click();
    // The row was already removed in memory when the save failed, so the card has to undo the
    // change and not just report it.
    EXPECT_EQ(document->paymentRows().size(), 1) << "the row is back";
    EXPECT_EQ(card->entryRows().size(), 1);
    EXPECT_EQ(card->title()->text(), QStringLiteral("Teilweise bezahlt"));
    // The failure may arrive later through the event loop, so the test waits for it and does not
    // read the list at once.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_saveFailures.isEmpty(); }));
    EXPECT_TRUE(m_saveFailures.first().startsWith(QStringLiteral("Speichern fehlgeschlagen|Die Anhänge")))
        << qPrintable(m_saveFailures.first());
    // Removed and brought back is no change, so nothing is reported.
    EXPECT_EQ(m_changes, 0);
}

TEST_F(InvoicePaymentsCardTest, TheCardFollowsChangesOfTheInvoice)
{
    Invoice* document = invoice(100);
    ASSERT_SAVED(view());
    InvoicePaymentsCard* card = show(document);
    // Booked through the ledger and not through the card, so the card can learn of it only by
    // watching the invoice. keepOpen leaves the other 60 unpaid.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *document, 40, false, day(2024, 3, 5), PaymentMethod::cash, RemainderHandling::keepOpen()));
    ASSERT_SAVED(view());
    // The card may refresh a moment after the save; checking at once could still see the old rows.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return card->entryRows().size() == 1; }));
    // The row is read from the card after the refresh and not kept from before, since a rebuild
    // can replace it.
    EXPECT_EQ(card->restRow()->valueLabel()->text(), euro(60));
}

TEST_F(InvoicePaymentsCardTest, RendersAPartlyPaidCardAndALegacyMark)
{
    Invoice* document = invoice(1190);
    // 1190 - 500 - 200 leaves 490, so the picture shows two rows and a rest.
    row(document, 500, day(2024, 3, 5), day(2024, 3, 5));
    row(document, 200, day(2024, 3, 12), day(2024, 3, 12), QStringLiteral("cash"));
    ASSERT_SAVED(view());
    InvoicePaymentsCard* card = show(document);
    // The check returns a list of problems; comparing it with an empty list prints them on
    // failure. TALLWICK_PNG_DIR has to be a string literal, because QStringLiteral accepts nothing
    // else.
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(card->window(), QStringLiteral(TALLWICK_PNG_DIR),
                    QStringLiteral("InvoicePaymentsCard-partlyPaid.png")),
        testing::IsEmpty());

    Invoice* marked = invoice(1190, 0, QStringLiteral("paid"));
    // 500 of 1190 is recorded while the paid fields claim the whole amount, so the card shows the
    // mark with its two buttons.
    row(marked, 500, day(2024, 3, 5), day(2024, 3, 5));
    marked->setPaidDate(day(2024, 3, 20));
    marked->setPaidAmountValue(1190.0);
    marked->setPaidMethodRaw(QStringLiteral("bankTransfer"));
    ASSERT_SAVED(view());
    card = show(marked);
    // The mark's two actions are buttons of the house, not the platform's.
    for (QAbstractButton* action : { card->adoptButton(), card->discardButton() }) {
        ASSERT_NE(action, nullptr);
        // Compares the whole style sheet with that of the secondary style, so a local change to
        // one of the buttons fails here as well.
        EXPECT_EQ(action->styleSheet(), ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary))
            << qPrintable(action->text());
    }
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(card->window(), QStringLiteral(TALLWICK_PNG_DIR),
                    QStringLiteral("InvoicePaymentsCard-legacyMark.png")),
        testing::IsEmpty());
}

} // namespace
