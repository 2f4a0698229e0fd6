/*
 * Drives the receipt inbox from the arrival of paths, URLs or a custom load to the moment a window
 * takes the delivery. The fixture replaces the scheduler, the path loader and the window opener,
 * so tests decide when time passes and when a load ends. Results and progress steps travel through
 * the event loop, which is why posted events are sent before anything is checked. What is
 * delivered waits in a queue and is matched to windows by preference, activity and registration.
 * The last test uses the inbox's own loader on real paths.
 */
#include "receipts/ReceiptInbox.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using LoadResult = ReceiptFileLoader::LoadResult;

// A clock that only moves when told to, running what was scheduled when its time has come.
struct TestClock
{
    std::chrono::milliseconds now { 0 };
    // A multimap, because several actions may fall due at the same moment; those with equal times
    // run in the order in which they were scheduled.
    std::multimap<std::chrono::milliseconds, std::function<void()>> pending;

    // The time jumps to its new value first, then everything due runs, earliest first. An action
    // that schedules another one therefore counts its delay from the end of the jump.
    void advance(std::chrono::milliseconds by)
    {
        now += by;
        while (!pending.empty() && pending.begin()->first <= now) {
            // Taken out and erased before it runs, as the action may schedule something itself and
            // so change the map.
            auto action = std::move(pending.begin()->second);
            pending.erase(pending.begin());
            action();
        }
    }
};

// A path load held until the test finishes it.
struct HeldLoad
{
    // What the inbox asked of the loader, kept so that a test can inspect it and answer later, in
    // an order of its own choosing.
    QStringList paths;
    std::optional<ExpenseSourceKind> sourceKind;
    std::function<void()> progress;
    std::function<void(LoadResult)> finish;
};

// Global because a Qt message handler is a plain function and cannot carry a fixture along. Every
// test of the fixture starts by clearing it.
QStringList logLines;

// Keeps the lines of the inbox's category and drops all others, warnings included, while it is
// installed.
void captureLog(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QByteArray(context.category) == "com.vorlix.Tallwick.Belegeingang")
        logLines.append(message);
}

// The bytes only need to tell files apart; nothing here opens them, so a single letter passes for
// a PDF.
PendingOriginal file(const QByteArray& bytes)
{
    return PendingOriginal::inMemory(bytes, QStringLiteral("beleg.pdf"), QStringLiteral("com.adobe.pdf"),
        ExpenseSourceKind::pdf);
}

// The contents are "0", "1" and so on, different within one result, so that none is taken for a
// repetition of another.
LoadResult filesOf(int count)
{
    LoadResult result;
    for (int index = 0; index < count; ++index)
        result.files.append(file(QByteArray::number(index)));
    return result;
}

// Nothing exists at these paths. They serve tests whose loader is replaced and never touches the
// disk.
QStringList paths(int count)
{
    QStringList list;
    for (int index = 0; index < count; ++index)
        list.append(QStringLiteral("/tmp/beleg-%1.pdf").arg(index));
    return list;
}

class ReceiptInboxTest : public ::testing::Test
{
protected:
    // Connects the inbox to the clock, the list of held loads and the window counter. With these
    // in place no timer runs and no file is read.
    void SetUp() override
    {
        logLines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("com.vorlix.Tallwick.Belegeingang.info=true"));
        previousHandler = qInstallMessageHandler(captureLog);
        // The delay is added to the test's own time, so an action waits until advance reaches it.
        inbox.setScheduler([this](std::chrono::milliseconds delay, std::function<void()> action) {
            clock.pending.emplace(clock.now + delay, std::move(action));
        });
        inbox.setPathLoader([this](const QStringList& given, std::optional<ExpenseSourceKind> sourceKind,
                                std::function<void()> progress, std::function<void(LoadResult)> finish) {
            held.push_back({ given, sourceKind, std::move(progress), std::move(finish) });
        });
        inbox.setWindowOpener([this] { ++windowsOpened; });
    }
    // The handler is global to the process and has to go back before other tests log anything.
    void TearDown() override { qInstallMessageHandler(previousHandler); }

    // Finishes the held load at `index` with the given result and delivers it on this thread.
    void finish(size_t index, LoadResult result)
    {
        // Ending a load only posts the result to this thread. Without sending the posted events
        // the inbox would still count the load as running.
        held.at(index).finish(std::move(result));
        QCoreApplication::sendPostedEvents();
    }
    // Runs a whole arrival in one step. The load just started is the last one held, hence the
    // index size - 1.
    void deliverLoaded(int count, ReceiptOrigin origin = ReceiptOrigin::openIn,
        std::optional<QUuid> preferred = std::nullopt)
    {
        inbox.receivePaths(paths(count), origin, preferred);
        finish(held.size() - 1, filesOf(count));
    }

    QtMessageHandler previousHandler = nullptr;
    ReceiptInbox inbox;
    TestClock clock;
    std::vector<HeldLoad> held;
    int windowsOpened = 0;
    const QUuid windowA = QUuid::createUuid();
    const QUuid windowB = QUuid::createUuid();
    const QUuid windowC = QUuid::createUuid();
};

TEST_F(ReceiptInboxTest, RoutesToPreferredElseActiveElseLastRegistered)
{
    struct Case
    {
        const char* name;
        std::vector<QUuid> registered;
        std::optional<QUuid> activated;
        std::vector<QUuid> unregistered;
        std::optional<QUuid> preferred;
        QUuid expected;
    };
    // With A, B and C registered and C active, closing C passes the role to B, the last of those
    // remaining. A preferred window counts only while it is registered; otherwise the active one
    // takes over.
    const std::vector<Case> cases {
        { "preferred registered wins over active", { windowA, windowB }, windowB, {}, windowA, windowA },
        { "closed preferred goes to active", { windowB, windowC }, windowC, {}, windowA, windowC },
        { "no preference goes to first registered, which is active", { windowA, windowB }, std::nullopt, {},
            std::nullopt, windowA },
        { "activated window takes it", { windowA, windowB }, windowB, {}, std::nullopt, windowB },
        { "active closed moves to last still registered", { windowA, windowB, windowC }, windowC, { windowC },
            std::nullopt, windowB },
        { "after B closes A becomes active", { windowA, windowB }, windowB, { windowB }, std::nullopt, windowA },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new inbox for each case, because registrations and the active window would carry over.
        ReceiptInbox fresh;
        // Ends the load from within the call itself; the delivery is still picked up only with the
        // posted events below.
        fresh.setPathLoader([](const QStringList& given, std::optional<ExpenseSourceKind>, std::function<void()>,
                                std::function<void(LoadResult)> finish) { finish(filesOf(int(given.size()))); });
        for (const QUuid& receiver : testCase.registered)
            fresh.registerReceiver(receiver);
        if (testCase.activated)
            fresh.activate(*testCase.activated);
        for (const QUuid& receiver : testCase.unregistered)
            fresh.unregisterReceiver(receiver);
        fresh.receivePaths(paths(2), ReceiptOrigin::drop, testCase.preferred);
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(fresh.deliveries().size(), 1);
        // All three windows are asked, so a delivery offered to more than one of them would be
        // noticed.
        for (const QUuid& other : { windowA, windowB, windowC }) {
            EXPECT_EQ(fresh.hasDelivery(other), other == testCase.expected);
        }
        const auto taken = fresh.takeDelivery(testCase.expected);
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(taken->files.size(), 2);
        EXPECT_TRUE(fresh.deliveries().isEmpty());
    }
}

TEST_F(ReceiptInboxTest, DeliveryWithoutWindowWaitsAndGoesToFirstWindowRegistering)
{
    // Without an opener the clock can run on as long as it likes: the delivery is neither lost nor
    // handed out.
    inbox.setWindowOpener({});
    deliverLoaded(3);
    clock.advance(std::chrono::seconds(10));
    EXPECT_EQ(inbox.deliveries().size(), 1);
    EXPECT_FALSE(inbox.takeDelivery(windowA).has_value());
    // The delivery came in before this window existed. Its receiver is worked out when asked for,
    // not fixed on arrival.
    inbox.registerReceiver(windowA);
    EXPECT_EQ(inbox.activeReceiver(), windowA);
    ASSERT_TRUE(inbox.hasDelivery(windowA));
    EXPECT_EQ(inbox.takeDelivery(windowA)->files.size(), 3);
}

TEST_F(ReceiptInboxTest, OpensWindowAfterDelayOnlyWhenNoneRegistered)
{
    deliverLoaded(1);
    // The delay is 900 milliseconds: nothing happens at 899, and one more opens the window.
    clock.advance(std::chrono::milliseconds(899));
    EXPECT_EQ(windowsOpened, 0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(windowsOpened, 1);
    EXPECT_TRUE(logLines.contains(QStringLiteral("Kein Fenster offen, öffne eins")));
    // The window did not register: the delivery still waits.
    EXPECT_EQ(inbox.deliveries().size(), 1);

    deliverLoaded(1);
    clock.advance(std::chrono::milliseconds(500));
    // The window registers 500 milliseconds into the wait. When the check falls due it finds a
    // receiver, and the count stays at one; both deliveries are still there because nobody has
    // taken them.
    inbox.registerReceiver(windowA);
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(windowsOpened, 1);
    EXPECT_EQ(inbox.deliveries().size(), 2);
}

TEST_F(ReceiptInboxTest, NoWindowOpenedWhenQueueWasEmptiedMeanwhile)
{
    deliverLoaded(1);
    inbox.registerReceiver(windowA);
    ASSERT_TRUE(inbox.takeDelivery(windowA).has_value());
    // Unregistered again so that no window is open when the check falls due. Only the empty queue
    // can then be what keeps a window from opening.
    inbox.unregisterReceiver(windowA);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(windowsOpened, 0);
}

TEST_F(ReceiptInboxTest, BatchLimitAcceptsHundredAndRefusesAllOfHundredAndOne)
{
    inbox.registerReceiver(windowA);
    inbox.receivePaths(paths(100), ReceiptOrigin::fileImporter);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].paths.size(), 100);
    EXPECT_EQ(inbox.readingProgress().total, 100);

    // One path over the limit refuses the whole selection. No second load is started, and the
    // refusal is queued at once as a delivery that carries only the number of rejected files.
    inbox.receivePaths(paths(101), ReceiptOrigin::fileImporter);
    EXPECT_EQ(held.size(), 1u);
    ASSERT_EQ(inbox.deliveries().size(), 1);
    const ReceiptDelivery& refused = inbox.deliveries().first();
    EXPECT_EQ(refused.rejectedCount, 101);
    EXPECT_TRUE(refused.files.isEmpty());
    EXPECT_TRUE(refused.failures.isEmpty());
    EXPECT_TRUE(logLines.contains(QStringLiteral("Eingang: 0 Dateien, 0 Fehler, 101 abgelehnt, 1 Fenster")));
}

TEST_F(ReceiptInboxTest, WebUrlsAreIgnoredSilently)
{
    inbox.receive({ QUrl(QStringLiteral("https://example.com/rechnung.pdf")),
                      QUrl(QStringLiteral("mailto:info@example.com")) },
        ReceiptOrigin::openIn);
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(inbox.loadingCount(), 0);
    EXPECT_TRUE(inbox.deliveries().isEmpty());
    EXPECT_TRUE(logLines.isEmpty());

    // In a mixed list the web address drops out and the local file is loaded as if it had come
    // alone.
    inbox.receive({ QUrl(QStringLiteral("https://example.com/a.pdf")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.pdf")) },
        ReceiptOrigin::openIn);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].paths, QStringList { QStringLiteral("/tmp/b.pdf") });
}

TEST_F(ReceiptInboxTest, ReadingProgressSpansRunningLoadsAndResetsWhenLastEnds)
{
    inbox.receivePaths(paths(3), ReceiptOrigin::drop);
    inbox.receivePaths(paths(4), ReceiptOrigin::drop);
    EXPECT_EQ(inbox.loadingCount(), 2);
    // Totals of running loads add up: 3 + 4 = 7.
    EXPECT_EQ(inbox.readingProgress(), (ReadingProgress { 0, 7 }));
    for (int step = 0; step < 3; ++step)
        held[0].progress();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(inbox.readingProgress(), (ReadingProgress { 3, 7 }));
    finish(0, filesOf(3));
    EXPECT_EQ(inbox.loadingCount(), 1);
    // The finished load keeps its share while another one runs; otherwise the display would jump
    // back from 3 of 7.
    EXPECT_EQ(inbox.readingProgress(), (ReadingProgress { 3, 7 }));
    // Six steps for four files would make 3 + 6 = 9, but the count stops at the total of 7.
    for (int step = 0; step < 6; ++step)
        held[1].progress();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(inbox.readingProgress(), (ReadingProgress { 7, 7 }));
    finish(1, filesOf(4));
    EXPECT_EQ(inbox.loadingCount(), 0);
    EXPECT_EQ(inbox.readingProgress(), (ReadingProgress { 0, 0 }));
    EXPECT_EQ(inbox.deliveries().size(), 2);
    // An advance arriving after every load ended changes nothing.
    held[1].progress();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(inbox.readingProgress(), (ReadingProgress { 0, 0 }));
}

TEST_F(ReceiptInboxTest, EmptyLoadEnqueuesNothingButEndsTheLoad)
{
    std::function<void(LoadResult)> finishLater;
    inbox.receive([&](std::function<void(LoadResult)> done) { finishLater = std::move(done); },
        ReceiptOrigin::photos);
    EXPECT_EQ(inbox.loadingCount(), 1);
    // A custom load does not say how many files to expect, so it counts as running without adding
    // to the total.
    EXPECT_EQ(inbox.readingProgress().total, 0);
    finishLater({});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(inbox.loadingCount(), 0);
    // With neither files nor failures there is nothing to show a window, so no delivery is made.
    EXPECT_TRUE(inbox.deliveries().isEmpty());
}

TEST_F(ReceiptInboxTest, FailuresAloneMakeADelivery)
{
    inbox.receivePaths(paths(1), ReceiptOrigin::fileImporter, windowA);
    LoadResult result;
    result.failures.append(ReceiptLoadFailure::make(QStringLiteral("kaputt.pdf"), ReceiptLoadError(ReceiptLoadError::Kind::unreadable)));
    finish(0, result);
    ASSERT_EQ(inbox.deliveries().size(), 1);
    EXPECT_EQ(inbox.deliveries().first().failures.size(), 1);
    EXPECT_EQ(inbox.deliveries().first().origin, ReceiptOrigin::fileImporter);
    // The preferred window travels with the delivery even though it has not registered yet.
    EXPECT_EQ(inbox.deliveries().first().preferredReceiver, windowA);
}

TEST_F(ReceiptInboxTest, ScannerFilesAreLoadedAsScans)
{
    inbox.receivePaths(paths(1), ReceiptOrigin::scanner);
    inbox.receivePaths(paths(1), ReceiptOrigin::drop);
    ASSERT_EQ(held.size(), 2u);
    // The origin decides the kind handed to the loader: a scanner's files are marked as scans,
    // while dropped files are left for the loader to judge.
    EXPECT_EQ(held[0].sourceKind, std::optional<ExpenseSourceKind>(ExpenseSourceKind::scan));
    EXPECT_FALSE(held[1].sourceKind.has_value());
}

TEST_F(ReceiptInboxTest, RegisteringTwiceKeepsOneEntryAndLogsOnce)
{
    inbox.registerReceiver(windowA);
    inbox.registerReceiver(windowA);
    EXPECT_EQ(inbox.receivers().size(), 1);
    // The full list is compared, so a second line for the repeated registration would be noticed.
    EXPECT_EQ(logLines, QStringList { QStringLiteral("Fenster angemeldet, jetzt 1") });
    // A window that never registered cannot become active; the call changes nothing.
    inbox.activate(windowB);
    EXPECT_EQ(inbox.activeReceiver(), windowA);
}

TEST_F(ReceiptInboxTest, EveryWindowGetsItsOwnDeliveriesOldestFirst)
{
    inbox.registerReceiver(windowA);
    inbox.registerReceiver(windowB);
    deliverLoaded(1, ReceiptOrigin::drop, windowB);
    deliverLoaded(2, ReceiptOrigin::drop, windowA);
    deliverLoaded(3, ReceiptOrigin::drop, windowB);
    // Each window sees only its own queue. B gets its deliveries of 1 and 3 files in order of
    // arrival, undisturbed by the one for A that came between them.
    EXPECT_EQ(inbox.takeDelivery(windowB)->files.size(), 1);
    EXPECT_EQ(inbox.takeDelivery(windowB)->files.size(), 3);
    EXPECT_FALSE(inbox.takeDelivery(windowB).has_value());
    EXPECT_EQ(inbox.takeDelivery(windowA)->files.size(), 2);
    EXPECT_TRUE(logLines.contains(QStringLiteral("Fenster übernimmt Eingang (3 Dateien)")));
}

TEST(ReceiptInboxDistinct, DropsFilesRepeatedWithinOneSelection)
{
    const auto a = file("a");
    const auto b = file("b");
    const auto again = file("a");
    // The first and third file are separate objects with equal content, which makes them the same
    // receipt. The first occurrence stays and the order is kept.
    const auto distinct = ReceiptInbox::distinctFiles({ a, b, again });
    ASSERT_EQ(distinct.size(), 2);
    EXPECT_EQ(distinct[0], a);
    EXPECT_EQ(distinct[1], b);
}

} // namespace

namespace {

// The inbox as the application runs it: files read on the thread pool, progress and result handed back.
TEST(ReceiptInboxLoading, ReadsFilesOffTheCallerAndDeliversWhatCouldNotBeRead)
{
    ReceiptInbox inbox;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath(QStringLiteral("fehlt.pdf"));
    inbox.receive({ QUrl::fromLocalFile(missing), QUrl(QStringLiteral("https://example.com/a.pdf")) },
        ReceiptOrigin::openIn);
    // The load runs elsewhere, but its end is reported through this thread's events. None have
    // been processed yet, so the count is reliably one here, and the total leaves out the web
    // address.
    EXPECT_EQ(inbox.loadingCount(), 1);
    EXPECT_EQ(inbox.readingProgress(), (ReadingProgress { 0, 1 }));
    TestSupport::waitUntil([&] { return inbox.loadingCount() == 0; });
    // Asked again after the wait, so that a wait which ended without the load finishing fails
    // here.
    EXPECT_EQ(inbox.loadingCount(), 0);
    EXPECT_EQ(inbox.readingProgress(), (ReadingProgress { 0, 0 }));
    ASSERT_EQ(inbox.deliveries().size(), 1);
    EXPECT_TRUE(inbox.deliveries().first().files.isEmpty());
    ASSERT_EQ(inbox.deliveries().first().failures.size(), 1);
    EXPECT_EQ(inbox.deliveries().first().failures.first().fileName, QStringLiteral("fehlt.pdf"));
}

} // namespace
