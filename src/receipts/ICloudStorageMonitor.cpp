/*
 * Remembers since when the storage counts as full, in memory and in the user defaults, so that the
 * state outlasts a restart. The constructor reads the stored date back; marking and clearing
 * change the member through one setter, which signals real changes, and then update the defaults.
 * The setter alone stores nothing.
 */
#include "receipts/ICloudStorageMonitor.h"

#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"

#include <QDateTime>

ICloudStorageMonitor::ICloudStorageMonitor(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    const QVariant stored = m_defaults.value(QLatin1String(storageFullSinceKey));
    // A stored value of another type or an invalid date is ignored, and the monitor starts as not
    // full.
    if (stored.typeId() == QMetaType::QDateTime && stored.toDateTime().isValid())
        m_storageFullSince = Date::fromDateTime(stored.toDateTime());
}

ICloudStorageMonitor& ICloudStorageMonitor::shared()
{
    static ICloudStorageMonitor* monitor = new ICloudStorageMonitor(UserDefaults::standard());
    return *monitor;
}

void ICloudStorageMonitor::setStorageFullSince(const std::optional<Date>& date)
{
    if (date == m_storageFullSince)
        return;
    m_storageFullSince = date;
    Q_EMIT storageFullSinceChanged();
}

void ICloudStorageMonitor::markStorageFull(const Date& date)
{
    // The first date stands: marking again later does not move it until the state is cleared.
    if (m_storageFullSince)
        return;
    setStorageFullSince(date);
    m_defaults.setValue(QLatin1String(storageFullSinceKey), date.toDateTime());
}

void ICloudStorageMonitor::clearStorageFull()
{
    if (!m_storageFullSince)
        return;
    setStorageFullSince(std::nullopt);
    m_defaults.remove(QLatin1String(storageFullSinceKey));
}

QString ICloudStorageMonitor::numberUncertaintyMessage()
{
    return LocalizedStrings::text(shared().isStorageFull() ? QStringLiteral("issue.uncertainty.storageFull")
                                                           : QStringLiteral("issue.uncertainty.counterStore"));
}
