// The in-memory counter store.
#include "numbering/authority/MemoryCounterStore.h"

#include <QDateTime>

// Keeps the records in a hash under one mutex and draws versions from one counter shared by all
// records. A save compares the loaded version with the present one before it replaces the record,
// while put skips that comparison. The mutex is recursive because the save hook calls back into
// the store while the lock is held.
CounterStore::LoadResult MemoryCounterStore::load(const QString& recordName)
{
    std::lock_guard lock(m_mutex);
    ++m_loads;
    if (m_offline)
        return CounterStoreError::unavailable;
    LoadedCounter loaded;
    loaded.key = recordName;
    const auto found = m_records.constFind(recordName);
    if (found != m_records.cend()) {
        loaded.value = found->value;
        loaded.version = found->version;
        loaded.ageSeconds = now() - found->writtenAt;
    }
    return loaded;
}

std::optional<CounterStoreError> MemoryCounterStore::save(const LoadedCounter& loaded, qint64 value)
{
    std::lock_guard lock(m_mutex);
    ++m_saves;
    if (m_beforeSave && !m_inHook) {
        // The hook may save itself, as another machine; it does not run again for those saves.
        const auto hook = m_beforeSave;
        m_inHook = true;
        // The hook called here is a local copy, so it may replace m_beforeSave through
        // setBeforeSave while it runs.
        hook(*this);
        m_inHook = false;
    }
    // Tested after the hook, so a hook that sets the store offline affects this very save.
    if (m_offline)
        return CounterStoreError::unavailable;
    // The lookup must follow the hook, which may have changed the records: loaded at version 3,
    // overwritten by the hook as version 4, the save is a conflict.
    const auto found = m_records.constFind(loaded.key);
    const std::optional<qint64> current
        = found == m_records.cend() ? std::nullopt : std::optional<qint64>(found->version);
    // A changed record is reported as a conflict even when the storage is full as well: the caller
    // must reload, and only then is a full storage worth telling the user.
    if (current != loaded.version)
        return CounterStoreError::conflict;
    if (m_storageFull)
        return CounterStoreError::quotaExceeded;
    m_records.insert(loaded.key, Record { value, m_nextVersion++, now() });
    // The record is already replaced at this point, so a later load shows the new value although
    // this save reports a failure.
    if (m_losesAnswers)
        return CounterStoreError::unavailable;
    return std::nullopt;
}

void MemoryCounterStore::setOffline(bool offline)
{
    std::lock_guard lock(m_mutex);
    m_offline = offline;
}

void MemoryCounterStore::setStorageFull(bool full)
{
    std::lock_guard lock(m_mutex);
    m_storageFull = full;
}

void MemoryCounterStore::setLosesAnswers(bool loses)
{
    std::lock_guard lock(m_mutex);
    m_losesAnswers = loses;
}

void MemoryCounterStore::setBeforeSave(std::function<void(MemoryCounterStore&)> hook)
{
    std::lock_guard lock(m_mutex);
    m_beforeSave = std::move(hook);
}

void MemoryCounterStore::setClock(std::function<double()> clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

void MemoryCounterStore::put(const QString& recordName, qint64 value)
{
    std::lock_guard lock(m_mutex);
    // The failure switches and the save count do not apply here, but the new version makes an
    // earlier load of this record conflict.
    m_records.insert(recordName, Record { value, m_nextVersion++, now() });
}

std::optional<MemoryCounterStore::Record> MemoryCounterStore::record(const QString& recordName) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_records.constFind(recordName);
    if (found == m_records.cend())
        return std::nullopt;
    return *found;
}

int MemoryCounterStore::saves() const
{
    std::lock_guard lock(m_mutex);
    return m_saves;
}

int MemoryCounterStore::loads() const
{
    std::lock_guard lock(m_mutex);
    return m_loads;
}

double MemoryCounterStore::now() const
{
    if (m_clock)
        return m_clock();
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}
