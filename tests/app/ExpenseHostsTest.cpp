// The expense editor opens the same from every host of the shell: a supplier's detail offers a new
// expense in a sheet with that supplier, and an expense's detail reached over its supplier edits in
// place and writes a duplicate in a sheet, whose detail then opens over the source.
#include "ShellFixture.h"

#include "app/AppState.h"
#include "company/CompanyDirectory.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/editor_views/ExpenseCaptureFlow.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "expenses/views/ExpenseDetailView.h"
#include "expenses/ExpenseRowsModel.h"
#include "expenses/views/ExpenseListView.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/Supplier.h"
#include "partners/views/SupplierDetailView.h"
#include "partners/views/SupplierListView.h"
#include "ui/views/ModernActionButton.h"
#include "receipts/views/ReceiptIntakeHost.h"
#include "ui/views/SheetDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QTest>

namespace {

// Drives the three places that open an expense editor through a real application window, on a
// store holding one supplier and one reviewed expense. SetUp writes both through view(), and the
// tests then compare the editors' objects with m_supplier and m_expense by pointer. Screens are
// reached as a user would, by tab, row, button or menu entry, and results that may arrive later
// are polled with waitUntil. A test closes its window at its end, while TearDown picks up sheets
// still open, for instance after a failed ASSERT has left the test early.
class ExpenseHosts : public AppShellTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the profile lookup and the inserts below need its
        // view().
        AppShellTest::SetUp();
        CompanyProfile* main = CompanyDirectory::profile(CompanyScope::main(), view());
        ASSERT_NE(main, nullptr);
        m_supplier = view().insert<Supplier>();
        m_supplier->setName(QStringLiteral("Bauer Druck KG"));
        m_expense = Expense::create(QStringLiteral("manual"), main, view());
        m_expense->setSupplier(m_supplier);
        m_expense->setSellerName(QStringLiteral("Bauer Druck KG"));
        m_expense->setSupplierInvoiceNumber(QStringLiteral("BD-77"));
        m_expense->setReviewedAt(Date::now());
        // The line is consistent in itself: 19 percent of 200 net is 38 tax, which makes 238
        // gross.
        ASSERT_TRUE(m_expense->applyVATLines({ ExpenseVATLine(0.19, 200, 38) }).ok());
        // Saved before a test opens its window, so the lists find the supplier and the expense in
        // the store.
        ASSERT_TRUE(view().saveIfChanged().ok());
    }
    void TearDown() override
    {
        // Sheets are top-level widgets of their own, so they are looked for in the whole
        // application and not below the window. Rejecting them ends them without accepting
        // anything.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* sheet = qobject_cast<SheetDialog*>(widget); sheet && sheet->isVisible())
                sheet->done(QDialog::Rejected);
        }
        // What closing the sheets has queued runs here, before the base fixture takes down what it
        // set up.
        TestSupport::deliverQueued();
        AppShellTest::TearDown();
    }
    SupplierDetailView* openSupplier(AppWindow* window)
    {
        window->appState()->select(AppTab::suppliers);
        SupplierListView* list = nullptr;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so can't be used in a
        // function that returns a pointer. The null check below leaves early instead, and callers
        // must test the result.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return (list = visibleChild<SupplierListView>(window)) != nullptr; }));
        if (!list)
            return nullptr;
        // Row 0 is taken to be the supplier from SetUp, and the callers' comparisons with
        // m_supplier rely on it.
        list->openDetail(0);
        return list->detail();
    }

    Supplier* m_supplier = nullptr;
    Expense* m_expense = nullptr;
};

} // namespace

TEST_F(ExpenseHosts, ASuppliersNewExpenseOpensTheCaptureFlowInASheetWithThatSupplier)
{
    AppWindow* window = openWindow();
    SupplierDetailView* supplier = openSupplier(window);
    ASSERT_NE(supplier, nullptr);
    auto* button = supplier->content()->findChild<QAbstractButton*>(QStringLiteral("newExpense"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    button->click();
    std::pair<SheetDialog*, ExpenseCaptureFlow*> shown;
    // The assignment inside the condition keeps the last pair found, so once the wait succeeds
    // shown holds both the sheet and the flow in it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (shown = sheetWith<ExpenseCaptureFlow>()).first != nullptr; }));
    EXPECT_GE(shown.first->minimumWidth(), 960);
    EXPECT_GE(shown.first->minimumHeight(), 700);
    ExpenseEditorView* editor = shown.second->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->form().supplier(), m_supplier);
    EXPECT_TRUE(editor->cancelButton()->isVisible()) << "in a sheet";
    EXPECT_EQ(editor->receiverID(), contentOf(window)->receiptIntake().state().receiverID())
        << "further dropped files go to the window's own intake";
    auto* chooseFile = editor->findChild<QAbstractButton*>(QStringLiteral("chooseFile"));
    ASSERT_NE(chooseFile, nullptr) << "the window's file dialog is offered";
    // The amount is set on a VAT line addressed by its id, so the new form must already have at
    // least one line.
    editor->form().setGross(59.5, editor->form().vatLines().first().id);
    editor->save();
    // Saving alone doesn't end the capture flow: its sheet is left through the done button, and
    // only after that click is it expected to disappear.
    ASSERT_NE(shown.second->doneButton(), nullptr);
    QTest::mouseClick(shown.second->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sheetWith<ExpenseCaptureFlow>().first == nullptr; }));
    window->close();
    TestSupport::deliverQueued();
}

TEST_F(ExpenseHosts, AnExpensesDetailEditsInPlaceAndWritesADuplicateInASheet)
{
    AppWindow* window = openWindow();
    SupplierDetailView* supplier = openSupplier(window);
    ASSERT_NE(supplier, nullptr);
    QWidget* row = supplier->content()->findChild<QWidget*>(QStringLiteral("expenseRow"));
    ASSERT_NE(row, nullptr);
    // The click position is in the row's own coordinates, hence the centre of rect() and not of
    // geometry().
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ExpenseDetailView* detail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (detail = visibleChild<ExpenseDetailView>(window)) != nullptr; }));

    // "Bearbeiten": the editor takes the detail's place and goes back on cancel.
    ASSERT_NE(detail->editButton(), nullptr);
    ASSERT_TRUE(detail->editButton()->isVisible());
    detail->editButton()->click();
    // Read right after the click without waiting, so the editor has to be pushed synchronously.
    // The cast gives null both for no screen and for a screen of another type, and the next check
    // catches either.
    auto* editor = qobject_cast<ExpenseEditorView*>(detail->pushedScreen());
    ASSERT_NE(editor, nullptr);
    // The same object, not a copy: edits go to the expense the detail shows.
    EXPECT_EQ(editor->form().existingExpense(), m_expense);
    EXPECT_EQ(editor->title(), QStringLiteral("Ausgabe bearbeiten"));
    editor->cancel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return detail->pushedScreen() == nullptr; }));

    // "Duplizieren": written in a sheet; once saved its detail opens over the source.
    detail->requestDuplicate();
    std::pair<SheetDialog*, ExpenseEditorView*> shown;
    // The sheet holds the editor directly here, whereas the list's duplicate in the next test
    // comes inside an ExpenseCaptureFlow.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (shown = sheetWith<ExpenseEditorView>()).first != nullptr; }));
    EXPECT_GE(shown.first->minimumWidth(), 960);
    ExpenseEditorView* copy = shown.second;
    EXPECT_EQ(copy->title(), QStringLiteral("Neue Ausgabe"));
    EXPECT_EQ(copy->form().supplier(), m_supplier);
    // A number other than the source's BD-77 lets the check below tell the copy's detail from the
    // source's.
    copy->form().setSupplierInvoiceNumber(QStringLiteral("BD-78"));
    copy->form().setGross(119, copy->form().vatLines().first().id);
    copy->save();
    ExpenseDetailView* copyDetail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // findChild searches only below the pushed screen, so the copy's detail must be nested in
        // it. Until something is pushed the result stays null and the wait goes on.
        copyDetail = detail->pushedScreen() ? detail->pushedScreen()->findChild<ExpenseDetailView*>() : nullptr;
        return copyDetail != nullptr;
    }));
    EXPECT_NE(copyDetail->expense(), m_expense);
    EXPECT_EQ(copyDetail->expense()->supplierInvoiceNumber(), QStringLiteral("BD-78"));
    // No done button is pressed: after saving, this sheet has to close by itself.
    EXPECT_TRUE(TestSupport::waitUntil([] { return sheetWith<ExpenseEditorView>().first == nullptr; }));
    window->close();
    TestSupport::deliverQueued();
}

TEST_F(ExpenseHosts, TheListCapturesByHandAndDuplicatesInTheCaptureFlowsSheet)
{
    AppWindow* window = openWindow();
    window->appState()->select(AppTab::expenses);
    ExpenseListView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (list = visibleChild<ExpenseListView>(window)) != nullptr; }));
    // The starting count: the one expense from SetUp. The duplicate has to raise it to 2 at the
    // end.
    ASSERT_EQ(list->rows().rowCount(), 1);

    // "Beleg erfassen" → "Ohne Datei erfassen": an empty editor in a sheet over the list.
    ASSERT_TRUE(list->captureButton()->isVisible());
    QAction* manual = list->captureButton()->menu()->findChild<QAction*>(QStringLiteral("manual"));
    ASSERT_NE(manual, nullptr);
    manual->trigger();
    std::pair<SheetDialog*, ExpenseCaptureFlow*> shown;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (shown = sheetWith<ExpenseCaptureFlow>()).first != nullptr; }));
    ASSERT_NE(shown.second->editor(), nullptr);
    // Neither a supplier nor an existing expense, in contrast to the supplier's button, which
    // fills in the supplier.
    EXPECT_EQ(shown.second->editor()->form().supplier(), nullptr);
    EXPECT_EQ(shown.second->editor()->form().existingExpense(), nullptr);
    shown.second->editor()->cancel();
    // The first sheet must be gone before the next one is awaited, or the wait for the duplicate's
    // sheet would find this one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheetWith<ExpenseCaptureFlow>().first == nullptr; }));

    // A row's "Duplizieren": a copy of that expense, saved as a new one that joins the list.
    std::unique_ptr<QMenu> menu(list->contextMenu(0));
    QAction* duplicate = menu->findChild<QAction*>(QStringLiteral("duplicate"));
    ASSERT_NE(duplicate, nullptr);
    duplicate->trigger();
    // The action is found below the menu and goes with it, so duplicate must not be used from here
    // on. The sheet has to appear without the menu.
    menu.reset();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (shown = sheetWith<ExpenseCaptureFlow>()).first != nullptr; }));
    ExpenseEditorView* copy = shown.second->editor();
    ASSERT_NE(copy, nullptr);
    // No existing expense but the source's supplier: the form is prefilled, yet saving it creates
    // a new expense.
    EXPECT_EQ(copy->form().existingExpense(), nullptr);
    EXPECT_EQ(copy->form().supplier(), m_supplier);
    copy->form().setSupplierInvoiceNumber(QStringLiteral("BD-79"));
    copy->save();
    // The flow is asked for its result while its sheet is still there. The done button isn't
    // pressed in this test, so TearDown rejects the sheet if it is still visible.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shown.second->savedExpense() != nullptr; }));
    EXPECT_NE(shown.second->savedExpense(), m_expense);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return list->rows().rowCount() == 2; }));
    window->close();
    TestSupport::deliverQueued();
}
