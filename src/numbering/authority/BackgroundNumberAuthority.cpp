// The number authority whose work runs on the counter store's thread.
#include "numbering/authority/BackgroundNumberAuthority.h"

#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/ConfinedCounterStore.h"

#include <QObject>

#include <atomic>

struct BackgroundNumberAuthority::Pending
{
    // Set here, read on the store's thread: an operation given up before it began is not sent.
    std::shared_ptr<std::atomic_bool> givenUp = std::make_shared<std::atomic_bool>(false);
    // Both stay on this thread, so that what the caller's completion holds is never let go elsewhere.
    std::function<void(const void* answer)> answer;
    std::function<void()> answerGivenUp;
};

BackgroundNumberAuthority::BackgroundNumberAuthority(std::shared_ptr<ConfinedCounterStore> store, int maxRetries)
    : m_store(std::move(store))
    , m_inner(std::make_unique<CasNumberAuthority>(m_store, maxRetries))
    , m_receiver(std::make_unique<QObject>())
{ }

BackgroundNumberAuthority::~BackgroundNumberAuthority()
{
    for (const std::shared_ptr<Pending>& pending : std::as_const(m_pending))
        *pending->givenUp = true;
    // Every job of this authority was posted before this barrier, so none touches it afterwards.
    m_store->call([] {});
}

template <typename Answer>
void BackgroundNumberAuthority::start(
    std::function<Answer(CasNumberAuthority&)> work, std::function<void(Answer)> done, Answer givenUp)
{
    const quint64 id = ++m_nextID;
    auto pending = std::make_shared<Pending>();
    pending->answer = [done](const void* answer) { done(*static_cast<const Answer*>(answer)); };
    pending->answerGivenUp = [done, givenUp] { done(givenUp); };
    m_pending.insert(id, pending);
    QObject* receiver = m_receiver.get();
    CasNumberAuthority* inner = m_inner.get();
    m_store->post([this, id, flag = pending->givenUp, receiver, inner, work = std::move(work)] {
        if (*flag)
            return;
        Answer answer = work(*inner);
        QMetaObject::invokeMethod(
            receiver,
            [this, id, answer = std::move(answer)] {
                // A given-up operation has had its answer already.
                const std::shared_ptr<Pending> pending = m_pending.take(id);
                if (pending)
                    pending->answer(&answer);
            },
            Qt::QueuedConnection);
    });
}

void BackgroundNumberAuthority::claimNext(
    const QString& key, qint32 period, qint64 floor, const QList<qint32>& legacyPeriods, ClaimDone done)
{
    using Answer = std::variant<qint64, NumberAuthorityError>;
    start<Answer>([=](CasNumberAuthority& inner) { return inner.claimNext(key, period, floor, legacyPeriods); },
        std::move(done), NumberAuthorityError::couldNotClaim);
}

void BackgroundNumberAuthority::raise(
    const QString& key, qint32 period, qint64 value, const QList<qint32>& legacyPeriods, Done done)
{
    using Answer = std::optional<NumberAuthorityError>;
    start<Answer>([=](CasNumberAuthority& inner) { return inner.raise(key, period, value, legacyPeriods); },
        std::move(done), NumberAuthorityError::couldNotClaim);
}

void BackgroundNumberAuthority::reset(const QString& key, qint32 period, qint64 value, Done done)
{
    using Answer = std::optional<NumberAuthorityError>;
    start<Answer>([=](CasNumberAuthority& inner) { return inner.reset(key, period, value); }, std::move(done),
        NumberAuthorityError::couldNotClaim);
}

void BackgroundNumberAuthority::perform(Work work, std::function<void(std::shared_ptr<void>)> done)
{
    start<std::shared_ptr<void>>(
        [work = std::move(work)](CasNumberAuthority&) { return work(); }, std::move(done), nullptr);
}

void BackgroundNumberAuthority::cancelPending()
{
    // Answers may start new operations; those are not given up by this call.
    const QHash<quint64, std::shared_ptr<Pending>> given = std::exchange(m_pending, {});
    for (const std::shared_ptr<Pending>& pending : given)
        *pending->givenUp = true;
    for (const std::shared_ptr<Pending>& pending : given)
        pending->answerGivenUp();
}
