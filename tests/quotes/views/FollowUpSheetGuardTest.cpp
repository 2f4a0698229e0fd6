// The follow-up sheets of a quote keep typed input: every way out asks while a tick, a percentage or
// a quantity was changed, an unchanged sheet leaves at once, and making the document asks nothing.
#include "../FollowUpTestSupport.h"
#include "UnsavedChangesQuestion.h"

#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DepositInvoiceSheet.h"
#include "quotes/views/OrderConfirmationSheet.h"
#include "quotes/views/QuotePartialInvoiceSheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using UnsavedChangesQuestion::SheetCase;

namespace {

// Returns the first toggle in child order. value(0) gives null when there is none, so callers,
// which click the result directly, need a sheet with at least one line.
QPushButton* firstLineToggle(QDialog* sheet)
{
    return sheet->findChildren<QPushButton*>(QStringLiteral("lineToggle")).value(0);
}

// Shows the sheet and returns it with its own type, so a case can create, show and return it in a
// single expression.
template<typename Sheet>
Sheet* shown(Sheet* sheet)
{
    sheet->show();
    return sheet;
}

} // namespace

class FollowUpSheetGuardTest : public GermanFollowUpTest
{
protected:
    // Two lines, so that unticking the first leaves exactly one; the cases below recognise the
    // edit by that count.
    Quote* ordered()
    {
        return quote({ { 2, 50, 0.19, QStringLiteral("standard"), QStringLiteral("Beratung") },
            { 1, 100, 0.19, QStringLiteral("standard"), QStringLiteral("Planung") } });
    }
    // What the sheets handed on or stored.
    int handed = 0;
};

TEST_F(FollowUpSheetGuardTest, EveryWayOutAsksWhileInputIsUnsaved)
{
    Quote* q = ordered();
    Invoice* delivered = invoice(100);
    ASSERT_SAVED(view());
    // The state before any sheet opens, kept for comparison: a sheet that was left must not have
    // changed the archive or the confirmation.
    const auto deliveryNotes = delivered->deliveryNotesArchiveData();
    const bool confirmed = q->hasOrderConfirmation();
    // Covers each way a sheet could have acted: calling its handler, writing delivery notes to the
    // invoice, confirming the order on the quote, or leaving pending changes in the context.
    auto storedNothing = [&] {
        return handed == 0 && delivered->deliveryNotesArchiveData() == deliveryNotes && q->hasOrderConfirmation() == confirmed
            && !view().hasChanges();
    };
    // Each case gives a name, a function that opens the sheet, one that edits it, one that
    // recognises the edit as still there, and the check that nothing was stored. The deposit's
    // typed "5" joins the initial "30" to "305"; that is no valid share, but it is still input
    // worth asking about.
    const QList<SheetCase> cases {
        { "deposit",
            [&] {
                // The handler counts instead of creating an invoice, so a call that should not
                // happen shows up in handed.
                return shown(new DepositInvoiceSheet(view(), *q, [&](const QuoteDepositAllocation&) { ++handed; }));
            },
            [](QDialog* sheet) { QTest::keyClicks(static_cast<DepositInvoiceSheet*>(sheet)->percentField(), QStringLiteral("5")); },
            [](QDialog* sheet) { return static_cast<DepositInvoiceSheet*>(sheet)->percentText() == QStringLiteral("305"); },
            storedNothing },
        { "partial invoice",
            [&] { return shown(new QuotePartialInvoiceSheet(*q, [&](const QList<QuoteLineItem*>&) { ++handed; })); },
            [](QDialog* sheet) { firstLineToggle(sheet)->click(); },
            [](QDialog* sheet) { return static_cast<QuotePartialInvoiceSheet*>(sheet)->selectedLines().size() == 1; },
            storedNothing },
        { "order confirmation",
            [&] { return shown(new OrderConfirmationSheet(view(), *q, *m_company, [&] { ++handed; }, nullptr)); },
            [](QDialog* sheet) { firstLineToggle(sheet)->click(); },
            [](QDialog* sheet) { return static_cast<OrderConfirmationSheet*>(sheet)->orderedCount() == 1; },
            storedNothing },
        { "delivery note",
            [&] {
                // The delivery note is made from the invoice, not from the quote as in the other
                // cases.
                return shown(new DeliveryNoteSheet(
                    view(), DeliveryNoteService::Source(*delivered), *m_company, [&] { ++handed; }, nullptr));
            },
            [](QDialog* sheet) {
                auto* note = static_cast<DeliveryNoteSheet*>(sheet);
                // The "0" joins the initial quantity of 1 to make "10", which the next function
                // looks for. The field is found by the item's id.
                QTest::keyClicks(note->quantityField(note->items().first().id), QStringLiteral("0"));
            },
            [](QDialog* sheet) {
                auto* note = static_cast<DeliveryNoteSheet*>(sheet);
                return note->quantityText(note->items().first().id) == QStringLiteral("10");
            },
            storedNothing },
    };
    for (const SheetCase& sheetCase : cases)
        UnsavedChangesQuestion::expectGuarded(sheetCase);
}

TEST_F(FollowUpSheetGuardTest, MakingTheDocumentFromAChangedSheetAsksNothing)
{
    Quote* q = ordered();
    Invoice* delivered = invoice(100);
    ASSERT_SAVED(view());
    // Filled only once a sheet exists, while the handlers are defined before that. accepting
    // captures it by reference and so reaches the sheet of the current case; a QPointer also
    // becomes null if its sheet is destroyed.
    QPointer<QDialog> open;
    // As the quote detail does: the sheet is accepted once its input was handed over.
    auto accepting = [&] {
        // Counted before accepting, so a sheet that has closed this way has also been counted.
        ++handed;
        open->accept();
    };
    // One sheet with its steps kept apart, so that the loop can check between them that the edit
    // was noticed.
    struct Making
    {
        const char* name;
        std::function<QDialog*()> make;
        std::function<void(QDialog*)> edit;
        std::function<void(QDialog*)> create;
    };
    const QList<Making> cases {
        { "deposit",
            [&] { return new DepositInvoiceSheet(view(), *q, [&](const QuoteDepositAllocation&) { accepting(); }); },
            [](QDialog* sheet) {
                // 5 % in place of the 30 % the sheet starts with; "305" would be no share of the quote.
                static_cast<DepositInvoiceSheet*>(sheet)->percentField()->selectAll();
                QTest::keyClicks(static_cast<DepositInvoiceSheet*>(sheet)->percentField(), QStringLiteral("5"));
            },
            [](QDialog* sheet) { static_cast<DepositInvoiceSheet*>(sheet)->createButton()->click(); } },
        { "partial invoice",
            [&] { return new QuotePartialInvoiceSheet(*q, [&](const QList<QuoteLineItem*>&) { accepting(); }); },
            [](QDialog* sheet) { firstLineToggle(sheet)->click(); },
            [](QDialog* sheet) { static_cast<QuotePartialInvoiceSheet*>(sheet)->createButton()->click(); } },
        { "order confirmation", [&] { return new OrderConfirmationSheet(view(), *q, *m_company, accepting, nullptr); },
            [](QDialog* sheet) { firstLineToggle(sheet)->click(); },
            [](QDialog* sheet) { static_cast<OrderConfirmationSheet*>(sheet)->startCreation(); } },
        { "delivery note",
            [&] {
                // accepting is passed as it is because this handler takes no argument; the deposit
                // and partial invoice handlers need a lambda to drop theirs.
                return new DeliveryNoteSheet(view(), DeliveryNoteService::Source(*delivered), *m_company, accepting, nullptr);
            },
            [](QDialog* sheet) {
                auto* note = static_cast<DeliveryNoteSheet*>(sheet);
                // Turns the quantity 1 into 10. More than the invoice holds is still a valid
                // quantity, so creation goes ahead.
                QTest::keyClicks(note->quantityField(note->items().first().id), QStringLiteral("0"));
            },
            [](QDialog* sheet) { static_cast<DeliveryNoteSheet*>(sheet)->startCreation(); } },
    };
    for (const Making& making : cases) {
        SCOPED_TRACE(making.name);
        // The counter belongs to the fixture and is shared by all cases, so without the reset the
        // second case would start at 1.
        handed = 0;
        // The test owns the sheet. accept() hides a dialog without destroying it by itself, and
        // isVisible() is still read afterwards.
        std::unique_ptr<QDialog> sheet(making.make());
        open = sheet.get();
        sheet->show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->isVisible(); }));
        making.edit(sheet.get());
        // Without this check the test could pass on a sheet that saw no change and so had nothing
        // to ask about. The dynamic_cast reaches the GuardedEditor side of an object held as a
        // QDialog.
        ASSERT_TRUE(dynamic_cast<GuardedEditor*>(sheet.get())->hasChanges());
        making.create(sheet.get());
        // Waits because the handler need not have run when create() returns; exactly one call is
        // expected.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return handed == 1; }));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !sheet->isVisible(); }));
        // Queued events are delivered first, so that a question posted late would already be open
        // when it is looked for.
        TestSupport::deliverQueued();
        EXPECT_FALSE(UnsavedChangesQuestion::isOpen());
    }
}
