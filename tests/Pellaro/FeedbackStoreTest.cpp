// The feedback store: loads per kind, votes shown at once and settled by the server, new entries,
// and the tracker always holding what the store shows.
#include "FeedbackTestServer.h"
#include "PellaroTestSupport.h"

#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/FeedbackStore.h"
#include "Pellaro/PellaroStrings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PellaroTest;

namespace {

using State = FeedbackStore::LoadState;

// Each test runs a real store against a local HTTP server. The server's handler reads listAnswer
// and voteAnswers when a request arrives, so a test steers the next answer by setting these fields
// before it calls the store. Store and tracker are checked side by side, because the store passes
// its lists on to the tracker.
class FeedbackStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        server.setHandler([this](const RecordedRequest& request) {
            if (request.target.endsWith("/vote")) {
                // Votes use up their answers in the order the requests arrive. With none left the
                // server says 500, so a test that queues nothing gets a failing vote.
                CannedResponse response = voteAnswers.isEmpty() ? FeedbackTestServer::json(500, {}) : voteAnswers.takeFirst();
                return response;
            }
            // Wish and bug lists get the same answer; the handler does not look at the kind asked
            // for.
            return listAnswer;
        });
        // The store can be built only once the server listens, because the base URL contains the
        // port the system has picked.
        store = std::make_unique<FeedbackStore>(configuration(server.baseURL()), responses, APIClient(configuration(server.baseURL())),
            QStringLiteral("U-1"));
    }
    // Returns once the store has called back, so the checks after it see the settled state,
    // whether the load succeeded or failed.
    void load(FeedbackKind kind, bool showsLoading)
    {
        bool done = false;
        store->load(kind, showsLoading, [&done] { done = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
    }
    void loadWishes(const QList<FeedbackItem>& wishes)
    {
        listAnswer = FeedbackTestServer::json(200, listBody(wishes));
        load(FeedbackKind::wish, true);
    }

    QTemporaryDir folder;
    // The settings live in a file of the temporary folder, so answers marked as seen do not leak
    // between tests. The folder is declared first because its path is needed here.
    FeedbackResponseTracker responses { std::make_unique<QSettings>(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat) };
    FeedbackTestServer server;
    CannedResponse listAnswer = FeedbackTestServer::json(200, R"({"items":[]})");
    QList<CannedResponse> voteAnswers;
    // Declared last and so destroyed first, while the server and the tracker it works with still
    // exist.
    std::unique_ptr<FeedbackStore> store;
};

TEST_F(FeedbackStoreTest, LoadFillsTheListAndTheTrackerAndShowsLoadingOnlyWhenAsked)
{
    listAnswer = FeedbackTestServer::json(200, listBody(QList<FeedbackItem> { item("b", FeedbackKind::bug) }));
    // The delay keeps the answer away long enough for the loading state to be seen.
    listAnswer.delayMilliseconds = 200;
    store->load(FeedbackKind::bug, true);
    EXPECT_EQ(store->state(FeedbackKind::bug).kind, State::Kind::loading);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return store->state(FeedbackKind::bug).kind == State::Kind::loaded; }));
    EXPECT_EQ(store->items(FeedbackKind::bug).size(), 1);
    EXPECT_EQ(responses.items(FeedbackKind::bug), store->items(FeedbackKind::bug));
    // Each kind has its own state: loading bugs leaves wishes idle.
    EXPECT_EQ(store->state(FeedbackKind::wish).kind, State::Kind::idle);

    store->load(FeedbackKind::bug, false);
    // Checked straight after the call, while the request is still open: a load that does not show
    // loading keeps the old state and list.
    EXPECT_EQ(store->state(FeedbackKind::bug).kind, State::Kind::loaded);
    EXPECT_EQ(store->items(FeedbackKind::bug).size(), 1);
}

TEST_F(FeedbackStoreTest, AFailedLoadShowsItsMessageOnlyWhileTheListIsEmpty)
{
    loadWishes({ item("a") });
    // The wishes already hold one item, so this failure stays out of sight. The bug list below is
    // still empty and gets the same 429, which there becomes the failed state with its message.
    listAnswer = FeedbackTestServer::json(429, {});
    load(FeedbackKind::wish, true);
    EXPECT_EQ(store->state(FeedbackKind::wish).kind, State::Kind::loaded);
    EXPECT_EQ(store->items(FeedbackKind::wish).size(), 1);

    load(FeedbackKind::bug, true);
    EXPECT_EQ(store->state(FeedbackKind::bug), State::failed(PellaroStrings::text("fw.error.rate_limited")));
    EXPECT_TRUE(responses.items(FeedbackKind::bug).isEmpty());
}

TEST_F(FeedbackStoreTest, AVoteShowsAtOnceThenTheServersCount)
{
    loadWishes({ item("a") });
    CannedResponse seven = FeedbackTestServer::json(200, R"({"voteCount":7,"voted":true})");
    seven.delayMilliseconds = 150;
    voteAnswers = { seven };
    bool done = false;
    store->vote(store->items(FeedbackKind::wish).front(), [&done] { done = true; });
    // The item starts with 5 votes. The store shows 6 before the event loop has run, and the
    // server's 7 replaces that guess later, since others may have voted meanwhile.
    EXPECT_EQ(store->items(FeedbackKind::wish).front().voteCount, 6);
    EXPECT_TRUE(store->items(FeedbackKind::wish).front().votedByMe);
    ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
    EXPECT_EQ(store->items(FeedbackKind::wish).front().voteCount, 7);
    EXPECT_EQ(responses.items(FeedbackKind::wish), store->items(FeedbackKind::wish));
}

TEST_F(FeedbackStoreTest, AFailedVoteGoesBackToFiveAndKeepsTheAnswerSeen)
{
    // The wish carries an answer not yet seen and no vote is queued, so the server replies 500.
    FeedbackItem wish = answered(item("a"), 100, false);
    loadWishes({ wish });
    const QList<FeedbackItem> trackerBefore = responses.items(FeedbackKind::wish);
    bool done = false;
    store->vote(wish, [&done] { done = true; });
    // Voting on an answered wish marks its answer as seen at once, without waiting for the server.
    EXPECT_TRUE(responses.seen().contains(QStringLiteral("a")));
    ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
    // The whole row is compared, so the count, the vote mark and the answer must all be back as
    // they were. Only the seen mark survives the failure, as the next line checks.
    EXPECT_EQ(store->items(FeedbackKind::wish).front(), wish);
    EXPECT_TRUE(responses.seen().contains(QStringLiteral("a")));
    EXPECT_EQ(responses.items(FeedbackKind::wish), trackerBefore);
}

TEST_F(FeedbackStoreTest, UnvotingSubtractsAndMarksNothingSeen)
{
    FeedbackItem wish = answered(item("a"), 100, false);
    wish.votedByMe = true;
    loadWishes({ wish });
    voteAnswers = { FeedbackTestServer::json(200, R"({"voteCount":4,"voted":false})") };
    store->vote(wish);
    // The wish counts as already voted, so the same call takes the vote back: 5 becomes 4 before
    // the server has replied. Taking a vote back leaves the answer unseen.
    EXPECT_EQ(store->items(FeedbackKind::wish).front().voteCount, 4);
    EXPECT_FALSE(store->items(FeedbackKind::wish).front().votedByMe);
    EXPECT_FALSE(responses.seen().contains(QStringLiteral("a")));
}

TEST_F(FeedbackStoreTest, AnOlderVotesFailureNeverUndoesALaterVotesResult)
{
    loadWishes({ item("a") });
    CannedResponse lateFailure = FeedbackTestServer::json(503, {});
    lateFailure.delayMilliseconds = 400;
    // The first request gets the late failure and the second the quick success, so the older vote
    // is settled last.
    voteAnswers = { lateFailure, FeedbackTestServer::json(200, R"({"voteCount":5,"voted":false})") };
    int finished = 0;
    store->vote(store->items(FeedbackKind::wish).front(), [&finished] { ++finished; });
    // The row is read again here and now shows the first vote, so this call takes it back: 5, then
    // 6, then 5.
    store->vote(store->items(FeedbackKind::wish).front(), [&finished] { ++finished; });
    ASSERT_TRUE(TestSupport::waitUntil([&finished] { return finished == 2; }));
    EXPECT_EQ(store->items(FeedbackKind::wish).front().voteCount, 5);
    EXPECT_FALSE(store->items(FeedbackKind::wish).front().votedByMe);

    // The other way round: the newest vote fails after an older one succeeded; the row goes back to
    // the older vote's server answer, not to the state before both.
    CannedResponse lateSuccess = FeedbackTestServer::json(200, R"({"voteCount":6,"voted":true})");
    voteAnswers = { lateSuccess, FeedbackTestServer::json(500, {}) };
    // Here the second answer is the late one. The row goes from 5 to 6 and back to 5 at once; the
    // first answer confirms 6 with the vote set, and that is what the newer vote's failure
    // restores.
    voteAnswers[1].delayMilliseconds = 300;
    finished = 0;
    store->vote(store->items(FeedbackKind::wish).front(), [&finished] { ++finished; });
    store->vote(store->items(FeedbackKind::wish).front(), [&finished] { ++finished; });
    // Both callbacks must have run, as a failed vote reports its end too; checking after the first
    // would miss the late answer's effect.
    ASSERT_TRUE(TestSupport::waitUntil([&finished] { return finished == 2; }));
    EXPECT_EQ(store->items(FeedbackKind::wish).front().voteCount, 6);
    EXPECT_TRUE(store->items(FeedbackKind::wish).front().votedByMe);
}

TEST_F(FeedbackStoreTest, AStoreClosedDuringAVoteHearsNothingMoreOfIt)
{
    loadWishes({ item("a") });
    CannedResponse late = FeedbackTestServer::json(200, R"({"voteCount":9,"voted":true})");
    late.delayMilliseconds = 300;
    voteAnswers = { late };
    bool answered = false;
    store->vote(store->items(FeedbackKind::wish).front(), [&answered] { answered = true; });
    // The window closes while the vote is on its way: the store goes, and its answer must not reach it.
    store.reset();
    EXPECT_FALSE(answered);
    // The late answer is sent, or the vote given up with its connection.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return server.settledCount() == server.requests().size(); }));
    // The server having written its answer does not mean the client side has handled it, so
    // pending events get their turn before the last check.
    TestSupport::deliverQueued();
    EXPECT_FALSE(answered);
}

TEST_F(FeedbackStoreTest, VotesOnBugsOrUnknownIdsSendNothing)
{
    loadWishes({ item("a") });
    listAnswer = FeedbackTestServer::json(200, listBody(QList<FeedbackItem> { item("b", FeedbackKind::bug) }));
    load(FeedbackKind::bug, true);
    // Counted after both lists are loaded, so that only requests caused by the two votes and the
    // list read below can raise it.
    const qsizetype before = server.requests().size();
    store->vote(store->items(FeedbackKind::bug).front());
    store->vote(item("missing"));
    // A list read after them has come and gone: a vote sent before it would have reached the server.
    load(FeedbackKind::bug, false);
    ASSERT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(server.requests().last().method, "GET");
    EXPECT_EQ(store->items(FeedbackKind::wish).front().voteCount, 5);
}

TEST_F(FeedbackStoreTest, AWishReloadedAwayDuringItsVoteIsLeftAlone)
{
    loadWishes({ item("a") });
    CannedResponse late = FeedbackTestServer::json(200, R"({"voteCount":9,"voted":true})");
    late.delayMilliseconds = 300;
    voteAnswers = { late };
    bool done = false;
    store->vote(store->items(FeedbackKind::wish).front(), [&done] { done = true; });
    // This reload ends while the vote's answer is still held back for 300 ms, so the answer finds
    // no row with id "a". The callback must run all the same, and the new list must stay
    // untouched.
    loadWishes({ item("z") });
    ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
    EXPECT_EQ(store->items(FeedbackKind::wish), (QList<FeedbackItem> { item("z") }));
}

TEST_F(FeedbackStoreTest, NewBugsGoFirstNewWishesLastAndTheKindCountsAsLoaded)
{
    listAnswer = FeedbackTestServer::json(500, {});
    load(FeedbackKind::bug, true);
    ASSERT_EQ(store->state(FeedbackKind::bug).kind, State::Kind::failed);
    // An insert turns the failed kind into a loaded one, so the new entry is shown instead of the
    // error message.
    store->insert(item("b1", FeedbackKind::bug), FeedbackKind::bug);
    store->insert(item("b2", FeedbackKind::bug), FeedbackKind::bug);
    EXPECT_EQ(store->state(FeedbackKind::bug).kind, State::Kind::loaded);
    EXPECT_EQ(store->items(FeedbackKind::bug).front().id, QStringLiteral("b2"));

    loadWishes({ item("w1") });
    store->insert(item("w2"), FeedbackKind::wish);
    EXPECT_EQ(store->items(FeedbackKind::wish).back().id, QStringLiteral("w2"));
    EXPECT_EQ(responses.items(FeedbackKind::wish), store->items(FeedbackKind::wish));
    EXPECT_EQ(responses.items(FeedbackKind::bug), store->items(FeedbackKind::bug));
}

TEST_F(FeedbackStoreTest, EqualValuesNotifyNobody)
{
    loadWishes({ item("a") });
    int notices = 0;
    // Connected after the first load, so only the second one is counted. It brings the same list
    // and asks for no loading state, which leaves nothing to announce.
    QObject::connect(store.get(), &FeedbackStore::changed, [&notices](FeedbackKind) { ++notices; });
    load(FeedbackKind::wish, false);
    EXPECT_EQ(notices, 0);
}

} // namespace
