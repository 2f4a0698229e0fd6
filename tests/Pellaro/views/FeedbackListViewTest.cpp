// The feedback list: states, sections that fold, the search, new answers, votes and the detail.
#include "PellaroViewFixture.h"

#include "Pellaro/PellaroStrings.h"
#include "Pellaro/views/FeedbackDetailView.h"
#include "Pellaro/views/FeedbackListView.h"
#include "Pellaro/views/VoteButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace PellaroTest;

namespace {

using Content = FeedbackListView::Content;

// The server handler in the fixture reads wishes, bugs, listDelay and failLists when a request
// arrives, so a test sets them before the load or click they are meant for. Most tests fill the
// store with load() and then build a list over it with show(); the error and refresh tests also
// let the list itself ask again.
class FeedbackListViewTest : public PellaroViewFixture
{
protected:
    void SetUp() override
    {
        // The base must run first: it resets the package and the shared tracker and installs the
        // server handler. Configuring before it would be undone by that reset.
        PellaroViewFixture::SetUp();
        configuration = configure();
        store = makeStore(configuration);
    }
    std::unique_ptr<FeedbackListView> show(FeedbackKind kind)
    {
        auto list = std::make_unique<FeedbackListView>(kind, *store);
        list->resize(760, 620);
        list->show();
        return list;
    }
    // Runs the event loop until the store reports back. The callback is expected for a failed
    // answer as well, because the error test waits through here too. The return type must stay
    // void, since ASSERT_TRUE leaves the function without a value.
    void load(FeedbackKind kind)
    {
        bool done = false;
        store->load(kind, true, [&done] { done = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
    }
    static QStringList sectionIds(const FeedbackListView& list)
    {
        QStringList ids;
        for (const FeedbackSection& section : list.visibleSections())
            ids.append(section.id);
        return ids;
    }
    // Looks below listContent() and gives null when nothing has both the name and the type T.
    // Tests use null as proof that a row was not built, so a row that was merely hidden would
    // still be found.
    template <typename T>
    static T* child(const FeedbackListView& list, const QString& name)
    {
        return list.listContent()->findChild<T*>(name);
    }

    PellaroConfiguration configuration;
    // Destroyed before the configuration and before the server in the base class, so the store
    // does not outlive the server it talks to.
    std::unique_ptr<FeedbackStore> store;
};

TEST_F(FeedbackListViewTest, ShowsLoadingEmptyAndErrorWithARetryThatShowsLoadingAgain)
{
    auto list = show(FeedbackKind::bug);
    // Nothing has been loaded at this point, and a list over an unloaded store reads as empty, not
    // as loading.
    EXPECT_EQ(list->content(), Content::empty);
    render(list.get(), QStringLiteral("feedback-empty-bugs.png"));

    failLists = true;
    load(FeedbackKind::bug);
    EXPECT_EQ(list->content(), Content::error);
    EXPECT_TRUE(list->findChild<QLabel*>() != nullptr);
    render(list.get(), QStringLiteral("feedback-error.png"));

    failLists = false;
    bugs = { item("b1", FeedbackKind::bug) };
    listDelay = 200;
    QPushButton* retry = list->findChild<QPushButton*>(QStringLiteral("feedbackRetry"));
    ASSERT_NE(retry, nullptr);
    retry->click();
    // No event loop turn lies between the click and this check, so the switch from error to
    // loading has to happen inside the click.
    EXPECT_EQ(list->content(), Content::loading);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->content() == Content::list; }));
}

TEST_F(FeedbackListViewTest, TheRefreshButtonReloadsWithTheRowsOnScreen)
{
    wishes = { item("w1") };
    load(FeedbackKind::wish);
    auto list = show(FeedbackKind::wish);
    wishes = { item("w1"), item("w2") };
    listDelay = 200;
    list->refreshButton()->click();
    // The reload is still out because of the 200 ms delay, yet the row of w1 stays. The running
    // reload shows in the disabled button instead.
    EXPECT_EQ(list->content(), Content::list);
    EXPECT_FALSE(list->refreshButton()->isEnabled());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return store->items(FeedbackKind::wish).size() == 2; }));
    // A wait of its own, because the button may come back a moment after the store has its two
    // items.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return list->refreshButton()->isEnabled(); }));
}

TEST_F(FeedbackListViewTest, FinishedSectionsStartFoldedAndOpenOnTheirHeader)
{
    wishes = { item("w1"), item("w2", FeedbackKind::wish, FeedbackStatus::done), item("w3", FeedbackKind::wish, FeedbackStatus::done) };
    load(FeedbackKind::wish);
    auto list = show(FeedbackKind::wish);
    EXPECT_EQ(sectionIds(*list), (QStringList { QStringLiteral("open"), QStringLiteral("done") }));
    EXPECT_NE(child<QWidget>(*list, QStringLiteral("row-w1")), nullptr);
    // The row of a folded section must not exist at all. The click on the header below has to
    // create it at once, as no wait follows.
    EXPECT_EQ(child<QWidget>(*list, QStringLiteral("row-w2")), nullptr);
    auto* header = child<QToolButton>(*list, QStringLiteral("section-done"));
    ASSERT_NE(header, nullptr);
    // The header counts its items even while folded: w2 and w3 are done, hence (2).
    EXPECT_TRUE(header->text().endsWith(QStringLiteral("(2)")));
    render(list.get(), QStringLiteral("feedback-list-folded.png"));
    header->click();
    EXPECT_NE(child<QWidget>(*list, QStringLiteral("row-w2")), nullptr);
    render(list.get(), QStringLiteral("feedback-list-unfolded.png"));
}

TEST_F(FeedbackListViewTest, SearchIgnoresCaseAndDiacriticsAndOpensEverySection)
{
    FeedbackItem umlaut = item("w1");
    umlaut.title = QStringLiteral("Größere Schrift im Beleg");
    FeedbackItem other = item("w2", FeedbackKind::wish, FeedbackStatus::done);
    other.description = QStringLiteral("Mahnungen per E-Mail über Outlook");
    wishes = { umlaut, other, answered(item("w3"), 50) };
    load(FeedbackKind::wish);
    auto list = show(FeedbackKind::wish);
    // The one new response belongs to w3, the only answered item here.
    ASSERT_EQ(list->newResponses().size(), 1);

    // Typed without the umlaut, in capitals: the word with it is found.
    QTest::keyClicks(list->searchField(), QStringLiteral("GROE"));
    // The umlaut is matched as its plain vowel, not as two letters: "GROE" misses "Größere", while
    // "GRO" below finds it.
    EXPECT_EQ(list->content(), Content::noResults);
    list->setSearchTerm(QStringLiteral("GRO"));
    EXPECT_EQ(sectionIds(*list), QStringList { QStringLiteral("open") });
    list->setSearchTerm(QStringLiteral("schrift im"));
    EXPECT_EQ(sectionIds(*list), QStringList { QStringLiteral("open") });
    list->setSearchTerm(QStringLiteral("uber OUTLOOK"));
    // The match comes from the description of w2, with "uber" standing for "über". Its section
    // would start folded without a search.
    EXPECT_EQ(sectionIds(*list), QStringList { QStringLiteral("done") });
    EXPECT_TRUE(list->isExpanded(list->visibleSections().front()));
    EXPECT_EQ(child<QToolButton>(*list, QStringLiteral("section-done")), nullptr) << "a plain title while searching";
    EXPECT_TRUE(list->newResponses().isEmpty());

    list->setSearchTerm(QStringLiteral("  Kalender  "));
    EXPECT_EQ(list->content(), Content::noResults);
    // The text repeats the term as searched, without the spaces typed around it.
    auto* noResults = list->findChild<QLabel*>(QStringLiteral("noResults"));
    ASSERT_NE(noResults, nullptr);
    EXPECT_EQ(noResults->text(), QStringLiteral("Keine Treffer für „Kalender“"));
    render(list.get(), QStringLiteral("feedback-search-none.png"));
    // Only spaces count as no search.
    list->setSearchTerm(QStringLiteral("   "));
    EXPECT_FALSE(list->isSearching());
    // The search took the answer off the list without marking it as read, so it is back once three
    // spaces have been trimmed to nothing.
    EXPECT_EQ(list->newResponses().size(), 1);
}

TEST_F(FeedbackListViewTest, ANewAnswerIsListedTwiceUntilItsDetailIsOpened)
{
    FeedbackItem voted = answered(item("w1"), 500, false);
    voted.votedByMe = true;
    // Two answers that must not count as new: w2 has a text but no date, w3 a date but no text. Of
    // the two, w2 still gets the answered mark on its row, so the list of new responses holds w1
    // alone.
    FeedbackItem noDate = answered(item("w2"), 1, true);
    noDate.adminResponseAt.reset();
    FeedbackItem emptyAnswer = answered(item("w3"), 1, true);
    emptyAnswer.adminResponse = QString();
    wishes = { voted, noDate, emptyAnswer };
    load(FeedbackKind::wish);
    auto list = show(FeedbackKind::wish);
    ASSERT_EQ(list->newResponses().size(), 1);
    EXPECT_NE(child<QWidget>(*list, QStringLiteral("new-response-w1")), nullptr);
    EXPECT_NE(child<QWidget>(*list, QStringLiteral("row-w1")), nullptr);
    EXPECT_EQ(FeedbackListView::responseReason(voted), PellaroStrings::text("fw.response.reason.voted"));
    EXPECT_NE(child<QLabel>(*list, QStringLiteral("answered-w2")), nullptr);
    EXPECT_EQ(child<QLabel>(*list, QStringLiteral("answered-w3")), nullptr);
    render(list.get(), QStringLiteral("feedback-new-responses.png"));

    QTest::mouseClick(child<QWidget>(*list, QStringLiteral("new-response-w1")), Qt::LeftButton);
    ASSERT_NE(list->detailSheet(), nullptr);
    EXPECT_EQ(list->detailSheet()->item(), voted);
    // Opening the detail is what marks the answer as read, and the list of new responses empties
    // in the same step.
    EXPECT_TRUE(list->newResponses().isEmpty());
    // The mark on the ordinary row may follow later, so the test waits. The result is ignored
    // because the next line reports a failure.
    TestSupport::waitUntil([&] { return child<QLabel>(*list, QStringLiteral("answered-w1")) != nullptr; });
    EXPECT_NE(child<QLabel>(*list, QStringLiteral("answered-w1")), nullptr);
    EXPECT_EQ(FeedbackResponseTracker::shared().unreadCount(), 0);
}

TEST_F(FeedbackListViewTest, EveryWishRowVotesAndBugRowsHaveNoVoteButton)
{
    FeedbackItem own = item("w2");
    own.isMine = true;
    wishes = { item("w1"), own };
    bugs = { item("b1", FeedbackKind::bug) };
    load(FeedbackKind::wish);
    load(FeedbackKind::bug);
    auto wishList = show(FeedbackKind::wish);
    EXPECT_NE(child<VoteButton>(*wishList, QStringLiteral("vote-w2")), nullptr);
    auto* vote = child<VoteButton>(*wishList, QStringLiteral("vote-w1"));
    ASSERT_NE(vote, nullptr);
    QTest::mouseClick(vote, Qt::LeftButton);
    // Read straight after the click, so the store changes its item without waiting for the server.
    // The server also answers a vote with 6, which leaves the number unchanged when the answer
    // arrives.
    EXPECT_EQ(store->items(FeedbackKind::wish).front().voteCount, 6);
    EXPECT_TRUE(store->items(FeedbackKind::wish).front().votedByMe);
    EXPECT_EQ(wishList->detailSheet(), nullptr) << "the vote button keeps its own clicks";
    TestSupport::deliverQueued();
    render(wishList.get(), QStringLiteral("feedback-wishes-voted.png"));

    auto bugList = show(FeedbackKind::bug);
    // Searched by type without a name, so a vote button on any bug row would be found; b1 was
    // loaded above to give the list a row.
    EXPECT_TRUE(bugList->listContent()->findChildren<VoteButton*>().isEmpty());
}

} // namespace
