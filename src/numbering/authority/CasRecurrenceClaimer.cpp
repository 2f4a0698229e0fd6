// The compare-and-set recurrence claimer.
#include "numbering/authority/CasRecurrenceClaimer.h"

#include <cmath>

CasRecurrenceClaimer::CasRecurrenceClaimer(std::shared_ptr<CounterStore> store, qint64 deviceToken, int maxRetries,
    double expirySeconds)
    : m_store(std::move(store))
    , m_deviceToken(deviceToken)
    , m_maxRetries(std::max(0, maxRetries))
    , m_expirySeconds(expirySeconds)
{
    Q_ASSERT(deviceToken > 0);
}

QString CasRecurrenceClaimer::recordName(const QUuid& templateId, const QDateTime& date)
{
    const qint64 milliseconds = date.toMSecsSinceEpoch();
    // Floor division: a moment before 1970 belongs to a negative day.
    const qint64 day = static_cast<qint64>(std::floor(static_cast<double>(milliseconds) / 86'400'000.0));
    return QStringLiteral("recurrence-") + templateId.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('-')
        + QString::number(day);
}

std::variant<bool, NumberAuthorityError> CasRecurrenceClaimer::claim(const QUuid& templateId, const QDateTime& date)
{
    const QString name = recordName(templateId, date);
    for (int attempt = 0; attempt < m_maxRetries; ++attempt) {
        const CounterStore::LoadResult loaded = m_store->load(name);
        const auto* counter = std::get_if<LoadedCounter>(&loaded);
        if (!counter)
            return NumberAuthorityError::couldNotClaim;
        if (counter->value == m_deviceToken)
            return false;
        const bool expired = counter->ageSeconds && *counter->ageSeconds >= m_expirySeconds;
        if (counter->value != 0 && !expired)
            return true;
        const std::optional<CounterStoreError> saved = m_store->save(*counter, m_deviceToken);
        if (!saved)
            return false;
        if (*saved == CounterStoreError::quotaExceeded)
            return NumberAuthorityError::iCloudStorageFull;
        if (*saved != CounterStoreError::conflict)
            return NumberAuthorityError::couldNotClaim;
    }
    return NumberAuthorityError::couldNotClaim;
}

std::optional<NumberAuthorityError> CasRecurrenceClaimer::release(const QUuid& templateId, const QDateTime& date)
{
    const QString name = recordName(templateId, date);
    for (int attempt = 0; attempt < m_maxRetries; ++attempt) {
        const CounterStore::LoadResult loaded = m_store->load(name);
        const auto* counter = std::get_if<LoadedCounter>(&loaded);
        if (!counter)
            return NumberAuthorityError::couldNotClaim;
        if (counter->value != m_deviceToken)
            return std::nullopt;
        const std::optional<CounterStoreError> saved = m_store->save(*counter, 0);
        if (!saved)
            return std::nullopt;
        if (*saved == CounterStoreError::quotaExceeded)
            return NumberAuthorityError::iCloudStorageFull;
        if (*saved != CounterStoreError::conflict)
            return NumberAuthorityError::couldNotClaim;
    }
    return NumberAuthorityError::couldNotClaim;
}
