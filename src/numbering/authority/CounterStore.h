// The compare-and-set store of named counters shared by several machines: read a counter, write it
// back only if nobody changed it since. Number counters and recurrence claims both live in it.
#pragma once

#include <QString>

#include <optional>
#include <variant>

// Conflict: the record changed since it was loaded. Unavailable: any other failure, also every
// write whose outcome is not confirmed. QuotaExceeded: the server has no room for the write.
enum class CounterStoreError { conflict, unavailable, quotaExceeded };

// A counter as loaded: the token a save takes back. Only the store that produced it interprets the
// version.
struct LoadedCounter
{
    // 0 when there is no record.
    qint64 value = 0;
    // The record's change tag; none when the record does not exist yet.
    std::optional<qint64> version;
    // The record name it was loaded under.
    QString key;
    // Seconds since the record was last written, measured by the store's own clock so that the
    // clocks of the machines do not matter; none without a record.
    std::optional<double> ageSeconds;
};

class CounterStore
{
public:
    using LoadResult = std::variant<LoadedCounter, CounterStoreError>;

    virtual ~CounterStore() = default;

    // A missing record loads as 0 without a version. Fails only with unavailable.
    virtual LoadResult load(const QString& recordName) = 0;
    // Writes the value if the record is still as loaded (a record loaded as missing is created only
    // if nobody created it meanwhile). The store does not compare values: a save may lower a
    // counter. A loaded counter is saved at most once; after a conflict the caller loads again.
    virtual std::optional<CounterStoreError> save(const LoadedCounter& loaded, qint64 value) = 0;
};
