// The storage-full monitor: the first date stays, clearing writes only when full, a stored value that
// is no date is ignored, announcements only on change, and the uncertainty text follows the state.
#include "receipts/CounterStoreMonitor.h"

#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"

#include <QDateTime>
#include <QTimeZone>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the monitor against a settings file in a temporary folder, made anew for each test, and
// checks the date it holds, the value stored under its key and the signals sent. A second monitor
// on the same settings stands in for a new run of the application. The message test works on the
// process-wide shared monitor instead, so it has to leave that one cleared.
class CounterStoreMonitorTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // Takes its path from m_dir, so it must be declared after it; it is also destroyed before the
    // folder is removed.
    UserDefaults m_defaults { m_dir.filePath(QStringLiteral("defaults.ini")) };
    const QString m_key = QLatin1String(CounterStoreMonitor::storageFullSinceKey);
    const Date m_ten = Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()));
};

TEST_F(CounterStoreMonitorTest, TheFirstDateStaysUntilCleared)
{
    CounterStoreMonitor monitor(m_defaults);
    EXPECT_FALSE(monitor.isStorageFull());
    int changes = 0;
    QObject::connect(&monitor, &CounterStoreMonitor::storageFullSinceChanged, [&changes] { ++changes; });
    monitor.markStorageFull(m_ten);
    // Five minutes later: neither the date nor the change count may move.
    monitor.markStorageFull(m_ten.addingSeconds(300));
    EXPECT_EQ(monitor.storageFullSince(), m_ten);
    EXPECT_EQ(m_defaults.value(m_key).toDateTime(), m_ten.toDateTime());
    EXPECT_EQ(changes, 1);

    monitor.setStorageFullSince(m_ten);
    EXPECT_EQ(changes, 1) << "the same date again announces nothing";

    EXPECT_EQ(CounterStoreMonitor(m_defaults).storageFullSince(), m_ten) << "a new run reads the date";
    monitor.clearStorageFull();
    EXPECT_FALSE(monitor.isStorageFull());
    // The entry is gone altogether, not stored as an empty date.
    EXPECT_FALSE(m_defaults.value(m_key).isValid());
    // One change from the first mark, one from clearing.
    EXPECT_EQ(changes, 2);
}

TEST_F(CounterStoreMonitorTest, ClearingWhenNotFullWritesNothing)
{
    CounterStoreMonitor monitor(m_defaults);
    int written = 0;
    // Connected after the monitor is built, so only writes made by clearing are counted.
    QObject::connect(&m_defaults, &UserDefaults::valueChanged, [&written] { ++written; });
    monitor.clearStorageFull();
    EXPECT_EQ(written, 0);
}

TEST_F(CounterStoreMonitorTest, AStoredValueThatIsNoDateIsIgnored)
{
    // QVariant would convert the first value to a date on request, so being convertible is not
    // enough to count as a stored date.
    for (const QVariant& value : { QVariant(QStringLiteral("2026-03-02")), QVariant(42) }) {
        m_defaults.setValue(m_key, value);
        EXPECT_FALSE(CounterStoreMonitor(m_defaults).isStorageFull()) << qPrintable(value.toString());
    }
}

TEST_F(CounterStoreMonitorTest, TheUncertaintyMessageFollowsTheSharedMonitor)
{
    CounterStoreMonitor& shared = CounterStoreMonitor::shared();
    // The shared monitor outlives single tests, so the starting state is set here, not assumed.
    shared.clearStorageFull();
    const QString noConnection = CounterStoreMonitor::numberUncertaintyMessage();
    EXPECT_EQ(noConnection, LocalizedStrings::text(QStringLiteral("issue.uncertainty.counterStore")));
    shared.markStorageFull(m_ten);
    const QString full = CounterStoreMonitor::numberUncertaintyMessage();
    // The text is already held in full, so the state can be reset before the checks.
    shared.clearStorageFull();
    EXPECT_EQ(full, LocalizedStrings::text(QStringLiteral("issue.uncertainty.storageFull")));
    // The two comparisons with the string table would also pass if both keys gave the same text.
    EXPECT_NE(full, noConnection);
    EXPECT_FALSE(full.contains(QStringLiteral("iCloud")));
    EXPECT_TRUE(full.contains(QStringLiteral("Nummernspeicher")));
}

} // namespace
