// The expense editor in place of its detail while another window (the windows share one context) or
// another process deletes, trashes or changes the expense: the detail stays with the editor, the
// editor says what happened and where and keeps the input, a save into the gone expense is refused,
// and each way on does what it says.
#include "expenses/editor_views/ExpenseEditorView.h"

#include "expenses/ExpenseFormModel.h"
#include "expenses/views/ExpenseDetailView.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "store/FetchRequest.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/StoredRecordWatch.h"
#include "tax/CurrencyStore.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include "StoreTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Which side makes the change. otherWindow goes through the context the editor itself works on;
// otherProcess starts a separate writer on the same store file, so the change has to be merged in.
// The notice words the two cases differently, which is why most rounds run through both.
enum class Elsewhere { otherWindow, otherProcess };

const char* whereNamed(Elsewhere where)
{
    return where == Elsewhere::otherWindow ? "another window" : "another process";
}

// Builds the scene shared by these tests: one company, one saved expense, its detail in a shown
// window, and the editor opened by that detail with a typed note. elsewhere() then makes the
// change, expectedText() gives the notice to expect, and clearExpenses() empties the store for the
// next round of a loop.
class ExpenseEditedElsewhereTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The expected notice texts are looked up at run time through LocalizedStrings as well, so
        // the language is set before any editor is built.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        UnsavedChangesGuard::watchEditors();
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        m_main = view().insert<CompanyProfile>();
        m_main->setCountry(QStringLiteral("DE"));
        m_main->setCompanyName(QStringLiteral("Muster Design"));
        ASSERT_SAVED(view());
    }
    void TearDown() override
    {
        // The window goes first because its detail and editor work on view(). Workers still
        // running are then waited for, and what they posted is handled while the store is still
        // open; StoreTest::TearDown comes last.
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }

    // The single VAT line of 19 % on 100 net carries 19 VAT, so the gross is 119. The round that
    // saves the input as a new expense reads back that 119 and the number R-4711.
    Expense* storedExpense()
    {
        Expense* expense = Expense::create(QStringLiteral("manual"), m_main, view());
        expense->setSellerName(QStringLiteral("Bürobedarf Sommer GmbH"));
        // Noon keeps both dates well away from midnight, so a shift of a few hours cannot turn
        // them into another day.
        expense->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(12, 0))));
        expense->setReceivedDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 6), QTime(12, 0))));
        expense->setSupplierInvoiceNumber(QStringLiteral("R-4711"));
        expense->setPaymentStatusRaw(QStringLiteral("open"));
        expense->setReviewedAt(Date::now());
        EXPECT_TRUE(expense->applyVATLines({ ExpenseVATLine(0.19, 100, 19) }).ok());
        // Saved before it is returned: the writer process can find the expense by its id only once
        // it is in the store file.
        EXPECT_TRUE(view().saveIfChanged().ok());
        return expense;
    }

    // The detail of the expense with its editor open in its place and a typed note.
    ExpenseEditorView* editing(Expense& expense)
    {
        ExpenseDetailView::Services services;
        services.currentProfile = m_main;
        // The detail calls this factory when showEditor() opens the editor. The dismiss callback
        // is passed on as onDismiss, so the editor ends by way of the detail that opened it, which
        // is what lets the tests watch closeRequested and pushedScreen().
        services.editor = [this](Expense& edited, std::function<void()> dismiss) -> QWidget* {
            ExpenseEditorView::Environment environment;
            environment.currentProfile = m_main;
            environment.openImportSource = [](ReceiptImportSource, QWidget*, ReceiptImportTarget::Single) { };
            ExpenseEditorView::Inputs inputs;
            inputs.existingExpense = &edited;
            inputs.onDismiss = std::move(dismiss);
            return new ExpenseEditorView(view(), environment, std::move(inputs));
        };
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        // The layout makes the window the parent, so m_detail and the editor in it are valid only
        // until m_window is reset.
        m_detail = new ExpenseDetailView(view(), expense, services);
        layout->addWidget(m_detail);
        m_window->resize(1100, 780);
        m_window->show();
        TestSupport::waitUntil([this] { return m_window->isVisible(); });
        m_detail->showEditor();
        auto* editor = qobject_cast<ExpenseEditorView*>(m_detail->pushedScreen());
        // A fatal assertion needs a function returning void, so a missing editor is reported here
        // and returned as null; each caller asserts on that before going on.
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return nullptr;
        TestSupport::waitUntil([editor] { return editor->isVisible(); });
        // storedExpense() sets no note, so this one makes the form differ from the stored expense.
        // Without input to lose, the editor would have no reason to stay open or to ask.
        editor->form().setNotes(QStringLiteral("Druckerpapier für das Büro"));
        EXPECT_TRUE(editor->hasChanges());
        return editor;
    }

    // Makes one change in one of two ways. For another window inThisContext runs on the expense
    // and view() is saved. For another process the writer program gets writerCommand, and arrived
    // is polled until this context shows the change. Both descriptions must mean the same change,
    // or the two rounds would test different things.
    void elsewhere(Expense& expense, Elsewhere where, const QStringList& writerCommand,
        const std::function<void(Expense&)>& inThisContext, const std::function<bool()>& arrived)
    {
        if (where == Elsewhere::otherWindow) {
            inThisContext(expense);
            ASSERT_SAVED(view());
            return;
        }
        ASSERT_TRUE(runInAnotherProcess(QStringLiteral(STORE_WRITER_PATH), storePath(), writerCommand));
        // The writer has finished by now, but its save reaches this context later; going on at
        // once could find the expense still unchanged.
        ASSERT_TRUE(TestSupport::waitUntil(arrived, 10000)) << "the save was not merged";
    }

    static QString id(const Expense& expense) { return expense.id().toString(QUuid::WithoutBraces); }

    // The key is put together from state and origin: "deleted" gives storedRecord.deleted.expense
    // for another window and storedRecord.deletedByProgram.expense for another process.
    static QString expectedText(const char* state, Elsewhere where)
    {
        const QString program = where == Elsewhere::otherProcess ? QStringLiteral("ByProgram") : QString();
        return LocalizedStrings::text(QStringLiteral("storedRecord.") + QLatin1String(state) + program
            + QStringLiteral(".expense"));
    }

    QList<Expense*> storedExpenses()
    {
        FetchRequest request = Expense::fetchRequest();
        // Pending changes are left out, so an expense inserted or edited but not yet saved cannot
        // pass for a stored one. A failed fetch gives an empty list.
        request.includesPendingChanges = false;
        QList<Expense*> found;
        for (ManagedObject* object : view().fetch(request).valueOr({}))
            found.append(static_cast<Expense*>(object));
        return found;
    }

    void clearExpenses()
    {
        // The editor and detail are taken down before their expense is deleted, so they do not
        // react to this clean-up as to a deletion from elsewhere. The company stays for the next
        // round.
        m_window.reset();
        for (Expense* left : storedExpenses())
            view().deleteObject(left);
        ASSERT_SAVED(view());
    }

    CompanyProfile* m_main = nullptr;
    ExpenseDetailView* m_detail = nullptr;
    std::unique_ptr<QWidget> m_window;
};

} // namespace

// Four rounds: two origins of the deletion, each with both ways on. Up to the click the rounds
// expect the same, namely an open editor with its input, a refused save and an empty store; the
// choice then decides whether one expense or none is stored.
TEST_F(ExpenseEditedElsewhereTest, AnExpenseDeletedElsewhereKeepsTheEditorItsInputAndBecomesANewOneOrIsDiscarded)
{
    for (const Elsewhere where : { Elsewhere::otherWindow, Elsewhere::otherProcess }) {
        for (const bool asNew : { true, false }) {
            SCOPED_TRACE(whereNamed(where));
            SCOPED_TRACE(asNew ? "saved as new" : "discarded");
            Expense* expense = storedExpense();
            ExpenseEditorView* editor = editing(*expense);
            ASSERT_NE(editor, nullptr);
            // Watches from before the deletion, so that a close request sent in immediate response
            // to it is counted too.
            QSignalSpy closing(m_detail, &ExpenseDetailView::closeRequested);

            // For the other process the deletion counts as merged once the object reports itself
            // as no longer valid.
            elsewhere(*expense, where, { QStringLiteral("delete-record"), QStringLiteral("Expense"), id(*expense) },
                [this](Expense& gone) { view().deleteObject(&gone); }, [expense] { return !expense->isValid(); });
            ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(editor)->isVisible(); }));
            // A count of zero proves something only after queued calls have had their turn; a
            // close request still waiting in the queue would go unnoticed.
            TestSupport::deliverQueued();
            EXPECT_EQ(closing.count(), 0) << "the detail stays while its editor holds input";
            EXPECT_EQ(m_detail->pushedScreen(), editor);
            EXPECT_EQ(StoredRecordNotice::attach(editor)->messageLabel()->text(), expectedText("deleted", where));
            EXPECT_EQ(editor->form().notes(), QStringLiteral("Druckerpapier für das Büro"));
            // Tried before either button is used: the form still holds complete input, so the
            // refusal comes from the expense being gone and not from a missing field.
            EXPECT_FALSE(editor->form().save(view(), m_main).ok()) << "a save into the gone expense writes nothing";
            EXPECT_TRUE(storedExpenses().isEmpty());

            if (asNew)
                StoredRecordNotice::attach(editor)->saveAsNewButton()->click();
            else
                StoredRecordNotice::attach(editor)->discardButton()->click();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return closing.count() == 1; }));
            const QList<Expense*> stored = storedExpenses();
            if (asNew) {
                ASSERT_EQ(stored.size(), 1);
                // The new expense holds the typed note and also what the user never touched, such
                // as the number and the 100 + 19 = 119 gross. The form therefore has to carry the
                // whole expense and not just the edited field.
                EXPECT_EQ(stored.first()->notes(), QStringLiteral("Druckerpapier für das Büro"));
                EXPECT_EQ(stored.first()->supplierInvoiceNumber(), QStringLiteral("R-4711"));
                EXPECT_DOUBLE_EQ(stored.first()->grossTotal(), 119.0);
            } else {
                EXPECT_TRUE(stored.isEmpty());
            }
            // Both ways on must withdraw the editor from the registry; an entry left behind would
            // still count as an editor with unsaved changes.
            EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().isEmpty());
            clearExpenses();
        }
    }
}

// Trashed in another window counts as gone for the editor as it does for the detail.
TEST_F(ExpenseEditedElsewhereTest, AnExpenseTrashedInAnotherWindowIsGoneForItsEditor)
{
    Expense* expense = storedExpense();
    ExpenseEditorView* editor = editing(*expense);
    ASSERT_NE(editor, nullptr);
    QSignalSpy closing(m_detail, &ExpenseDetailView::closeRequested);
    // Trashing sets a date on an expense that stays in the store, so unlike a deletion the object
    // remains valid. The editor has to look at the trash date to treat it as gone.
    expense->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(editor)->isVisible(); }));
    TestSupport::deliverQueued();
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(StoredRecordNotice::attach(editor)->messageLabel()->text(), expectedText("deleted", Elsewhere::otherWindow));
    StoredRecordNotice::attach(editor)->saveAsNewButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return closing.count() == 1; }));
    // Two expenses are stored by now, the trashed one and the new one, so the trashed one is left
    // out of the count.
    int live = 0;
    for (Expense* stored : storedExpenses())
        live += stored->isTrashed() ? 0 : 1;
    EXPECT_EQ(live, 1) << "the input is a new expense beside the trashed one";
}

// Unlike a deletion, a change leaves an expense to return to: either answer closes the editor
// alone, and the detail remains open without a close request.
TEST_F(ExpenseEditedElsewhereTest, AnExpenseChangedElsewhereAsksWhichVersionCounts)
{
    for (const Elsewhere where : { Elsewhere::otherWindow, Elsewhere::otherProcess }) {
        for (const bool keep : { true, false }) {
            SCOPED_TRACE(whereNamed(where));
            SCOPED_TRACE(keep ? "input kept" : "changed version taken");
            Expense* expense = storedExpense();
            ExpenseEditorView* editor = editing(*expense);
            ASSERT_NE(editor, nullptr);
            QSignalSpy closing(m_detail, &ExpenseDetailView::closeRequested);
            const QString theirs = QStringLiteral("Von anderswo");

            // The writer command names type, id, field and value. The same field is changed that
            // the editor has typed into, so the two versions truly conflict.
            elsewhere(*expense, where,
                { QStringLiteral("set-record"), QStringLiteral("Expense"), id(*expense), QStringLiteral("notes"), theirs },
                [&theirs](Expense& changed) { changed.setNotes(theirs); },
                [expense, &theirs] { return expense->notes() == theirs; });
            ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(editor)->isVisible(); }));
            EXPECT_EQ(StoredRecordNotice::attach(editor)->messageLabel()->text(), expectedText("changed", where));
            EXPECT_EQ(editor->form().notes(), QStringLiteral("Druckerpapier für das Büro"));

            if (keep)
                StoredRecordNotice::attach(editor)->keepInputButton()->click();
            else
                StoredRecordNotice::attach(editor)->discardButton()->click();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_detail->pushedScreen(); }));
            EXPECT_EQ(closing.count(), 0) << "the expense is still there: its detail stays";
            // Keeping the input writes the typed note over the one from elsewhere; discarding
            // leaves the other side's note standing. The count below shows that neither answer
            // adds a second expense.
            EXPECT_EQ(expense->notes(), keep ? QStringLiteral("Druckerpapier für das Büro") : theirs);
            EXPECT_EQ(storedExpenses().size(), 1);
            clearExpenses();
        }
    }
}
