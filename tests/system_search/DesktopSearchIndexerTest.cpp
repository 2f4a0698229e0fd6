// The search indexer's schedule: daily rebuilds, coalesced updates, the app lock, batches.
#include "system_search/DesktopSearchIndexer.h"
#include "TestSupport.h"

#include "store/UserDefaults.h"
#include "system_search/SearchIndexFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <atomic>
#include <thread>

namespace {

struct RecordingWriter : SearchIndexWriter
{
    QStringList calls;
    QMap<QString, SearchIndexItem> items;
    std::optional<QString> failIndexing;
    std::function<void()> afterIndexing;

    std::optional<QString> deleteAllItems() override
    {
        calls << QStringLiteral("deleteAll");
        items.clear();
        return std::nullopt;
    }
    std::optional<QString> deleteItems(const QStringList &identifiers) override
    {
        calls << QStringLiteral("delete %1").arg(identifiers.size());
        for (const QString &id : identifiers)
            items.remove(id);
        return std::nullopt;
    }
    std::optional<QString> indexItems(const QList<SearchIndexItem> &batch) override
    {
        calls << QStringLiteral("index %1").arg(batch.size());
        if (failIndexing)
            return failIndexing;
        for (const SearchIndexItem &item : batch)
            items.insert(item.identifier, item);
        if (afterIndexing)
            std::exchange(afterIndexing, {})();
        return std::nullopt;
    }
};

struct MapSource : SearchIndexSource
{
    QList<SearchIndexItem> records;
    int fetches = 0;

    QList<SearchIndexItem> allItems() override
    {
        ++fetches;
        return records;
    }
    std::optional<SearchIndexItem> itemFor(const QString &identifier) override
    {
        for (const SearchIndexItem &item : records)
            if (item.identifier == identifier)
                return item;
        return std::nullopt;
    }
};

// Walks its records in steps and tells when it goes: until `steps` of them were taken it is still
// reading which records there are (forever with none given).
struct NotingSource : MapSource
{
    struct Cursor : SearchIndexCursor
    {
        NotingSource &source;
        explicit Cursor(NotingSource &owner) : source(owner) {}
        ~Cursor() override { source.cursorGone = true; }
        qsizetype count() const override { return 0; }
        bool atEnd() const override { return source.steps && source.taken >= *source.steps; }
        bool isWaiting() const override { return !atEnd(); }
        QList<SearchIndexItem> next(qsizetype) override
        {
            ++source.taken;
            return {};
        }
    };
    std::optional<int> steps;
    int taken = 0;
    bool cursorGone = false;

    std::unique_ptr<SearchIndexCursor> rebuildCursor() override { return std::make_unique<Cursor>(*this); }
};

SearchIndexItem item(int n)
{
    return { QStringLiteral("tallwick://store/Invoice/p%1").arg(n), QStringLiteral("invoice"), QStringLiteral("RE-%1").arg(n), {}, {}, {}, {} };
}

class DesktopSearchIndexerTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    UserDefaults defaults { dir.filePath(QStringLiteral("defaults.ini")) };
    bool lockEnabled = false;
    QDate today { 2025, 3, 7 };
    RecordingWriter writer;
    MapSource source;
    std::unique_ptr<DesktopSearchIndexer> indexer;

    void makeIndexer(int updateDelayMs = DesktopSearchIndexer::updateDelayMs, bool writesOffThread = false)
    {
        indexer = std::make_unique<DesktopSearchIndexer>(DesktopSearchIndexer::Environment {
            &defaults, [this] { return lockEnabled; }, [this] { return today; }, updateDelayMs, writesOffThread });
    }
    void addRecords(int count)
    {
        for (int n = 1; n <= count; ++n)
            source.records << item(n);
    }
    // Turns the event loop until the condition holds or the time is up.
    bool turnUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
    {
        return TestSupport::waitUntil(condition, timeoutMs);
    }
    QString marker() const { return defaults.stringValue(QLatin1String(DesktopSearchIndexer::markerKey)); }
};

TEST(DesktopSearchMarkerTest, WritesYearMonthDayWithoutLeadingZeros)
{
    EXPECT_EQ(DesktopSearchIndexer::rebuildMarker(QDate(2025, 3, 7)), QStringLiteral("2025-3-7#1"));
    EXPECT_EQ(DesktopSearchIndexer::rebuildMarker(QDate(2024, 12, 31)), QStringLiteral("2024-12-31#1"));
    EXPECT_EQ(DesktopSearchIndexer::rebuildMarker(QDate()), QStringLiteral("0-0-0#1"));
}

struct RebuildIfNeededCase
{
    const char *name;
    bool lockEnabled;
    const char *storedMarker; // nullptr: none stored
    bool rebuilds;
    bool indexing;
};

class RebuildIfNeededTest : public DesktopSearchIndexerTest, public ::testing::WithParamInterface<RebuildIfNeededCase>
{
};

TEST_P(RebuildIfNeededTest, RebuildsOncePerDayAndEmptiesUnderTheLock)
{
    const RebuildIfNeededCase &c = GetParam();
    lockEnabled = c.lockEnabled;
    if (c.storedMarker)
        defaults.setValue(QLatin1String(DesktopSearchIndexer::markerKey), QString::fromLatin1(c.storedMarker));
    addRecords(3);
    writer.items.insert(QStringLiteral("old"), item(99));
    makeIndexer();
    indexer->start(&writer, &source);
    EXPECT_EQ(indexer->isRebuilding(), c.rebuilds);
    EXPECT_EQ(indexer->isIndexing(), c.indexing);
    ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
    if (!c.rebuilds) {
        EXPECT_TRUE(writer.calls.isEmpty());
        return;
    }
    EXPECT_EQ(writer.calls.first(), QStringLiteral("deleteAll"));
    EXPECT_FALSE(writer.items.contains(QStringLiteral("old")));
    // Under the lock the index is only emptied and no marker is left.
    EXPECT_EQ(writer.items.size(), c.lockEnabled ? 0 : 3);
    EXPECT_EQ(marker(), c.lockEnabled ? QString() : QStringLiteral("2025-3-7#1"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RebuildIfNeededTest,
    ::testing::Values(RebuildIfNeededCase { "NoMarker", false, nullptr, true, true },
        RebuildIfNeededCase { "TodaysMarker", false, "2025-3-7#1", false, true },
        RebuildIfNeededCase { "YesterdaysMarker", false, "2025-3-6#1", true, true },
        RebuildIfNeededCase { "LockedWithoutMarker", true, nullptr, false, false },
        RebuildIfNeededCase { "LockedWithMarker", true, "2025-3-7#1", true, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DesktopSearchIndexerTest, OnlyTheFirstStartCounts)
{
    makeIndexer();
    indexer->start(&writer, &source);
    ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
    RecordingWriter other;
    indexer->start(&other, &source);
    indexer->rebuild();
    ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
    EXPECT_TRUE(other.calls.isEmpty());
    EXPECT_EQ(source.fetches, 2);
}

TEST_F(DesktopSearchIndexerTest, RebuildIndexesInBatchesOf200AndLetsTheLoopTurnBetween)
{
    addRecords(450);
    makeIndexer();
    indexer->start(&writer, &source);
    // Work posted while the first batch runs gets its turn before the next batch.
    int turnsBetween = 0;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { turnsBetween = int(writer.calls.size()); });
    });
    ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
    EXPECT_EQ(writer.calls, (QStringList { "deleteAll", "index 200", "index 200", "index 50" }));
    EXPECT_GE(turnsBetween, 1);
    EXPECT_LT(turnsBetween, 4);
    EXPECT_EQ(writer.items.size(), 450);
    EXPECT_EQ(marker(), QStringLiteral("2025-3-7#1"));
}

// The walk of a rebuild reads the store on a thread of its own: it goes when its run ends, and
// when the indexer goes (the window's store closing) while a step waits for the records, at once,
// not once a timer left behind fires.
TEST_F(DesktopSearchIndexerTest, TheWalkGoesWithItsRunAndWithTheIndexer)
{
    for (const bool ends : {true, false}) {
        SCOPED_TRACE(ends ? "the run ends" : "the indexer goes during the run");
        NotingSource walking;
        if (ends)
            walking.steps = 3;
        defaults.remove(QLatin1String(DesktopSearchIndexer::markerKey));
        makeIndexer();
        indexer->start(&writer, &walking);
        ASSERT_TRUE(turnUntil([&] { return walking.taken >= 2; }));
        if (ends) {
            ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
            EXPECT_TRUE(walking.cursorGone) << "the walk outlived its run";
            indexer.reset();
        } else {
            ASSERT_TRUE(indexer->isRebuilding());
            EXPECT_FALSE(walking.cursorGone);
            indexer.reset();
            EXPECT_TRUE(walking.cursorGone) << "the walk outlived the indexer in a timer";
        }
        TestSupport::deliverQueued();
    }
}

TEST_F(DesktopSearchIndexerTest, FailedBatchEndsTheRunWithoutMarker)
{
    addRecords(450);
    writer.failIndexing = QStringLiteral("Datenträger voll");
    makeIndexer();
    indexer->start(&writer, &source);
    ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
    EXPECT_EQ(writer.calls, (QStringList { "deleteAll", "index 200" }));
    EXPECT_EQ(marker(), QString());
}

TEST_F(DesktopSearchIndexerTest, RestoreRebuildsEvenWithTodaysMarker)
{
    addRecords(2);
    defaults.setValue(QLatin1String(DesktopSearchIndexer::markerKey), QStringLiteral("2025-3-7#1"));
    makeIndexer();
    indexer->start(&writer, &source);
    EXPECT_FALSE(indexer->isRebuilding());
    indexer->rebuild();
    EXPECT_EQ(marker(), QString()) << "the marker goes when a rebuild begins";
    ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
    EXPECT_EQ(writer.items.size(), 2);
    EXPECT_EQ(marker(), QStringLiteral("2025-3-7#1"));
}

TEST_F(DesktopSearchIndexerTest, OlderRunNeverClearsTheNewerRunsHandle)
{
    addRecords(450);
    makeIndexer();
    indexer->start(&writer, &source);
    QList<std::pair<qint64, bool>> ended;
    bool newerRunsWhenOlderEnds = false;
    indexer->onRebuildEnded = ([&](qint64 generation, bool completed) {
        if (ended.isEmpty())
            newerRunsWhenOlderEnds = indexer->isRebuilding();
        ended.append({ generation, completed });
    });
    // The first run is replaced after its first batch.
    writer.afterIndexing = [&] { indexer->rebuild(); };
    ASSERT_TRUE(turnUntil([&] { return ended.size() == 2; }));
    EXPECT_EQ(ended.first(), std::make_pair(qint64(1), false));
    EXPECT_TRUE(newerRunsWhenOlderEnds) << "the replaced run cleared the newer run's handle";
    EXPECT_FALSE(indexer->isRebuilding());
    EXPECT_EQ(ended.last(), std::make_pair(qint64(2), true));
    EXPECT_EQ(writer.items.size(), 450);
}

TEST_F(DesktopSearchIndexerTest, ThreeSavesWithinASecondGiveOneUpdateAboutTwoSecondsLater)
{
    addRecords(3);
    defaults.setValue(QLatin1String(DesktopSearchIndexer::markerKey), QStringLiteral("2025-3-7#1"));
    makeIndexer();
    indexer->start(&writer, &source);
    int updates = 0;
    QElapsedTimer sinceFirst;
    qint64 appliedAfter = -1;
    indexer->onUpdateApplied = ([&](int indexed, int deleted) {
        ++updates;
        appliedAfter = sinceFirst.elapsed();
        EXPECT_EQ(indexed, 2);
        EXPECT_EQ(deleted, 1);
    });
    sinceFirst.start();
    indexer->handleChanges({ { "Invoice", item(1).identifier } });
    // The later saves and the look come from timers started after the indexer's own, so they run in
    // due order however slow the machine is: both saves before the update is due, and the look 1.6 s
    // after the last save, after the update without a restart and before one restarted by that save.
    std::optional<int> updatesAtLook;
    QTimer::singleShot(400, [&] { indexer->handleChanges({ { "Client", item(2).identifier } }); });
    QTimer::singleShot(800, [&] {
        indexer->handleChanges({ { "Invoice", QStringLiteral("tallwick://store/Invoice/p404") },
            { "Quote", QStringLiteral("tallwick://store/Quote/p1") } });
        QTimer::singleShot(1600, [&] { updatesAtLook = updates; });
    });
    ASSERT_TRUE(turnUntil([&] { return updatesAtLook.has_value(); }, 6000));
    EXPECT_EQ(*updatesAtLook, 1) << "the first save's wait is not started again by the later ones";
    EXPECT_GE(appliedAfter, 1950);
    // The gone record is deleted from the index, the other two indexed.
    EXPECT_EQ(writer.calls, (QStringList { "delete 1", "index 2" }));
    // A wait started again by a later save would have ended by now.
    TestSupport::waitPastTimersOf(DesktopSearchIndexer::updateDelayMs, Qt::PreciseTimer);
    TestSupport::deliverQueued();
    EXPECT_EQ(updates, 1);
}

// An import saves its records a thousand at a time: past the limit no record is read one by one on
// the window's thread; the index is rebuilt once, after the last save.
TEST_F(DesktopSearchIndexerTest, AStreamOfManyChangesRebuildsOnceAfterItsLastSaveWithoutReadingRecordByRecord)
{
    struct CountingSource : MapSource
    {
        int singleReads = 0;
        std::optional<SearchIndexItem> itemFor(const QString &identifier) override
        {
            ++singleReads;
            return MapSource::itemFor(identifier);
        }
    } counting;
    const int saves = 6;
    const int perSave = 1000;
    for (int n = 1; n <= saves * perSave; ++n)
        counting.records << item(n);
    defaults.setValue(QLatin1String(DesktopSearchIndexer::markerKey), QStringLiteral("2025-3-7#1"));
    makeIndexer(100);
    indexer->start(&writer, &counting);
    int rebuilds = 0;
    indexer->onRebuildEnded = [&](qint64, bool completed) { rebuilds += completed ? 1 : 0; };
    int saved = 0;
    // Each save comes after the one before has been taken in, as the history merges them; once the
    // rebuild is planned, the window names no record of the later saves.
    std::function<void()> saveNext = [&] {
        if (indexer->hasPlannedRebuild()) {
            indexer->planRebuild();
        } else {
            QList<ChangedRecord> changes;
            for (int n = saved * perSave + 1; n <= (saved + 1) * perSave; ++n)
                changes.append({ QStringLiteral("Invoice"), item(n).identifier });
            indexer->handleChanges(changes);
        }
        if (++saved < saves)
            QTimer::singleShot(20, saveNext);
    };
    saveNext();
    ASSERT_TRUE(turnUntil([&] { return rebuilds == 1; }, 10000));
    EXPECT_EQ(saved, saves) << "the rebuild waits for the last save";
    EXPECT_EQ(counting.singleReads, 0);
    EXPECT_EQ(counting.fetches, 1);
    EXPECT_EQ(writer.items.size(), saves * perSave);
    EXPECT_TRUE(indexer->pendingIdentifiers().isEmpty());
    EXPECT_FALSE(indexer->hasPlannedRebuild());

    // Afterwards a few changes are again read one by one.
    indexer->handleChanges({ { QStringLiteral("Invoice"), item(7).identifier } });
    ASSERT_TRUE(turnUntil([&] { return counting.singleReads == 1; }));
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(DesktopSearchIndexerTest, QuotesExpensesAndSuppliersChangeNothing)
{
    defaults.setValue(QLatin1String(DesktopSearchIndexer::markerKey), QStringLiteral("2025-3-7#1"));
    makeIndexer(10);
    indexer->start(&writer, &source);
    indexer->handleChanges({ { "Quote", "q" }, { "Expense", "e" }, { "Supplier", "s" } });
    EXPECT_FALSE(indexer->hasPendingUpdate());
    EXPECT_TRUE(indexer->pendingIdentifiers().isEmpty());
}

TEST_F(DesktopSearchIndexerTest, UnderTheLockChangesAreDropped)
{
    lockEnabled = true;
    makeIndexer(10);
    indexer->start(&writer, &source);
    indexer->handleChanges({ { "Invoice", item(1).identifier } });
    EXPECT_FALSE(indexer->hasPendingUpdate());
    // An update the change had started would have run by now.
    TestSupport::waitPastTimersOf(10, Qt::PreciseTimer);
    TestSupport::deliverQueued();
    EXPECT_TRUE(writer.calls.isEmpty());
}

TEST_F(DesktopSearchIndexerTest, LockSwitchedOnEmptiesTheIndexAndOffRebuildsIt)
{
    addRecords(5);
    makeIndexer(10);
    indexer->start(&writer, &source);
    ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
    ASSERT_EQ(writer.items.size(), 5);
    lockEnabled = true;
    indexer->appLockChanged();
    ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
    EXPECT_TRUE(writer.items.isEmpty());
    EXPECT_FALSE(indexer->isIndexing());
    lockEnabled = false;
    indexer->appLockChanged();
    ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
    EXPECT_EQ(writer.items.size(), 5);
    EXPECT_TRUE(indexer->isIndexing());
}

TEST_F(DesktopSearchIndexerTest, RebuildDropsPendingIdsAndAnUpdateWaitsForARunningRebuild)
{
    addRecords(450);
    defaults.setValue(QLatin1String(DesktopSearchIndexer::markerKey), QStringLiteral("2025-3-7#1"));
    makeIndexer(0);
    indexer->start(&writer, &source);
    indexer->handleChanges({ { "Invoice", item(1).identifier } });
    indexer->rebuild();
    EXPECT_TRUE(indexer->pendingIdentifiers().isEmpty());
    EXPECT_FALSE(indexer->hasPendingUpdate());
    // A change during the rebuild is applied only once the rebuild has ended.
    indexer->handleChanges({ { "Client", item(2).identifier } });
    bool appliedDuringRebuild = false;
    bool applied = false;
    indexer->onUpdateApplied = ([&](int, int) {
        applied = true;
        appliedDuringRebuild = indexer->isRebuilding();
    });
    ASSERT_TRUE(turnUntil([&] { return applied; }));
    EXPECT_FALSE(appliedDuringRebuild);
    EXPECT_EQ(writer.calls, (QStringList { "deleteAll", "index 200", "index 200", "index 50", "index 1" }));
}

} // namespace

namespace {

// The index file, with the threads that called it and whether the day's marker stood at each call.
struct ThreadNotingWriter : SearchIndexWriter
{
    explicit ThreadNotingWriter(const QString &path, UserDefaults &defaults)
        : file(path)
        , defaults(defaults)
    {
    }
    SearchIndexFile file;
    UserDefaults &defaults;
    std::mutex mutex;
    QSet<QThread *> threads;
    QStringList calls;
    QList<bool> markerStood;
    // Calls after this many wait until released, so that a test can catch a write under way.
    qsizetype holdAfter = -1;
    bool released = false;
    std::condition_variable release;

    void note(const QString &call)
    {
        std::unique_lock lock(mutex);
        threads.insert(QThread::currentThread());
        calls << call;
        markerStood << defaults.contains(QLatin1String(DesktopSearchIndexer::markerKey));
        if (holdAfter >= 0 && calls.size() > holdAfter)
            release.wait(lock, [this] { return released; });
    }
    std::optional<QString> deleteAllItems() override
    {
        note(QStringLiteral("deleteAll"));
        return file.deleteAllItems();
    }
    std::optional<QString> deleteItems(const QStringList &identifiers) override
    {
        note(QStringLiteral("delete %1").arg(identifiers.size()));
        return file.deleteItems(identifiers);
    }
    std::optional<QString> indexItems(const QList<SearchIndexItem> &batch) override
    {
        note(QStringLiteral("index %1").arg(batch.size()));
        return file.indexItems(batch);
    }
};

} // namespace

TEST_F(DesktopSearchIndexerTest, WritesOffTheWindowsThreadInOrderAndSetTheMarkerAfterTheLastOne)
{
    addRecords(450);
    ThreadNotingWriter file(dir.filePath(QStringLiteral("search-index.json")), defaults);
    ASSERT_TRUE(file.file.isOpen());
    makeIndexer(10, true);
    int updates = 0;
    indexer->onUpdateApplied = [&](int indexed, int deleted) {
        ++updates;
        EXPECT_EQ(indexed, 1);
        EXPECT_EQ(deleted, 1);
    };
    indexer->start(&file, &source);
    ASSERT_TRUE(turnUntil([&] { return !indexer->isRebuilding(); }));
    EXPECT_EQ(marker(), QStringLiteral("2025-3-7#1"));

    source.records.removeFirst();
    source.records[0].title = QStringLiteral("RE-2 neu");
    indexer->handleChanges({ { QStringLiteral("Invoice"), item(1).identifier }, { QStringLiteral("Invoice"), item(2).identifier } });
    ASSERT_TRUE(turnUntil([&] { return updates == 1; }));
    indexer.reset();

    EXPECT_EQ(file.calls, (QStringList { "deleteAll", "index 200", "index 200", "index 50", "delete 1", "index 1" }));
    // The rebuild's writes were all done before the marker was set.
    EXPECT_EQ(file.markerStood, (QList<bool> { false, false, false, false, true, true }));
    ASSERT_EQ(file.threads.size(), 1);
    EXPECT_NE(*file.threads.cbegin(), QThread::currentThread());
    const auto stored = SearchIndexFile::read(file.file.path());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, source.records);
    // The index stays private to the user.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
    EXPECT_FALSE(QFileInfo(file.file.path()).permissions() & others);
}

TEST_F(DesktopSearchIndexerTest, GoingWhileAWriteIsUnderWayWaitsForItAndAnswersNothing)
{
    addRecords(450);
    ThreadNotingWriter file(dir.filePath(QStringLiteral("search-index.json")), defaults);
    makeIndexer(10, true);
    int ended = 0;
    indexer->onRebuildEnded = [&](qint64, bool) { ++ended; };
    // The third write waits until the indexer is on its way out, however fast the writer runs.
    file.holdAfter = 2;
    indexer->start(&file, &source);
    ASSERT_TRUE(turnUntil([&] {
        const std::lock_guard lock(file.mutex);
        return file.calls.size() >= 3;
    }));
    // Released as the indexer sets out to go, on another thread: whether the held write ends before
    // the destructor waits for it or after, its answer must be dropped.
    std::atomic<bool> going = false;
    std::thread releaser([&file, &going] {
        going.wait(false);
        const std::lock_guard lock(file.mutex);
        file.released = true;
        file.release.notify_all();
    });
    going = true;
    going.notify_one();
    indexer.reset();
    releaser.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(marker(), QString());
    // The file holds whole lines only.
    EXPECT_TRUE(SearchIndexFile::read(file.file.path()));
}
