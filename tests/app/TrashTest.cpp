// The trash screen: its list and placeholder, restore with the notice of a number given again,
// delete for good with the kept issued invoices, emptying, and the rollback with the alert when a
// save fails.
#include "ShellFixture.h"
#include "LayoutCheck.h"
#include "logic/TrashFixture.h"

#include "app/EmptyStateView.h"
#include "app/TrashView.h"
#include "app/logic/TrashActions.h"
#include "app/logic/TrashListModel.h"

#include "store/LocalizedStrings.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gmock/gmock.h>

// The tests share one pattern: add records, save, open the screen on the same view() and
// m_company, act through the screen or through TrashActions, then look at the records themselves.
// Each test deletes its screen at the end. An ASSERT that fails earlier skips that delete, but
// gtest still runs TearDown, which goes for the windows left open.
class Trash : public TrashFixture
{
protected:
    void TearDown() override
    {
        // Windows first: they hold on to the store below.
        deleteOpenWindows();
        TrashFixture::TearDown();
    }

    // The screen has no parent, so the caller owns it. It has to be shown because isVisible() on a
    // child is false as long as its window is hidden, and the tests tell list and placeholder
    // apart that way. The fixed size keeps the pictures comparable.
    TrashView* showTrash()
    {
        auto* trash = new TrashView(view(), *m_company);
        trash->resize(760, 640);
        trash->show();
        return trash;
    }
    // A non-fatal EXPECT, so a layout finding marks the test as failed and the remaining checks
    // still run. The matcher prints whatever picture() returned.
    static void render(QWidget* widget, const QString& name)
    {
        EXPECT_THAT(LayoutCheck::picture(widget, QCoreApplication::applicationDirPath(), name), testing::IsEmpty());
    }
};

TEST_F(Trash, ListShowsEveryKindOfRecordInItsSection)
{
    Expense* trashedExpense = addMixedRecords();
    ASSERT_EQ(TrashActions(view()).deleteExpense(*trashedExpense), TrashActions::Outcome::done);
    Invoice* cancellation = addInvoice(QStringLiteral("RE-2026-0004"), QStringLiteral("sent"), daysAgo(12));
    // A cancellation is stored as an Invoice with another document type. The row checked below
    // shows that it is listed with the other invoices.
    cancellation->setDocumentTypeRaw(QStringLiteral("cancellation"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    TrashView* trash = showTrash();
    // Rows count from 0 and one row comes before the records: RE-neu is 1, RE-alt is 2, and this
    // one, trashed 12 days ago, is 3.
    EXPECT_EQ(trash->model().rowOf(cancellation), 3) << "trashed longest ago, it ends the invoices after RE-neu and RE-alt";
    render(trash, QStringLiteral("trash-list"));
    delete trash;
}

TEST_F(Trash, EmptyTrashShowsOnlyThePlaceholder)
{
    TrashView* trash = showTrash();
    EXPECT_TRUE(trash->model().isEmpty());
    EXPECT_TRUE(trash->emptyView().isVisible());
    EXPECT_FALSE(trash->list().isVisible());
    EXPECT_FALSE(trash->emptyTrashButton().isVisible());
    // Only the time span is matched, so the rest of the sentence may be reworded.
    EXPECT_TRUE(trash->emptyView().messageLabel()->text().contains(QStringLiteral("30 Tagen")));
    render(trash, QStringLiteral("trash-empty"));

    // A record moved to the trash elsewhere shows up by itself.
    addSupplier(QStringLiteral("Papier Meyer"), daysAgo(0));
    ASSERT_TRUE(view().saveIfChanged().ok());
    // Nothing tells the screen about the new record, so it has to notice the save on its own. The
    // check waits because the update need not arrive within the save call.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return trash->list().isVisible(); }));
    EXPECT_TRUE(trash->emptyTrashButton().isVisible());
    delete trash;
}

TEST_F(Trash, RestoreTakesTheRecordBackAndReportsANumberGivenAgain)
{
    // The trashed draft and the live sent invoice below carry the same number, which is the case
    // the notice is for. The last argument is the trash date; std::nullopt means the record is not
    // in the trash.
    Invoice* trashed = addInvoice(QStringLiteral("RE-2026-0003"), QStringLiteral("draft"), daysAgo(2));
    addInvoice(QStringLiteral("RE-2026-0003"), QStringLiteral("sent"), std::nullopt);
    Quote* quote = addQuote(QStringLiteral("AN-9"), daysAgo(1));
    ASSERT_TRUE(view().saveIfChanged().ok());
    TrashView* trash = showTrash();
    ASSERT_EQ(trash->model().rowOf(trashed), 1);

    // Rows are looked up right before each use, since a restored record leaves the list and shifts
    // those after it.
    trash->restore(trash->model().rowOf(trashed));
    EXPECT_FALSE(trashed->trashedAt());
    EXPECT_EQ(trashed->invoiceNumber(), QStringLiteral("RE-2026-0003")) << "a restored invoice keeps its number";
    // ASSERT rather than EXPECT, because the next lines dereference the dialog.
    ASSERT_NE(trash->dialog(), nullptr);
    EXPECT_TRUE(trash->dialog()->informativeText().contains(QStringLiteral("RE-2026-0003")));
    // The notice has to be gone before the quote is restored, or the later check for no dialog
    // would find this one.
    trash->dialog()->accept();

    // A unique number restores without a word.
    trash->restore(trash->model().rowOf(quote));
    EXPECT_FALSE(quote->trashedAt());
    // The result of the wait is dropped on purpose: the two EXPECTs that follow say which half of
    // the condition was not met.
    TestSupport::waitUntil([&] { return trash->dialog() == nullptr && trash->model().isEmpty(); });
    EXPECT_EQ(trash->dialog(), nullptr);
    EXPECT_TRUE(trash->model().isEmpty());
    // Restoring saves by itself, so nothing may be left pending in the view.
    EXPECT_FALSE(view().hasChanges());
    delete trash;
}

TEST_F(Trash, IssuedInvoicesAreNeverDeletedForGood)
{
    // A cancelled invoice counts as issued too. At 40 days it has been in the trash longer than
    // the 30 the placeholder speaks of, so age does not make it deletable either.
    Invoice* issued = addInvoice(QStringLiteral("RE-1"), QStringLiteral("cancelled"), daysAgo(40));
    Invoice* draft = addInvoice(QString(), QStringLiteral("draft"), daysAgo(1));
    ASSERT_TRUE(view().saveIfChanged().ok());

    // The rule is checked on the action first, without a screen: the refusal must not depend on
    // the dialog asked for below.
    EXPECT_EQ(TrashActions(view()).deleteInvoice(*issued, Date::now()), TrashActions::Outcome::refused);
    EXPECT_TRUE(exists(issued));
    TrashView* trash = showTrash();
    trash->confirmDelete(trash->model().rowOf(issued));
    ASSERT_NE(trash->dialog(), nullptr);
    // Both message boxes come from confirmDelete(), so the object name tells the notice from the
    // question, which is called trashDeleteConfirmation.
    EXPECT_EQ(trash->dialog()->objectName(), QStringLiteral("trashNotice")) << "no confirmation, a notice";
    trash->dialog()->accept();

    // Emptying takes it back out of the trash and deletes the draft.
    EXPECT_EQ(TrashActions(view()).emptyTrash(CompanyScope::main(), Date::now()), TrashActions::Outcome::done);
    EXPECT_TRUE(exists(issued));
    EXPECT_FALSE(issued->trashedAt());
    EXPECT_FALSE(exists(draft));
    delete trash;
}

TEST_F(Trash, TheKeyboardDrivesTheListAsEveryListIsDriven)
{
    Invoice* issued = addInvoice(QStringLiteral("RE-1"), QStringLiteral("cancelled"), daysAgo(40));
    Invoice* draft = addInvoice(QString(), QStringLiteral("draft"), daysAgo(1));
    ASSERT_TRUE(view().saveIfChanged().ok());
    TrashView* trash = showTrash();
    CardListView& list = trash->list();
    list.setFocus(Qt::TabFocusReason);
    // The keys act on the current row, so it is set before each key that is tested.
    list.setCurrentIndex(trash->model().index(trash->model().rowOf(draft)));

    // Return opens the row's menu, its first entry ready for Return.
    QTest::keyClick(&list, Qt::Key_Return);
    QMenu* menu = nullptr;
    // The menu is found among the shown widgets, as the screen hands out no pointer to it. The
    // assignment inside the condition keeps the pointer for the checks that follow.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (menu = shownWidget<QMenu>()) != nullptr; }));
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), LocalizedStrings::text("Wiederherstellen"));
    // The menu is closed and its queued events are delivered first, so that what follows is the
    // effect of the Delete key alone.
    menu->close();
    TestSupport::deliverQueued();

    // Delete asks before deleting for good; an issued invoice says why it stays.
    QTest::keyClick(&list, Qt::Key_Delete);
    ASSERT_NE(trash->dialog(), nullptr);
    EXPECT_EQ(trash->dialog()->objectName(), QStringLiteral("trashDeleteConfirmation"));
    trash->dialog()->reject();
    TestSupport::deliverQueued();
    EXPECT_TRUE(exists(draft));
    list.setCurrentIndex(trash->model().index(trash->model().rowOf(issued)));
    // A tip left over from before must not satisfy the check on the text below.
    QToolTip::hideText();
    QTest::keyClick(&list, Qt::Key_Delete);
    // From the keyboard the refusal comes as a tooltip naming the duty to keep records, while
    // confirmDelete() called directly opens a notice.
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Aufbewahrungspflicht"))) << QToolTip::text().toStdString();
    EXPECT_TRUE(exists(issued));
    delete trash;
}

TEST_F(Trash, AFailedSaveBringsEverythingBackAndSaysSo)
{
    Invoice* final = addInvoice(QStringLiteral("RE-9"), QStringLiteral("draft"), daysAgo(1));
    final->setDocumentTypeRaw(QStringLiteral("finalInvoice"));
    Invoice* deposit = addInvoice(QStringLiteral("RE-5"), QStringLiteral("paid"), std::nullopt);
    // Deleting the final invoice has to release this link on another record. That makes the failed
    // save a test of more than the deleted record: both must come back together.
    deposit->setSettledByFinalInvoiceID(final->id());
    ASSERT_TRUE(view().saveIfChanged().ok());
    TrashView* trash = showTrash();
    // Remembered before the deletion, so that the list can be checked for the same position after
    // the rollback.
    const int row = trash->model().rowOf(final);
    // Broken only after the records are stored and the screen is open; from here on each save
    // fails.
    breakSaves(view());
    {
        trash->confirmDelete(row);
        ASSERT_NE(trash->dialog(), nullptr);
        EXPECT_EQ(trash->dialog()->informativeText(), QStringLiteral("Die Rechnung „RE-9“ wird unwiderruflich gelöscht."));
        render(trash->dialog(), QStringLiteral("trash-delete-confirmation"));
        // The button is found by its role, so the test does not depend on its title.
        for (QAbstractButton* button : trash->dialog()->buttons()) {
            if (trash->dialog()->buttonRole(button) == QMessageBox::DestructiveRole)
                button->click();
        }
    }
    EXPECT_TRUE(exists(final));
    EXPECT_EQ(deposit->settledByFinalInvoiceID(), final->id()) << "the released link came back";
    // The alert may arrive after the click has returned. Each entry holds the title first and the
    // text second.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_alerts.size() == 1; }));
    EXPECT_EQ(m_alerts.first().first, QStringLiteral("Speichern fehlgeschlagen"));
    EXPECT_TRUE(m_alerts.first().second.endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted"))));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return trash->model().rowOf(final) == row; }));

    // A restore that cannot be saved goes back into the trash.
    EXPECT_EQ(TrashActions(view()).restore(*final, Date::now()), TrashActions::Outcome::failed);
    EXPECT_TRUE(final->trashedAt());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return m_alerts.size() == 2; }));
    view().rollback();
    EXPECT_FALSE(view().hasChanges());
    delete trash;
}

TEST_F(Trash, EmptyingOneCompanyDeletesNothingOfAnother)
{
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    Quote* mine = addQuote(QStringLiteral("AN-1"), daysAgo(1));
    Quote* theirs = addQuote(QStringLiteral("AN-2"), daysAgo(1), other->id());
    Quote* theirsConfirmed = addQuote(QStringLiteral("AN-3"), daysAgo(1), other->id());
    // An order confirmation number turns the quote into one that emptying must keep, unlike AN-2,
    // which has none.
    theirsConfirmed->setOrderConfirmationNumber(QStringLiteral("AB-1"));
    Supplier* supplier = addSupplier(QStringLiteral("Papier Meyer"), daysAgo(1));
    // The locked expense cannot be deleted, and it refers to the supplier. Keeping the one
    // therefore forces keeping the other: both are taken out of the trash.
    Expense* locked = addExpense(QStringLiteral("Tinte"), daysAgo(1));
    locked->setLockedAt(daysAgo(2));
    locked->setSupplier(supplier);
    ASSERT_TRUE(view().saveIfChanged().ok());

    TrashView* trash = showTrash();
    trash->confirmEmptyTrash();
    ASSERT_NE(trash->dialog(), nullptr);
    EXPECT_EQ(trash->dialog()->text(), QStringLiteral("Papierkorb leeren?"));
    // Cancelling changes nothing.
    trash->dialog()->reject();
    TestSupport::deliverQueued();
    EXPECT_TRUE(exists(mine));
    trash->confirmEmptyTrash();
    for (QAbstractButton* button : trash->dialog()->buttons()) {
        if (trash->dialog()->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    }
    EXPECT_FALSE(exists(mine));
    EXPECT_TRUE(exists(theirs));
    // Still in the trash, so emptying the main company neither deleted nor restored it.
    EXPECT_TRUE(theirs->trashedAt());
    EXPECT_FALSE(theirsConfirmed->trashedAt()) << "a quote with order documents is taken out, whatever its company";
    EXPECT_FALSE(locked->trashedAt());
    EXPECT_TRUE(exists(supplier)) << "its expense still refers to it";
    EXPECT_FALSE(supplier->trashedAt());
    // AN-2 is still trashed at this point, yet the placeholder shows: the screen lists the records
    // of its own company only.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return trash->emptyView().isVisible(); }));
    delete trash;
}
