/*
 * Keeps the storage-full date in a member that answers the queries and mirrors it to the user
 * defaults. The constructor loads a stored date; marking and clearing change the member first,
 * through the setter that emits the signal, and then the default. The setter by itself leaves the
 * default untouched, so a date set through it alone does not outlast the process.
 */
#include "receipts/CounterStoreMonitor.h"

#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"

#include <QDateTime>

CounterStoreMonitor::CounterStoreMonitor(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    const QVariant stored = m_defaults.value(QLatin1String(storageFullSinceKey));
    if (stored.typeId() == QMetaType::QDateTime && stored.toDateTime().isValid())
        m_storageFullSince = Date::fromDateTime(stored.toDateTime());
}

CounterStoreMonitor& CounterStoreMonitor::shared()
{
    // Allocated once and not deleted, so it takes no part in the destruction of statics at exit.
    static CounterStoreMonitor* monitor = new CounterStoreMonitor(UserDefaults::standard());
    return *monitor;
}

void CounterStoreMonitor::setStorageFullSince(const std::optional<Date>& date)
{
    if (date == m_storageFullSince)
        return;
    m_storageFullSince = date;
    Q_EMIT storageFullSinceChanged();
}

void CounterStoreMonitor::markStorageFull(const Date& date)
{
    if (m_storageFullSince)
        return;
    setStorageFullSince(date);
    m_defaults.setValue(QLatin1String(storageFullSinceKey), date.toDateTime());
}

void CounterStoreMonitor::clearStorageFull()
{
    if (!m_storageFullSince)
        return;
    setStorageFullSince(std::nullopt);
    m_defaults.remove(QLatin1String(storageFullSinceKey));
}

QString CounterStoreMonitor::numberUncertaintyMessage()
{
    return LocalizedStrings::text(shared().isStorageFull() ? QStringLiteral("issue.uncertainty.storageFull")
                                                           : QStringLiteral("issue.uncertainty.counterStore"));
}
