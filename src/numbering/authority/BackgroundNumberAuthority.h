// The number authority the window works with while a counter database is attached: every claim,
// raise and reset runs on the counter store's own thread, and its answer comes back on the thread
// that made the authority, so a slow or unreachable server never holds up the window. An operation
// under way can be given up; its answer is then a failure at once.
#pragma once

#include "numbering/issuing/NumberAuthority.h"

#include <QHash>

#include <memory>

class CasNumberAuthority;
class ConfinedCounterStore;
class QObject;

class BackgroundNumberAuthority : public NumberAuthority
{
public:
    // maxRetries bounds the saves of one operation, as with the authority it runs.
    BackgroundNumberAuthority(std::shared_ptr<ConfinedCounterStore> store, int maxRetries);
    // Waits for the operation the store's thread is running now (bounded by the store's timeouts);
    // answers of every other one are dropped.
    ~BackgroundNumberAuthority() override;
    BackgroundNumberAuthority(const BackgroundNumberAuthority&) = delete;
    BackgroundNumberAuthority& operator=(const BackgroundNumberAuthority&) = delete;

    void claimNext(
        const QString& key, qint32 period, qint64 floor, const QList<qint32>& legacyPeriods, ClaimDone done) override;
    void raise(const QString& key, qint32 period, qint64 value, const QList<qint32>& legacyPeriods, Done done) override;
    void reset(const QString& key, qint32 period, qint64 value, Done done) override;

    // Runs other work of the store on its thread, in turn with the operations, and hands its result
    // to done here; a given-up one answers with none.
    using Work = std::function<std::shared_ptr<void>()>;
    void perform(Work work, std::function<void(std::shared_ptr<void>)> done);

    // Answers every operation still waiting with `couldNotClaim` now. One not started yet is not
    // sent; one the server is working on finishes there, and its answer is dropped: a number it
    // claimed stays unused, which is a gap, never a number given twice.
    void cancelPending();
    // Operations whose answer has not been given yet.
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Pending;
    // Runs work on the store's thread and hands its answer to done here, unless it was given up.
    template <typename Answer>
    void start(std::function<Answer(CasNumberAuthority&)> work, std::function<void(Answer)> done, Answer givenUp);

    std::shared_ptr<ConfinedCounterStore> m_store;
    std::unique_ptr<CasNumberAuthority> m_inner;
    std::unique_ptr<QObject> m_receiver;
    QHash<quint64, std::shared_ptr<Pending>> m_pending;
    quint64 m_nextID = 0;
};
