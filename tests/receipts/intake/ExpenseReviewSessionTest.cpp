// Stepping through imported expenses: which one comes next, the positions of the shown ones, the
// counts of the end, a discard that fails or meets a locked expense.
#include "receipts/intake/ExpenseReviewSession.h"

#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "store/SqliteConnection.h"

#include "StoreTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Builds the expected line from the same string table as the session, so the tests check key and
// number and not the wording.
QString countLine(const char* key, qint64 count)
{
    return LocalizedStrings::plural(QString::fromUtf8(key), double(count), { count });
}

// Fixture with five saved expenses that wait for review. A session gets the view context and the
// ids, not the objects, so a test can change or delete an expense behind its back. Indexes count
// from 0, the positions shown to the user from 1.
class ExpenseReviewSessionTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        company = view().insert<CompanyProfile>();
        company->setCompanyName(QStringLiteral("Muster Design"));
        for (int i = 0; i < 5; ++i)
            expenses.append(Expense::create(QStringLiteral("pdf"), company, view()));
        ASSERT_SAVED(view());
        // The ids are collected after the save, when the expenses have their rows in the store.
        for (Expense* e : std::as_const(expenses))
            ids.append(e->objectID());
        // Takes the place of the alert window and records title and message, joined by a bar, so
        // that a test can look at both.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            alerts.append(title + QLatin1Char('|') + message);
        });
    }
    void TearDown() override
    {
        // The presenter captures this fixture, so it has to be removed before the fixture goes
        // away.
        setSaveFailureAlertPresenter({});
        StoreTest::TearDown();
    }
    // Walks the review by saving each shown expense; answers the positions shown.
    QList<int> positionsWhenSaving(ExpenseReviewSession& session)
    {
        QList<int> positions;
        // The loop tests the optional and not the number, so index 0 does not end it; it ends when
        // the session has nothing left to show.
        while (const std::optional<int> index = session.currentIndex()) {
            positions.append(*index + 1);
            session.expense(*index)->setReviewedAt(Date::now());
            EXPECT_TRUE(view().saveIfChanged().ok());
            session.markReviewed(*index);
        }
        return positions;
    }

    CompanyProfile* company = nullptr;
    QList<Expense*> expenses;
    QList<ObjectID> ids;
    QStringList alerts;
};

} // namespace

TEST_F(ExpenseReviewSessionTest, ADeletedExpenseIsPassedOverButKeepsItsPlaceInThePositions)
{
    ExpenseReviewSession session(view(), ids);
    // The expense is deleted after the session was made. Position 2 is missing from the list, the
    // later ones do not move up, and the total stays 5 while only four are counted as reviewed.
    view().deleteObject(expenses[1]);
    ASSERT_SAVED(view());
    EXPECT_EQ(positionsWhenSaving(session), (QList<int> { 1, 3, 4, 5 }));
    EXPECT_EQ(session.total(), 5);
    EXPECT_EQ(session.summaryText(), countLine("expense.review.reviewed %lld", 4));
}

TEST_F(ExpenseReviewSessionTest, TrashedReviewedAndMissingExpensesAreNotShown)
{
    expenses[0]->setTrashedAt(Date::now());
    expenses[2]->setReviewedAt(Date::now());
    ASSERT_SAVED(view());
    ExpenseReviewSession session(view(), ids);
    // Index 0 is in the trash, so the review opens at index 1.
    EXPECT_EQ(session.currentIndex(), 1);
    EXPECT_EQ(session.expense(0), nullptr);
    EXPECT_EQ(session.expense(2), nullptr);
    // The indexes end at 4; one past the end answers nullptr like an expense that is not to be
    // shown.
    EXPECT_EQ(session.expense(5), nullptr);

    ExpenseReviewSession empty(view(), {});
    EXPECT_EQ(empty.currentIndex(), std::nullopt);
    EXPECT_TRUE(empty.summaryText().isEmpty());
}

TEST_F(ExpenseReviewSessionTest, SavedSkippedAndDiscardedAreCountedAndJoined)
{
    ExpenseReviewSession session(view(), ids);
    session.markReviewed(0);
    session.skip(1);
    EXPECT_EQ(session.discard(*expenses[2], 2), ExpenseReviewSession::DiscardOutcome::discarded);
    EXPECT_TRUE(expenses[2]->isTrashed());
    // A discard moves the review on by itself, without a separate call to skip.
    EXPECT_EQ(session.currentIndex(), 3);
    session.skip(3);
    session.skip(4);
    EXPECT_EQ(session.currentIndex(), std::nullopt);
    // The parts come in a fixed order, whatever the order of the steps: one saved, three skipped
    // (indexes 1, 3 and 4), one discarded, five in all.
    EXPECT_EQ(session.summaryText(), countLine("expense.review.reviewed %lld", 1) + QStringLiteral(" · ")
            + countLine("expense.review.skipped %lld", 3) + QStringLiteral(" · ")
            + countLine("expense.review.discarded %lld", 1));
    EXPECT_TRUE(expenses[1]->needsReview()) << "a skipped expense stays to be reviewed";
}

TEST_F(ExpenseReviewSessionTest, ALockedExpenseIsNeverTrashed)
{
    expenses[0]->setLockedAt(Date::now());
    ASSERT_SAVED(view());
    ExpenseReviewSession session(view(), ids);
    EXPECT_EQ(session.discard(*expenses[0], 0), ExpenseReviewSession::DiscardOutcome::refused);
    EXPECT_FALSE(expenses[0]->trashedAt().has_value());
    EXPECT_EQ(session.discardedCount(), 0);
    EXPECT_EQ(session.currentIndex(), 1) << "the review moves on";
}

TEST_F(ExpenseReviewSessionTest, AFailedDiscardRollsBackReportsAndMovesOnUncounted)
{
    {
        // A second connection to the same file adds a trigger that refuses each update of an
        // expense, so the save inside discard fails in the database itself. It is added after
        // SetUp has stored the expenses, and the block closes the connection before the session
        // starts.
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        ASSERT_TRUE(connection.value()
                        ->exec(QStringLiteral("CREATE TRIGGER refuse_expense_update BEFORE UPDATE ON \"Expense\" BEGIN "
                                              "SELECT RAISE(ABORT, 'gesperrt'); END"))
                        .ok());
    }
    ExpenseReviewSession session(view(), ids);
    EXPECT_EQ(session.discard(*expenses[0], 0), ExpenseReviewSession::DiscardOutcome::failed);
    EXPECT_FALSE(expenses[0]->trashedAt().has_value()) << "rolled back";
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(session.discardedCount(), 0);
    EXPECT_EQ(session.currentIndex(), 1);
    // The alert arrives through the event queue, so the posted events must be delivered before the
    // list is looked at.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(alerts.size(), 1);
    // The bar belongs to the pattern: it is the separator set in SetUp, so the whole title is
    // compared and not just its beginning.
    EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("Speichern fehlgeschlagen|")));
    EXPECT_TRUE(alerts.first().endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted"))));
}
