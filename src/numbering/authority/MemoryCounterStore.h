// A counter store held in memory, for tests and for a single machine: the same contract as the
// database store, with switches that make it fail as a remote store can.
#pragma once

#include "numbering/authority/CounterStore.h"

#include <QHash>

#include <functional>
#include <mutex>

class MemoryCounterStore : public CounterStore
{
public:
    struct Record
    {
        qint64 value = 0;
        qint64 version = 0;
        double writtenAt = 0;
    };

    LoadResult load(const QString& recordName) override;
    std::optional<CounterStoreError> save(const LoadedCounter& loaded, qint64 value) override;

    // Every load and save fails as unavailable (the network is gone).
    void setOffline(bool offline);
    // Every write that is not a conflict fails as quota exceeded.
    void setStorageFull(bool full);
    // Writes are applied but their answer is lost: the caller gets unavailable.
    void setLosesAnswers(bool loses);
    // Called inside a save before the record is compared, so a test can play another machine.
    void setBeforeSave(std::function<void(MemoryCounterStore&)> hook);
    // The clock of record ages, in seconds.
    void setClock(std::function<double()> clock);

    // Writes unconditionally, as another machine's successful save would.
    void put(const QString& recordName, qint64 value);
    std::optional<Record> record(const QString& recordName) const;
    int saves() const;
    int loads() const;

private:
    mutable std::recursive_mutex m_mutex;
    QHash<QString, Record> m_records;
    qint64 m_nextVersion = 1;
    bool m_offline = false;
    bool m_storageFull = false;
    bool m_losesAnswers = false;
    bool m_inHook = false;
    int m_saves = 0;
    int m_loads = 0;
    std::function<void(MemoryCounterStore&)> m_beforeSave;
    std::function<double()> m_clock;

    double now() const;
};
