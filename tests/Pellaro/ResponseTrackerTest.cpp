// Unread answers, the seen map in the settings, and the throttled refresh of the answer tracker.
#include "FeedbackTestServer.h"
#include "PellaroTestSupport.h"

#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/UserIdentifier.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PellaroTest;

namespace {

// Tests the answer tracker first on its own and then with a local server. The tracker holds the
// item lists per kind and a map from item id to the date of the last answer seen; comparing the
// two gives the unread items. configure() picks the map that belongs to a key, and the map
// outlives the tracker in an ini file that several trackers of one test open in turn. Time comes
// from a number in the fixture, so the throttling is tested without waiting.
const QString key = QStringLiteral("k3y-0123456789abcdef0123456789abcdef0123");

class ResponseTrackerTest : public ::testing::Test
{
protected:
    // Each call opens the same file anew, so a later tracker finds what an earlier one saved.
    std::unique_ptr<QSettings> settings() const
    {
        return std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    }
    std::unique_ptr<FeedbackResponseTracker> tracker()
    {
        auto made = std::make_unique<FeedbackResponseTracker>(settings());
        // The clock reads the fixture's number at each call, so changing it moves the time of
        // trackers already made.
        made->setClock([this] { return now; });
        return made;
    }

    QTemporaryDir folder;
    double now = 1'800'000'000;
};

TEST_F(ResponseTrackerTest, UnreadFollowsOwnershipVotesAnswerAndSeenDate)
{
    auto responses = tracker();
    responses->configure(key);
    const FeedbackItem mine = answered(item("mine"), 1000);
    // Not the user's own item, but voted for, which is enough to make its answer count.
    FeedbackItem voted = answered(item("voted"), 1000, false);
    voted.votedByMe = true;
    const FeedbackItem stranger = answered(item("other"), 1000, false);
    FeedbackItem noDate = answered(item("nodate"), 1000);
    noDate.adminResponseAt.reset();
    FeedbackItem emptyText = answered(item("empty"), 1000);
    emptyText.adminResponse = QString();
    // One item per condition: own, voted, neither, answer without a date, answer without text.
    responses->setItems(FeedbackKind::wish, { mine, voted, stranger, noDate, emptyText });
    EXPECT_EQ(responses->unreadItems(FeedbackKind::wish), (QList<FeedbackItem> { mine, voted }));

    // Seen at exactly the answer's date counts as read; one second earlier does not.
    responses->markSeen(mine);
    FeedbackItem earlier = voted;
    // The mark takes its date from the item passed in, not from the one the tracker holds: 999 is
    // before 1000, so the answer stays unread.
    earlier.adminResponseAt = 999;
    responses->markSeen(earlier);
    EXPECT_EQ(responses->unreadItems(FeedbackKind::wish), (QList<FeedbackItem> { voted }));
    // Opening a stranger's answer still records it; answers without date or text are ignored.
    responses->markSeen(stranger);
    responses->markSeen(noDate);
    responses->markSeen(emptyText);
    EXPECT_TRUE(responses->seen().contains(QStringLiteral("other")));
    EXPECT_FALSE(responses->seen().contains(QStringLiteral("nodate")));
    EXPECT_FALSE(responses->seen().contains(QStringLiteral("empty")));
    // A later answer to a read item is unread again.
    FeedbackItem again = mine;
    again.adminResponseAt = 2000;
    // The stored mark is 1000 and the answer is from 2000. The item is judged as passed in; the
    // tracker's list still holds the older answer.
    EXPECT_TRUE(responses->hasUnreadResponse(again));
}

TEST_F(ResponseTrackerTest, CountsBothKindsAndNotifiesOnlyOnChange)
{
    auto responses = tracker();
    int notices = 0;
    QObject::connect(responses.get(), &FeedbackResponseTracker::changed, [&notices] { ++notices; });
    const QList<FeedbackItem> bugs { answered(item("b", FeedbackKind::bug), 10) };
    responses->setItems(FeedbackKind::bug, bugs);
    responses->setItems(FeedbackKind::wish, { answered(item("w"), 10) });
    EXPECT_EQ(responses->unreadCount(), 2);
    // The total went from 0 to 1 and then to 2, with one notice for each step.
    EXPECT_EQ(notices, 2);
    // The identical list again changes nothing and must stay silent.
    responses->setItems(FeedbackKind::bug, bugs);
    EXPECT_EQ(notices, 2);
}

TEST_F(ResponseTrackerTest, SeenDatesSurviveAsEpochSecondsUnderADigestOfTheKey)
{
    {
        // The inner scope destroys the tracker and its settings, which writes pending changes to
        // the file before it is opened again below.
        auto responses = tracker();
        responses->configure(key);
        responses->markSeen(answered(item("a"), 1740821400.25));
    }
    QSettings stored(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    const QStringList keys = stored.allKeys();
    // All seen dates of a key share one entry, so the file holds a single key.
    ASSERT_EQ(keys.size(), 1);
    EXPECT_FALSE(keys.front().contains(key)) << "the API key itself is in the settings";
    EXPECT_EQ(keys.front(), FeedbackResponseTracker::storageKey(key));
    // The quarter second must survive, so the date may not be rounded to whole seconds.
    EXPECT_DOUBLE_EQ(stored.value(keys.front()).toMap().value(QStringLiteral("a")).toDouble(), 1740821400.25);
    EXPECT_EQ(stored.value(keys.front()).toMap().value(QStringLiteral("a")).typeId(), QMetaType::Double);

    auto reopened = tracker();
    reopened->configure(key);
    EXPECT_DOUBLE_EQ(reopened->seen().value(QStringLiteral("a")), 1740821400.25);
}

TEST_F(ResponseTrackerTest, AMalformedSeenMapIsReadAsEmpty)
{
    // A map with one text among its numbers, a plain text and a list. In the first, the good entry
    // is dropped as well: the map is taken whole or not at all.
    for (const QVariant& bad : { QVariant(QVariantMap { { QStringLiteral("a"), 5.0 }, { QStringLiteral("b"), QStringLiteral("5") } }),
             QVariant(QStringLiteral("kaputt")), QVariant(QVariantList { 1, 2 }) }) {
        {
            // Closed before the tracker is made, so that the tracker reads the bad value.
            QSettings stored(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
            stored.setValue(FeedbackResponseTracker::storageKey(key), bad);
        }
        auto responses = tracker();
        responses->configure(key);
        EXPECT_TRUE(responses->seen().isEmpty()) << bad.toString().toStdString();
        // The next mark writes a well-formed map over it.
        responses->markSeen(answered(item("c"), 7));
        // The tracker is still alive here, so the mark must reach the settings when it is made and
        // not at destruction.
        QSettings stored(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        EXPECT_EQ(stored.value(FeedbackResponseTracker::storageKey(key)).toMap(), (QVariantMap { { QStringLiteral("c"), 7.0 } }));
    }
}

TEST_F(ResponseTrackerTest, ConfiguringAnotherKeyForgetsItemsAndTheSameKeyKeepsThem)
{
    auto responses = tracker();
    responses->configure(key);
    responses->setItems(FeedbackKind::wish, { item("a") });
    responses->markSeen(answered(item("a"), 5));
    responses->configure(key);
    // The item has no answer: hasItems() is about the list being there, not about anything unread.
    EXPECT_TRUE(responses->hasItems(FeedbackKind::wish));
    responses->configure(QStringLiteral("other-key"));
    EXPECT_FALSE(responses->hasItems(FeedbackKind::wish));
    EXPECT_TRUE(responses->seen().isEmpty());
    responses->configure(key);
    // The marks of the first key come back from the settings; switching keys drops them from
    // memory but does not delete them.
    EXPECT_TRUE(responses->seen().contains(QStringLiteral("a")));
}

// Adds a server that returns one item per kind. The handler looks at failBugs for each request, so
// a test can set it after SetUp to make the bug list fail while wishes still succeed.
class TrackerRefreshTest : public ResponseTrackerTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        server.setHandler([this](const RecordedRequest& request) {
            if (request.target.contains("kind=bug") && failBugs)
                return FeedbackTestServer::json(500, {});
            const bool bug = request.target.contains("kind=bug");
            return FeedbackTestServer::json(200, listBody(QList<FeedbackItem> { item(bug ? "b1" : "w1", bug ? FeedbackKind::bug : FeedbackKind::wish) }));
        });
    }
    void refresh(FeedbackResponseTracker& responses, const QList<FeedbackKind>& kinds, bool force = false)
    {
        bool finished = false;
        // The client is a temporary that is gone before the answers arrive, so the tracker must
        // not hold on to a reference to it.
        responses.refresh(APIClient(configuration(server.baseURL())), QStringLiteral("U"), kinds, force, [&finished] { finished = true; });
        // Works for throttled calls too, since their callback also runs.
        ASSERT_TRUE(TestSupport::waitUntil([&finished] { return finished; }));
    }
    qsizetype requestsFor(const QByteArray& kind) const
    {
        return std::count_if(server.requests().cbegin(), server.requests().cend(),
            [&kind](const RecordedRequest& request) { return request.target.contains("kind=" + kind); });
    }

    FeedbackTestServer server;
    bool failBugs = false;
};

TEST_F(TrackerRefreshTest, RunsAtMostEveryFifteenMinutesUnlessForced)
{
    auto responses = tracker();
    refresh(*responses, FeedbackWire::allKinds);
    EXPECT_EQ(responses->items(FeedbackKind::bug).size(), 1);
    EXPECT_EQ(responses->lastRefresh(), now);
    // 899 seconds after the first run is one short of 15 minutes, so the count stays at 2, one
    // request per kind. The next second makes 900 and lets it run.
    now += 899;
    refresh(*responses, FeedbackWire::allKinds);
    EXPECT_EQ(server.requests().size(), 2);
    now += 1;
    refresh(*responses, FeedbackWire::allKinds);
    EXPECT_EQ(server.requests().size(), 4);
    // A clock that went back waits as well; force always runs.
    now -= 3600;
    // The last refresh now lies 3600 seconds ahead, an elapsed time of -3600, which is below 900.
    refresh(*responses, FeedbackWire::allKinds);
    EXPECT_EQ(server.requests().size(), 4);
    refresh(*responses, FeedbackWire::allKinds, true);
    EXPECT_EQ(server.requests().size(), 6);
}

TEST_F(TrackerRefreshTest, AFailedKindKeepsItsItemsAndLeavesTheRefreshUnthrottled)
{
    auto responses = tracker();
    const QList<FeedbackItem> earlierBugs { item("old", FeedbackKind::bug) };
    responses->setItems(FeedbackKind::bug, earlierBugs);
    failBugs = true;
    refresh(*responses, FeedbackWire::allKinds);
    EXPECT_EQ(responses->items(FeedbackKind::wish).front().id, QStringLiteral("w1"));
    EXPECT_EQ(responses->items(FeedbackKind::bug), earlierBugs);
    // One failed kind is enough to leave the time unset, even though the wishes arrived.
    EXPECT_FALSE(responses->lastRefresh().has_value());
    refresh(*responses, FeedbackWire::allKinds);
    // The clock has not moved, so the second wish request shows that a failed refresh may be
    // repeated at once.
    EXPECT_EQ(requestsFor("wish"), 2);
}

TEST_F(TrackerRefreshTest, FetchesOnlyTheShownKindsAndNoKindsThrottlesAtOnce)
{
    auto responses = tracker();
    const QList<FeedbackItem> wishes { item("kept") };
    responses->setItems(FeedbackKind::wish, wishes);
    refresh(*responses, { FeedbackKind::bug });
    EXPECT_EQ(requestsFor("wish"), 0);
    // A kind that was not asked for keeps its list; it is not emptied.
    EXPECT_EQ(responses->items(FeedbackKind::wish), wishes);

    auto empty = tracker();
    refresh(*empty, {});
    // With no kinds nothing can fail, so the refresh counts as done and sets the time. The full
    // refresh that follows at the same moment is throttled and sends nothing.
    EXPECT_EQ(empty->lastRefresh(), now);
    refresh(*empty, FeedbackWire::allKinds);
    EXPECT_EQ(requestsFor("wish"), 0);
}

TEST_F(TrackerRefreshTest, ASecondRefreshDuringTheFirstReturnsAtOnce)
{
    auto responses = tracker();
    bool first = false;
    bool second = false;
    const APIClient client(configuration(server.baseURL()));
    responses->refresh(client, QStringLiteral("U"), FeedbackWire::allKinds, false, [&first] { first = true; });
    // Forced, and still turned away: force skips the 15 minutes, not a refresh that is already
    // running.
    responses->refresh(client, QStringLiteral("U"), FeedbackWire::allKinds, true, [&second] { second = true; });
    EXPECT_TRUE(second);
    // The event loop has not run since the first call, so its answers cannot be in yet.
    EXPECT_FALSE(first);
    ASSERT_TRUE(TestSupport::waitUntil([&first] { return first; }));
    // Both requests belong to the first refresh, one for each kind.
    EXPECT_EQ(server.requests().size(), 2);
}

} // namespace
