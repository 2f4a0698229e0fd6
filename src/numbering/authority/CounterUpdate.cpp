// The compare-and-set update loop over the counter store.
#include "numbering/authority/CounterUpdate.h"

// Runs a bounded load, decide and save cycle on one record and holds no lock in between. Only a
// conflict starts another round, with a fresh load and a fresh call of decide, so decide must bear
// being called several times.
std::optional<NumberAuthorityError> CounterUpdate::run(CounterStore& store, const QString& recordName,
    int maxRetries, const Decide& decide)
{
    for (int attempt = 0; attempt < maxRetries; ++attempt) {
        const CounterStore::LoadResult loaded = store.load(recordName);
        const auto* counter = std::get_if<LoadedCounter>(&loaded);
        if (!counter)
            return NumberAuthorityError::couldNotClaim;
        const Decision decision = decide(*counter);
        if (const auto* failure = std::get_if<NumberAuthorityError>(&decision))
            return *failure;
        const std::optional<qint64> target = std::get<std::optional<qint64>>(decision);
        if (!target)
            return std::nullopt;
        const std::optional<CounterStoreError> saved = store.save(*counter, *target);
        if (!saved)
            return std::nullopt;
        switch (*saved) {
        case CounterStoreError::conflict:
            // This continues the for loop: with maxRetries 3, three conflicts end in
            // couldNotClaim.
            continue;
        case CounterStoreError::quotaExceeded:
            return NumberAuthorityError::counterStoreFull;
        case CounterStoreError::unavailable:
            // No retry here: the write may have been applied with its answer lost.
            return NumberAuthorityError::couldNotClaim;
        }
    }
    return NumberAuthorityError::couldNotClaim;
}
