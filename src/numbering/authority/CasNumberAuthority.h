// The number authority over a counter store: every operation loads the counter of a sequence and
// period, decides what to write and saves it by compare-and-set, loading again after a conflict.
#pragma once

#include "numbering/authority/CounterStore.h"
#include "numbering/issuing/NumberAuthority.h"

#include <memory>

class CasNumberAuthority : public NumberAuthority
{
public:
    // maxRetries bounds the saves one operation tries; 0 makes every operation fail at once.
    CasNumberAuthority(std::shared_ptr<CounterStore> store, int maxRetries);

    // "counter-invoice-2025"
    static QString recordName(const QString& key, qint32 period);

    std::variant<qint64, NumberAuthorityError> claimNext(const QString& key, qint32 period, qint64 floor,
        const QList<qint32>& legacyPeriods);
    std::optional<NumberAuthorityError> raise(const QString& key, qint32 period, qint64 value,
        const QList<qint32>& legacyPeriods);
    std::optional<NumberAuthorityError> reset(const QString& key, qint32 period, qint64 value);

    // The store answers synchronously within its timeouts: every completion runs before the call returns.
    void claimNext(const QString& key, qint32 period, qint64 floor, const QList<qint32>& legacyPeriods,
        ClaimDone done) override;
    void raise(const QString& key, qint32 period, qint64 value, const QList<qint32>& legacyPeriods,
        Done done) override;
    void reset(const QString& key, qint32 period, qint64 value, Done done) override;

    const std::shared_ptr<CounterStore>& store() const { return m_store; }

private:
    std::variant<qint64, NumberAuthorityError> highestLegacy(const QString& key, const QList<qint32>& periods);

    std::shared_ptr<CounterStore> m_store;
    int m_maxRetries;
};
