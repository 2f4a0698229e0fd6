// The compare-and-set number authority.
#include "numbering/authority/CasNumberAuthority.h"

#include "numbering/authority/CounterUpdate.h"

#include <algorithm>

// Issues and moves counters by handing CounterUpdate::run a decision over the loaded counter: a
// value to save, nothing when the record can stay, or an error that ends the operation. Counters
// of legacy periods are consulted only while the own counter is 0. The overloads with a completion
// run the synchronous ones and answer before they return. A negative retry bound is taken as 0.
CasNumberAuthority::CasNumberAuthority(std::shared_ptr<CounterStore> store, int maxRetries)
    : m_store(std::move(store))
    , m_maxRetries(std::max(0, maxRetries))
{
}

QString CasNumberAuthority::recordName(const QString& key, qint32 period)
{
    return QStringLiteral("counter-") + key + QLatin1Char('-') + QString::number(period);
}

std::variant<qint64, NumberAuthorityError> CasNumberAuthority::highestLegacy(const QString& key,
    const QList<qint32>& periods)
{
    qint64 highest = 0;
    for (const qint32 period : periods) {
        const CounterStore::LoadResult loaded = m_store->load(recordName(key, period));
        const auto* counter = std::get_if<LoadedCounter>(&loaded);
        // One unreadable period fails the whole search; skipping it could hide the highest number
        // already given.
        if (!counter)
            return NumberAuthorityError::couldNotClaim;
        highest = std::max(highest, counter->value);
    }
    return highest;
}

std::variant<qint64, NumberAuthorityError> CasNumberAuthority::claimNext(const QString& key, qint32 period,
    qint64 floor, const QList<qint32>& legacyPeriods)
{
    qint64 claimed = 0;
    const auto failure = CounterUpdate::run(*m_store, recordName(key, period), m_maxRetries,
        [&](const LoadedCounter& counter) -> CounterUpdate::Decision {
        // With floor 10 and a counter of 12 the claim is 13. With floor 10, a counter of 0 and
        // legacy counters 7 and 41 it is 42.
        qint64 base = std::max<qint64>({ floor, counter.value, 0 });
        if (counter.value == 0) {
            const auto legacy = highestLegacy(key, legacyPeriods);
            if (const auto* error = std::get_if<NumberAuthorityError>(&legacy))
                return *error;
            base = std::max({ base, std::get<qint64>(legacy) });
        }
        // Assigned anew on each evaluation, so after a conflict the number returned is the one
        // last offered for saving.
        claimed = base + 1;
        return std::optional<qint64>(claimed);
    });
    if (failure)
        return *failure;
    return claimed;
}

std::optional<NumberAuthorityError> CasNumberAuthority::raise(const QString& key, qint32 period, qint64 value,
    const QList<qint32>& legacyPeriods)
{
    return CounterUpdate::run(*m_store, recordName(key, period), m_maxRetries,
        [&](const LoadedCounter& counter) -> CounterUpdate::Decision {
        // A counter in use only goes up: at 8, a raise to 5 writes nothing and a raise to 12
        // writes 12.
        if (counter.value != 0)
            return counter.value < value ? std::optional<qint64>(value) : std::nullopt;
        const auto legacy = highestLegacy(key, legacyPeriods);
        if (const auto* error = std::get_if<NumberAuthorityError>(&legacy))
            return *error;
        // The legacy maximum must go in now, because claimNext() no longer looks at it once the
        // counter is non-zero. Raising to 12 with a legacy counter of 30 writes 30.
        const qint64 target = std::max(value, std::get<qint64>(legacy));
        return target > 0 ? std::optional<qint64>(target) : std::nullopt;
    });
}

std::optional<NumberAuthorityError> CasNumberAuthority::reset(const QString& key, qint32 period, qint64 value)
{
    return CounterUpdate::run(*m_store, recordName(key, period), m_maxRetries,
        [&](const LoadedCounter& counter) -> CounterUpdate::Decision {
        // Unlike raise() this may lower the counter. After a reset to 0 the next claim consults
        // the legacy periods again.
        return counter.value == value ? std::nullopt : std::optional<qint64>(value);
    });
}

void CasNumberAuthority::claimNext(const QString& key, qint32 period, qint64 floor,
    const QList<qint32>& legacyPeriods, ClaimDone done)
{
    done(claimNext(key, period, floor, legacyPeriods));
}

void CasNumberAuthority::raise(const QString& key, qint32 period, qint64 value,
    const QList<qint32>& legacyPeriods, Done done)
{
    done(raise(key, period, value, legacyPeriods));
}

void CasNumberAuthority::reset(const QString& key, qint32 period, qint64 value, Done done)
{
    done(reset(key, period, value));
}
