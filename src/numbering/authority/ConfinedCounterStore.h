// A counter store whose every load and save runs on one thread of its own, so that a database
// connection bound to the thread that opened it serves callers on any thread, and work handed to
// that thread keeps the window responsive while the server is slow.
#pragma once

#include "numbering/authority/CounterStore.h"

#include <functional>
#include <memory>

class ConfinedCounterStore : public CounterStore
{
public:
    explicit ConfinedCounterStore(std::shared_ptr<CounterStore> inner);
    // Closes the inner store on its own thread, then ends the thread.
    ~ConfinedCounterStore() override;
    ConfinedCounterStore(const ConfinedCounterStore&) = delete;
    ConfinedCounterStore& operator=(const ConfinedCounterStore&) = delete;

    // ---- Store: the caller waits, bounded by the inner store's own timeouts.
    LoadResult load(const QString& recordName) override;
    std::optional<CounterStoreError> save(const LoadedCounter& loaded, qint64 value) override;

    // ---- Work on the store's thread
    // Runs the job there after every job posted before it; returns at once.
    void post(std::function<void()> job);
    // Runs the job there and waits for it; runs it directly when called on that thread.
    void call(const std::function<void()>& job);
    // Whether the caller is on the store's thread.
    bool isStoreThread() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
