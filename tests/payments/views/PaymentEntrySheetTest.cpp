// The payment entry sheet on screen: the rest panel with the Skonto proposal until the user
// chooses, the excess warning, the confirm rule, the lock notice, the method menu, recording with
// its save and rollback; the editor's payment row; and the rendered sheet.
#include "LayoutCheck.h"
#include "MenuPicture.h"
#include "PaymentViewsTestSupport.h"
#include "UnsavedChangesQuestion.h"

#include "payments/views/EditorPaymentRow.h"
#include "payments/views/MenuChoiceButton.h"
#include "payments/views/PaymentEntrySheet.h"

#include "LayoutCheck.h"
#include "payments/views/PaymentMethodMenu.h"

#include "ui/views/DateBinding.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/Motion.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the payment entry sheet as a user would, by typed amounts, clicked segments and triggered
// menu actions, and reads back its state, its visible parts and the invoice behind it. Tests of
// the form alone build a sheet through open(), which the fixture owns. Tests of recording go
// through presentForRecording on a window, so the payment, the save and the alerts are exercised
// too. Amount and date together decide what the sheet proposes for the rest, so most tests pin
// both. Geometry tests measure widgets in the coordinates of the sheet or of its scroll area.
class PaymentEntrySheetTest : public PaymentViewsTest
{
protected:
    // The sheet was built on an invoice of the test's store, so it goes before the base class
    // takes down the window and the store. Deleting a null m_sheet does nothing.
    void TearDown() override
    {
        delete m_sheet;
        PaymentViewsTest::TearDown();
    }

    // 100.00 open, invoiced on 1 March 2024 with 2 % Skonto within 10 days.
    Invoice* skontoInvoice()
    {
        // 2 % of 100.00 is 2.00, so a payment of 98 is exactly the discounted one. The ten days
        // run to 11 March: 5 March lies within them, 20 March after them.
        Invoice* document = invoice(100);
        document->setSkontoPercent(2);
        document->setSkontoDays(10);
        document->setDueDate(day(2024, 3, 31));
        return document;
    }

    // Builds a sheet without a parent and stores it in m_sheet, overwriting what stood there. A
    // test that opens several must delete the one before. The default date lies within the days of
    // skontoInvoice().
    PaymentEntrySheet* open(Invoice* document, const Date& date = day(2024, 3, 5))
    {
        PaymentEntryState state = PaymentEntryState::forRecording(*document, date);
        m_sheet = new PaymentEntrySheet(*document, state);
        m_sheet->resize(460, 620);
        m_sheet->show();
        QApplication::setActiveWindow(m_sheet);
        TestSupport::waitUntil([this] { return m_sheet->isVisible(); });
        return m_sheet;
    }

    // Empties the field and then types key by key, so the sheet sees each amount on the way: "120"
    // passes through 1 and 12. An empty text leaves the field empty. The ASSERT inside ends only
    // this helper, not the test that called it.
    static void typeAmount(PaymentEntrySheet* sheet, const QString& text)
    {
        QLineEdit* edit = sheet->amountField()->lineEdit();
        // A widget reports focus only in the active window, and another window may have become
        // active since the sheet was opened.
        QApplication::setActiveWindow(sheet);
        edit->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(TestSupport::waitUntil([edit] { return edit->hasFocus(); }, 2000));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
    }

    // Triggers the action without opening the menu. The index counts from 0 and must exist: in the
    // method menu 1 is "Überweisung" and 2 is "Bar", in the reason menu 1 is the fees.
    static void choose(MenuChoiceButton* menu, int index) { menu->menu()->actions().at(index)->trigger(); }

    // Owned by the fixture and deleted in TearDown. A test that deletes it earlier must set it to
    // null, or it would be deleted twice. Sheets made by presentForRecording are not held here.
    PaymentEntrySheet* m_sheet = nullptr;
};

// Runs one sheet through two phases. First the proposal follows amount and date; then, after a
// click on a segment, the same kinds of change must no longer move it.
TEST_F(PaymentEntrySheetTest, SkontoIsProposedUntilTheUserChooses)
{
    PaymentEntrySheet* sheet = open(skontoInvoice());
    EXPECT_EQ(sheet->state().amount, 100) << "opens with the open amount";
    EXPECT_TRUE(sheet->restPanel()->isHidden());

    // Leaves 2.00 open on 5 March, which is just the 2 % and within the ten days, so both
    // conditions of the proposal hold.
    typeAmount(sheet, QStringLiteral("98"));
    ASSERT_TRUE(sheet->restPanel()->isVisible());
    EXPECT_EQ(sheet->restLabel()->text(), QStringLiteral("Es bleiben %1 offen").arg(euro(2)));
    EXPECT_EQ(sheet->restPicker()->currentIndex(), 1) << "paid within the Skonto days: Rest ausbuchen";
    EXPECT_EQ(sheet->state().remainder, RemainderHandling::settle(SettlementReason::skonto));
    EXPECT_TRUE(sheet->reasonLine()->isVisible());
    EXPECT_EQ(sheet->reasonMenu()->faceText(), QStringLiteral("Skonto"));

    typeAmount(sheet, QStringLiteral("80"));
    EXPECT_EQ(sheet->restPicker()->currentIndex(), 0) << "20.00 short is more than the Skonto";
    EXPECT_TRUE(sheet->reasonLine()->isHidden());
    EXPECT_TRUE(sheet->restHint()->isHidden()) << "the settling hint says nothing true of a rest left open";
    typeAmount(sheet, QStringLiteral("98"));
    // The amount stays at 98, so the date alone turns the proposal: 20 March is past 11 March.
    sheet->dateBinding()->setValue(day(2024, 3, 20));
    EXPECT_EQ(sheet->state().remainder, RemainderHandling::keepOpen()) << "after the Skonto days";

    // The user's choice stays through later changes of amount and date.
    QTest::mouseClick(sheet->restPicker()->segment(1), Qt::LeftButton);
    EXPECT_EQ(sheet->state().remainder, RemainderHandling::settle(SettlementReason::skonto));
    // 30.00 short is far more than the 2.00 of Skonto. Left to the proposal, this would switch
    // back to keeping the rest open.
    typeAmount(sheet, QStringLiteral("70"));
    sheet->dateBinding()->setValue(day(2024, 3, 4));
    EXPECT_EQ(sheet->state().remainder, RemainderHandling::settle(SettlementReason::skonto));
    EXPECT_EQ(sheet->restPicker()->currentIndex(), 1);

    EXPECT_EQ(sheet->restHint()->text(), LocalizedStrings::text(QStringLiteral("payments.settle.hint")));
    EXPECT_FALSE(sheet->restHint()->isHidden());
    choose(sheet->reasonMenu(), 1);
    EXPECT_EQ(sheet->state().remainder, RemainderHandling::settle(SettlementReason::fees));
    EXPECT_EQ(sheet->reasonMenu()->faceText(), SettlementReason(SettlementReason::fees).label());
    // The menu entry adds examples in brackets that the closed button leaves out, so the two texts
    // are checked apart.
    EXPECT_EQ(sheet->reasonMenu()->menu()->actions().at(1)->text(),
        SettlementReason(SettlementReason::fees).label() + QStringLiteral(" (z. B. Bank, PayPal)"));
    EXPECT_EQ(sheet->reasonMenu()->menu()->actions().size(), 3) << "no final-invoice reason";
    EXPECT_EQ(sheet->restHint()->text(), LocalizedStrings::text(QStringLiteral("payments.settle.fees.hint")));
    // The comparison above looks up the same key on both sides, so it would hold even if the
    // lookup handed back the bare key.
    EXPECT_NE(sheet->restHint()->text(), QStringLiteral("payments.settle.fees.hint")) << "the key has a text";

    // Back to open and again to settle: the reason it had stays.
    QTest::mouseClick(sheet->restPicker()->segment(0), Qt::LeftButton);
    EXPECT_EQ(sheet->state().remainder, RemainderHandling::keepOpen());
    QTest::mouseClick(sheet->restPicker()->segment(1), Qt::LeftButton);
    // The fees chosen earlier do not come back: keeping the rest open carries no reason, and
    // settling again begins at Skonto.
    EXPECT_EQ(sheet->state().remainder, RemainderHandling::settle(SettlementReason::skonto))
        << "kept open in between: the settle choice starts with Skonto";
}

// Types each amount into the same sheet, so a case also proves that what the one before it showed
// has gone: the warning of 120 must be hidden again at 0.
TEST_F(PaymentEntrySheetTest, RestAreaAndConfirmByAmount)
{
    // A typed text, written with the German decimal comma, and what the sheet must then show: the
    // rest panel, the excess warning and an enabled confirm button.
    struct Case
    {
        const char* typed;
        bool panel;
        bool warning;
        bool confirmEnabled;
    };
    // Against 100.00 open: the exact amount shows neither part, less shows the rest, more shows
    // the warning but may still be confirmed. Zero shows no rest although all of it would be left,
    // and it cannot be confirmed.
    const Case cases[] = {
        { "100", false, false, true },
        { "80", true, false, true },
        { "120", false, true, true },
        { "0", false, false, false },
        { "0,004", false, false, false },
    };
    PaymentEntrySheet* sheet = open(invoice(100));
    EXPECT_EQ(sheet->openAmountLabel()->text(), QStringLiteral("Offener Betrag: %1").arg(euro(100)));
    for (const Case& c : cases) {
        typeAmount(sheet, QString::fromUtf8(c.typed));
        EXPECT_EQ(sheet->restPanel()->isVisible(), c.panel) << c.typed;
        EXPECT_EQ(sheet->excessWarning()->isVisible(), c.warning) << c.typed;
        EXPECT_EQ(sheet->confirmButton()->isEnabled(), c.confirmEnabled) << c.typed;
        // The lock notice speaks of the invoice, not of the amount, so it stays hidden even where
        // the amount disables the button.
        EXPECT_TRUE(sheet->lockNotice()->isHidden()) << c.typed;
    }
    typeAmount(sheet, QStringLiteral("120"));
    // 120 typed less 100 open gives the 20.00 in the text.
    EXPECT_EQ(sheet->excessLabel()->text(), QStringLiteral("%1 mehr als offen").arg(euro(20)));

    // Clearing the field holds no amount: the sheet keeps the one it held before the typing began
    // (the open amount), yet shows no rest nor excess of it.
    typeAmount(sheet, QString());
    EXPECT_EQ(sheet->state().amount, 100);
    EXPECT_FALSE(sheet->excessWarning()->isVisible());
    EXPECT_FALSE(sheet->restPanel()->isVisible());
}

// Covers three ways for an invoice to be locked: by its status, by its type, and by a final
// invoice that has settled a deposit.
TEST_F(PaymentEntrySheetTest, LockedInvoicesShowTheNoticeAndCannotBeConfirmed)
{
    Invoice* cancelled = invoice(100, 0, QStringLiteral("cancelled"));
    Invoice* credit = invoice(100, 0, QStringLiteral("sent"), QStringLiteral("creditNote"));
    Invoice* deposit = invoice(100, 0, QStringLiteral("sent"), QStringLiteral("deposit"));
    // The id is random and belongs to no invoice in the store, so having one set is enough to lock
    // the deposit.
    deposit->setSettledByFinalInvoiceID(QUuid::createUuid());
    for (Invoice* document : { cancelled, credit, deposit }) {
        PaymentEntrySheet* sheet = open(document);
        // 50 of 100 could be confirmed on an open invoice, so the disabled button below can only
        // come from the lock.
        typeAmount(sheet, QStringLiteral("50"));
        EXPECT_TRUE(sheet->lockNotice()->isVisible()) << qPrintable(document->documentTypeRaw().value_or(QString()));
        EXPECT_FALSE(sheet->confirmButton()->isEnabled());
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(sheet->isVisible()) << "a disabled confirm does nothing";
        // The next open() overwrites the pointer, and TearDown deletes whatever it still holds, so
        // the sheet is deleted and the pointer cleared in each round.
        delete m_sheet;
        m_sheet = nullptr;
    }
    PaymentEntrySheet* sheet = open(credit);
    // A credit note over 100.00 has nothing to be paid, so its open amount reads zero.
    EXPECT_EQ(sheet->openAmountLabel()->text(), QStringLiteral("Offener Betrag: %1").arg(euro(0)));
}

TEST_F(PaymentEntrySheetTest, MethodMenu)
{
    PaymentEntrySheet* sheet = open(invoice(100));
    EXPECT_EQ(sheet->methodMenu()->faceText(), QStringLiteral("nicht angegeben"));
    // These action pointers are used again after choices have been made, so the menu must keep its
    // actions and only move the tick between them.
    const QList<QAction*> items = sheet->methodMenu()->menu()->actions();
    QStringList texts;
    for (QAction* item : items)
        texts.append(item->text());
    EXPECT_EQ(texts, QStringList({ QStringLiteral("nicht angegeben"), QStringLiteral("Überweisung"), QStringLiteral("Bar"),
                         QStringLiteral("PayPal"), QStringLiteral("Kreditkarte"), QStringLiteral("Sonstige") }));
    EXPECT_TRUE(items[0]->isChecked());
    items[2]->trigger();
    EXPECT_EQ(sheet->state().method, PaymentMethod::cash);
    EXPECT_EQ(sheet->methodMenu()->faceText(), QStringLiteral("Bar"));
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    // Open, only the current method carries a tick.
    QMenu* menu = sheet->methodMenu()->menu();
    // Opened under its button because the ticks are judged on the menu as it is drawn, not only by
    // isChecked() as above.
    ASSERT_TRUE(MenuPicture::openUnder(menu, sheet->methodMenu()));
    EXPECT_THAT(MenuPicture::markFaults(menu), testing::IsEmpty());
    EXPECT_TRUE(MenuPicture::of(sheet, { menu }).save(QStringLiteral(TALLWICK_PNG_DIR "/PaymentEntrySheet-method-menu.png")));
    menu->close();
    items[0]->trigger();
    // The first entry stands for no method at all: the state holds an empty optional, not a value
    // of its own.
    EXPECT_EQ(sheet->state().method, std::nullopt);
    // The accessible name tells what the button is for and stays the same whatever method its face
    // shows.
    EXPECT_EQ(sheet->methodMenu()->accessibleName(), QStringLiteral("Zahlungsart"));
}

// Follows a payment from the sheet to the saved invoice: the row for the money, the row for the
// Skonto, the status, the method and the spoken announcement.
TEST_F(PaymentEntrySheetTest, ConfirmingRecordsSavesAndAnnounces)
{
    Invoice* document = skontoInvoice();
    // Saved first, so that the later check for pending changes speaks of the recording alone.
    ASSERT_SAVED(view());
    // window() is null until a widget has been shown, and the sheet needs it as the window it is
    // modal to.
    showInWindow(new QWidget);
    PaymentEntrySheet* sheet = PaymentEntrySheet::presentForRecording(*document, window());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_GE(sheet->minimumWidth(), 420);
    EXPECT_GE(sheet->minimumHeight(), 320);
    // presentForRecording is given no date. Without this line the Skonto days would be measured
    // from the day the test runs.
    sheet->dateBinding()->setValue(day(2024, 3, 5));
    typeAmount(sheet, QStringLiteral("98"));
    choose(sheet->methodMenu(), 1);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    // One row holds the 98.00 paid and one the 2.00 written off as Skonto. Together they cover the
    // 100.00, hence the status "paid" below.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return document->paymentRows().size() == 2; }));
    EXPECT_FALSE(view().hasPendingChanges()) << "saved";
    EXPECT_EQ(document->statusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(document->paidMethodRaw(), QStringLiteral("bankTransfer"));
    EXPECT_TRUE(TestSupport::waitUntil([] { return Motion::lastAnnouncement() == QStringLiteral("Zahlung erfasst"); }));
    EXPECT_TRUE(m_saveFailures.isEmpty());
}

// Takes one sheet through texts that are no valid amount. Each must give its own hint, keep the
// button disabled, leave the state at the opening amount and book nothing by Return or click; a
// good amount at the end must still work.
TEST_F(PaymentEntrySheetTest, AnAmountThatIsNoNumberBooksNothingAndSaysWhatItExpects)
{
    Invoice* document = invoice(1753.31);
    ASSERT_SAVED(view());
    showInWindow(new QWidget);
    PaymentEntrySheet* sheet = PaymentEntrySheet::presentForRecording(*document, window());
    // Each text with the hint it must bring. "-" is no number yet, while "-5" is one and is
    // refused for its sign. "12345678901" has eleven digits where nine before the comma are the
    // most.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("abc"), QStringLiteral("Bitte einen Betrag wie 1.234,56 eingeben") },
        { QStringLiteral("12x"), QStringLiteral("Bitte einen Betrag wie 1.234,56 eingeben") },
        { QStringLiteral("12,5,3"), QStringLiteral("Bitte einen Betrag wie 1.234,56 eingeben") },
        { QStringLiteral("-"), QStringLiteral("Bitte einen Betrag wie 1.234,56 eingeben") },
        { QStringLiteral("12345678901"), QStringLiteral("Der Betrag ist zu groß: höchstens 999.999.999,99") },
        { QStringLiteral("-5"), QStringLiteral("Der Betrag darf nicht negativ sein") },
        { QStringLiteral("1.234,567"), QStringLiteral("Ein Betrag hat höchstens zwei Nachkommastellen") },
        { QString(), QStringLiteral("Bitte einen Betrag eingeben") },
    };
    for (const auto& [typed, message] : cases) {
        typeAmount(sheet, typed);
        EXPECT_FALSE(sheet->confirmButton()->isEnabled()) << qPrintable(typed);
        EXPECT_TRUE(sheet->amountField()->hint()->isVisible()) << qPrintable(typed);
        EXPECT_EQ(sheet->amountField()->hint()->text(), message);
        // Neither a rest nor an excess of an amount the user never typed ("123456789" on the way to
        // "12345678901", "12,5" on the way to "12,5,3", the last amount before the box was emptied).
        EXPECT_FALSE(sheet->restPanel()->isVisible()) << qPrintable(typed);
        EXPECT_FALSE(sheet->excessWarning()->isVisible()) << qPrintable(typed);
        // "12" on the way to "12x" was a good amount for a moment, yet it must not stay in the
        // state: the opening amount does.
        EXPECT_EQ(sheet->state().amount, 1753.31) << qPrintable(typed);
        // Return would once have put the last good amount back and booked it.
        QTest::keyClick(sheet->amountField()->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(sheet->amountField()->textValue(), typed);
        sheet->confirmButton()->click();
        // Recording may finish through the event loop, as the waits in other tests allow for.
        // Events are therefore run before the test looks for a payment that must not be there.
        QApplication::processEvents();
        EXPECT_TRUE(sheet->isVisible()) << qPrintable(typed);
        EXPECT_TRUE(document->paymentRows().isEmpty()) << qPrintable(typed);
        EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
    }
    typeAmount(sheet, QStringLiteral("12"));
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    EXPECT_FALSE(sheet->amountField()->hint()->isVisible());
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    // Just one row: the rest of 1.741,31 stays open, so nothing is written off beside the payment.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return document->paymentRows().size() == 1; }));
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent")) << "12,00 of 1.753,31 leaves the invoice open";
}

// Lets the recording itself succeed and the save fail, then checks that the alert gives the reason
// and that payment and status are back as they were.
TEST_F(PaymentEntrySheetTest, AFailedSaveRollsBackAndSaysSo)
{
    Invoice* document = invoice(100);
    ASSERT_SAVED(view());
    showInWindow(new QWidget);
    PaymentEntrySheet* sheet = PaymentEntrySheet::presentForRecording(*document, window());
    typeAmount(sheet, QStringLiteral("40"));
    // Called only once the invoice is saved and the sheet filled in, since the helper saves the
    // context itself before it adds the hook. From here on, saving for the payment also touches a
    // frozen invoice and is refused.
    refuseSaves();
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_saveFailures.isEmpty(); }));
    // The fixture joins title and message with "|", so the start of the string is the title and
    // the rest the message.
    EXPECT_TRUE(m_saveFailures.first().startsWith(QStringLiteral("Speichern fehlgeschlagen|"))) << qPrintable(m_saveFailures.first());
    EXPECT_TRUE(m_saveFailures.first().contains(QStringLiteral("Anhänge einer ausgestellten Rechnung")));
    EXPECT_TRUE(m_saveFailures.first().endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted"))));
    EXPECT_TRUE(document->paymentRows().isEmpty()) << "rolled back";
    EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
}

// Calls recordConfirmed directly, because the sheet keeps its confirm button disabled for a
// cancelled invoice. This reaches the refusal that lies behind the button.
TEST_F(PaymentEntrySheetTest, ARefusedRecordingShowsTheLockedMessage)
{
    Invoice* document = invoice(100, 0, QStringLiteral("cancelled"));
    showInWindow(new QWidget);
    PaymentEntryState state = PaymentEntryState::forRecording(*document, day(2024, 3, 5));
    state.amount = 50;
    PaymentEntrySheet::recordConfirmed(*document, state, window());
    const QString locked = LocalizedStrings::text(QStringLiteral("payments.locked.message"));
    // The alert comes up through the event loop. It must not be there when the call returns, only
    // after the wait below.
    EXPECT_FALSE(visibleAlert(locked)) << "shown a moment later";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return visibleAlert(locked) != nullptr; }));
    // Closed by the test, so that no visible box is left for a later test to find by visibleAlert.
    visibleAlert(locked)->close();
    EXPECT_TRUE(document->paymentRows().isEmpty());
}

// Compares a mark that carries date, amount and method with an empty one. What the mark lacks is
// filled from the open amount and the date handed in.
TEST_F(PaymentEntrySheetTest, LegacyMarkPrefillsTheSheet)
{
    Invoice* document = invoice(100, 0, QStringLiteral("paid"));
    // 30.00 of the 100.00 are already recorded, which leaves 70.00 open for the mark without an
    // amount.
    row(document, 30, day(2024, 3, 2), day(2024, 3, 2));
    document->setPaidDate(day(2024, 3, 9));
    const InvoicePaymentLedger::LegacyMark withAmount { day(2024, 3, 9), 65.555, PaymentMethod::paypal };
    const PaymentEntryState fromMark = PaymentEntryState::forLegacyMark(*document, withAmount, day(2024, 4, 1));
    // The mark holds 65.555, a fraction of a cent that no payment can have; the sheet opens with
    // full cents.
    EXPECT_EQ(fromMark.amount, 65.56);
    EXPECT_EQ(fromMark.date, day(2024, 3, 9));
    EXPECT_EQ(fromMark.method, PaymentMethod::paypal);
    // 65.56 of 70.00 leaves 4.44, yet nothing is proposed for writing off.
    EXPECT_EQ(fromMark.remainder, RemainderHandling::keepOpen());
    const PaymentEntryState bare = PaymentEntryState::forLegacyMark(*document, {}, day(2024, 4, 1));
    EXPECT_EQ(bare.amount, 70) << "the open amount";
    // The date handed in is used, not the 9 March stored as the invoice's paid date: only a date
    // in the mark itself comes first.
    EXPECT_EQ(bare.date, day(2024, 4, 1));
}

// The row in the editor changes no invoice. It reports each edit as a whole draft and the wish to
// be removed as a signal, and the test collects both.
TEST_F(PaymentEntrySheetTest, EditorPaymentRowEditsAndRemovesItsDraft)
{
    const PaymentDraft draft { QUuid::createUuid(), day(2024, 3, 5), 50, std::nullopt };
    auto* row = showInWindow(new EditorPaymentRow(draft));
    QList<PaymentDraft> changes;
    int removals = 0;
    QObject::connect(row, &EditorPaymentRow::paymentChanged, [&](const PaymentDraft& d) { changes.append(d); });
    QObject::connect(row, &EditorPaymentRow::removeRequested, [&] { ++removals; });

    QLineEdit* edit = row->amountField()->lineEdit();
    edit->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([edit] { return edit->hasFocus(); }, 2000));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("75,5"));
    // last() on an empty list is not allowed, so the test stops here if typing reported nothing.
    // Each key may report a draft of its own ("7", "75"), which is why only the last one counts.
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().amount, 75.5);
    // The id must outlive each edit, since it is what ties the changed draft to the payment it
    // came from.
    EXPECT_EQ(changes.last().id, draft.id);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The amount is 50 again, not 75.5: the field has kept the focus since before "75,5" was
    // typed, so all of it counts as one stretch of typing.
    EXPECT_EQ(row->payment().amount, draft.amount) << "clearing leaves the amount held before the typing began";
    EXPECT_EQ(row->amountField()->hint()->text(), QStringLiteral("Bitte einen Betrag eingeben"));
    row->methodMenu()->menu()->actions().at(4)->trigger();
    EXPECT_EQ(changes.last().method, PaymentMethod::creditCard);
    row->dateBinding()->setValue(day(2024, 3, 7));
    EXPECT_EQ(changes.last().date, day(2024, 3, 7));
    EXPECT_EQ(row->removeButton()->accessibleName(), QStringLiteral("Zahlung entfernen"));
    QTest::mouseClick(row->removeButton(), Qt::LeftButton);
    EXPECT_EQ(removals, 1) << "no confirmation";
    row->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/EditorPaymentRow.png"));
}

// Checks the size the sheet opens with, so it does not use open(), which would set 460 by 620.
// Storing it in m_sheet still leaves the deletion to TearDown.
TEST_F(PaymentEntrySheetTest, OpensWithTheRestPanelAndItsHintInView)
{
    Invoice* document = skontoInvoice();
    m_sheet = new PaymentEntrySheet(*document, PaymentEntryState::forRecording(*document, day(2024, 3, 5)));
    m_sheet->show();
    QApplication::setActiveWindow(m_sheet);
    typeAmount(m_sheet, QStringLiteral("80"));
    // Writing off adds the reason line and the hint to the panel, and the hint has to be in view
    // without scrolling.
    QTest::mouseClick(m_sheet->restPicker()->segment(1), Qt::LeftButton);
    LayoutCheck::settle(m_sheet);
    // The form sits in a scroll area, whose viewport Qt gives the object name searched for here.
    // The climb goes up from the hint, so the viewport found is an ancestor of it, as mapTo below
    // requires.
    QWidget* viewport = m_sheet->restHint()->parentWidget()->parentWidget()->parentWidget();
    while (viewport && !viewport->objectName().startsWith(QLatin1String("qt_scrollarea_viewport")))
        viewport = viewport->parentWidget();
    ASSERT_NE(viewport, nullptr);
    const QRect hint(m_sheet->restHint()->mapTo(viewport, QPoint()), m_sheet->restHint()->size());
    EXPECT_TRUE(viewport->rect().contains(hint)) << hint.bottom() << " below " << viewport->height();
    // A wrapped label can lie in view and still cut off its last line. Its height must therefore
    // reach what the text needs at this width.
    EXPECT_GE(m_sheet->restHint()->height(), m_sheet->restHint()->heightForWidth(m_sheet->restHint()->width()));
}

TEST_F(PaymentEntrySheetTest, RendersTheSheetWithItsRestPanel)
{
    PaymentEntrySheet* sheet = open(skontoInvoice());
    typeAmount(sheet, QStringLiteral("80"));
    QTest::mouseClick(sheet->restPicker()->segment(1), Qt::LeftButton);
    choose(sheet->reasonMenu(), 1);
    choose(sheet->methodMenu(), 1);
    // Takes the focus from the amount field, so that no caret or focus frame of the field gets
    // into the pictures.
    sheet->setFocus();
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(sheet, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("PaymentEntrySheet.png")),
        testing::IsEmpty());
    // The same sheet now shows the excess warning in place of the rest panel, and its pictures get
    // a name of their own so as not to replace the first ones.
    typeAmount(sheet, QStringLiteral("120"));
    sheet->setFocus();
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(sheet, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("PaymentEntrySheet-excess.png")),
        testing::IsEmpty());
}

// The rest panel, the excess warning and the settling lines come and go as the user types and
// chooses; none of them moves a control: a click aimed at "Zahlung erfassen" never lands on
// "Rest ausbuchen".
TEST_F(PaymentEntrySheetTest, WhatTheAmountBringsUpMovesNoControl)
{
    for (const LayoutCheck::WindowSize& size : LayoutCheck::sheetSizes(PaymentEntrySheet::minimumSheetSize)) {
        // On 20 March the Skonto days are over, so the rest starts as kept open and the click on
        // "Rest ausbuchen" in the second step is a real change.
        PaymentEntrySheet* sheet = open(skontoInvoice(), day(2024, 3, 20));
        sheet->resize(size.size);
        // The order matters: the segments can be clicked only once 50 has brought up the panel,
        // and the reason menu only once the rest is written off. The lambdas hold the sheet's
        // pointer and are of use only until it is deleted at the end of the round.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("50 of 100 typed"), [sheet] { typeAmount(sheet, QStringLiteral("50")); } },
            { QStringLiteral("Rest ausbuchen"),
                [sheet] { QTest::mouseClick(sheet->restPicker()->segment(1), Qt::LeftButton); } },
            { QStringLiteral("fees"), [sheet] { choose(sheet->reasonMenu(), 1); } },
            { QStringLiteral("Rest bleibt offen"),
                [sheet] { QTest::mouseClick(sheet->restPicker()->segment(0), Qt::LeftButton); } },
            { QStringLiteral("more than open"), [sheet] { typeAmount(sheet, QStringLiteral("500")); } },
            { QStringLiteral("no number"), [sheet] { typeAmount(sheet, QStringLiteral("abc")); } },
            { QStringLiteral("all paid"), [sheet] { typeAmount(sheet, QStringLiteral("100")); } },
        };
        EXPECT_THAT(LayoutCheck::movedThrough(sheet, steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("PaymentEntrySheet-steps") + size.suffix),
            testing::IsEmpty())
            << size.size.width() << "x" << size.size.height();
        // The last step typed the full 100, so the panel that came with 50 must be gone again.
        EXPECT_FALSE(sheet->restPanel()->isVisible());
        delete m_sheet;
        m_sheet = nullptr;
    }
}

// Checks both ends of the height: with room to spare the buttons stay close under the form, and
// with too little they keep to the bottom edge.
TEST_F(PaymentEntrySheetTest, OnATallSheetTheButtonsFollowTheFormAtTheirOwnWidthAtTheTrailingEdge)
{
    PaymentEntrySheet* sheet = open(skontoInvoice());
    // Brings up the rest panel, whose lower edge the distance to the buttons is measured from.
    typeAmount(sheet, QStringLiteral("80"));
    sheet->setFocus();
    for (const QSize size : { LayoutCheck::tallWindow, LayoutCheck::standardWindow }) {
        sheet->resize(size);
        LayoutCheck::settle(sheet);
        ModernActionButton* confirm = sheet->confirmButton();
        ModernActionButton* cancel = sheet->cancelButton();
        // A button stretched by the layout would be wider than its size hint, so equality shows
        // that it keeps its own width.
        EXPECT_EQ(confirm->width(), confirm->sizeHint().width()) << "at " << size.width() << "x" << size.height();
        EXPECT_EQ(cancel->width(), cancel->sizeHint().width());
        const QRect confirmed(confirm->mapTo(sheet, QPoint()), confirm->size());
        const QRect cancelled(cancel->mapTo(sheet, QPoint()), cancel->size());
        EXPECT_LT(cancelled.right(), confirmed.left()) << "Abbrechen first, the default action last";
        EXPECT_LE(sheet->width() - confirmed.right(), 40) << "at the trailing edge";
        // Between the rest panel and the buttons lies the sheet's padding, not the spare height.
        const QRect panel(sheet->restPanel()->mapTo(sheet, QPoint()), sheet->restPanel()->size());
        EXPECT_LT(confirmed.top() - panel.bottom(), 80) << "at " << size.width() << "x" << size.height();
    }
    // Too low for the form and the buttons: the form scrolls and the buttons stay at the bottom.
    sheet->resize(PaymentEntrySheet::minimumSheetSize);
    LayoutCheck::settle(sheet);
    const QRect confirmed(sheet->confirmButton()->mapTo(sheet, QPoint()), sheet->confirmButton()->size());
    EXPECT_GE(confirmed.bottom(), sheet->height() - 40);
    // QRect::bottom() is the last row inside the rectangle, so it must be less than the height for
    // the button to lie wholly in the sheet.
    EXPECT_LT(confirmed.bottom(), sheet->height());
}

} // namespace

// Describes two kinds of unsaved entry, a typed amount and a chosen method, and hands them to the
// shared check for the question about unsaved changes.
TEST_F(PaymentEntrySheetTest, EveryWayOutAsksWhileAnEnteredPaymentIsUnsaved)
{
    Invoice* document = skontoInvoice();
    ASSERT_SAVED(view());
    QWidget window;
    window.resize(600, 700);
    window.show();
    int confirmed = 0;
    // Counts confirmations of each sheet the cases open. The window is the context object, so the
    // connection ends with it.
    auto hosted = [&](PaymentEntrySheet* sheet) {
        QObject::connect(sheet, &PaymentEntrySheet::confirmed, &window, [&] { ++confirmed; });
        return sheet;
    };
    // The count runs on across the cases, so one confirmation would make this false for the cases
    // after it too.
    auto storedNothing = [&] { return confirmed == 0 && !view().hasChanges(); };
    // Each case opens a fresh sheet, makes one change, tells whether that change still stands and
    // whether nothing was stored.
    const QList<UnsavedChangesQuestion::SheetCase> cases {
        { "recording", [&] { return hosted(PaymentEntrySheet::presentForRecording(*document, &window)); },
            [](QDialog* sheet) { typeAmount(static_cast<PaymentEntrySheet*>(sheet), QStringLiteral("50")); },
            [](QDialog* sheet) { return static_cast<PaymentEntrySheet*>(sheet)->state().amount == 50; }, storedNothing },
        { "method", [&] { return hosted(PaymentEntrySheet::presentForRecording(*document, &window)); },
            [](QDialog* sheet) { choose(static_cast<PaymentEntrySheet*>(sheet)->methodMenu(), 2); },
            [](QDialog* sheet) { return static_cast<PaymentEntrySheet*>(sheet)->state().method == PaymentMethod::cash; },
            storedNothing },
    };
    for (const UnsavedChangesQuestion::SheetCase& sheetCase : cases)
        UnsavedChangesQuestion::expectGuarded(sheetCase);
}

// The counterpart to the test above: confirming is the one way out that must not ask, though the
// sheet has changes.
TEST_F(PaymentEntrySheetTest, RecordingAChangedPaymentAsksNothing)
{
    Invoice* document = skontoInvoice();
    ASSERT_SAVED(view());
    QWidget window;
    window.show();
    // The sheet deletes itself once confirmed. The QPointer turns null then, which is how the test
    // sees it go.
    QPointer<PaymentEntrySheet> sheet = PaymentEntrySheet::presentForRecording(*document, &window);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->isVisible(); }));
    typeAmount(sheet, QStringLiteral("50"));
    // Without a change there would be nothing to ask about, and the check for no question would
    // prove nothing.
    ASSERT_TRUE(sheet->hasChanges());
    sheet->confirmButton()->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !sheet; }));
    EXPECT_FALSE(UnsavedChangesQuestion::isOpen());
    // 50.00 short is more than the 2.00 of Skonto on whatever day the test runs, so the rest stays
    // open and the payment is the only entry.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return InvoicePaymentLedger::of(*document).entries.size() == 1; }));
}
