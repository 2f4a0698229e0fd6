// The compare-and-set recurrence claimer.
#include "numbering/authority/CasRecurrenceClaimer.h"

#include "numbering/authority/CounterUpdate.h"

#include <cmath>

// Decides who may generate an occurrence by reading one record per template and UTC day and
// writing this machine's token, its negation or 0 through CounterUpdate::run. claim() comes before
// generating, confirm() makes the hold permanent afterwards, and release() frees it.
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
    // Moments within one UTC day share a record: 129,600,000 ms is day 1.5 and gives 1, while -1
    // ms gives -1.
    const qint64 milliseconds = date.toMSecsSinceEpoch();
    // Floor division: a moment before 1970 belongs to a negative day.
    const qint64 day = static_cast<qint64>(std::floor(static_cast<double>(milliseconds) / 86'400'000.0));
    return QStringLiteral("recurrence-") + templateId.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('-')
        + QString::number(day);
}

std::variant<bool, NumberAuthorityError> CasRecurrenceClaimer::claim(const QUuid& templateId, const QDateTime& date)
{
    bool heldElsewhere = false;
    const auto failure = CounterUpdate::run(*m_store, recordName(templateId, date), m_maxRetries,
        [this, &heldElsewhere](const LoadedCounter& counter) -> CounterUpdate::Decision {
            // Cleared on each evaluation, so the answer follows the counter loaded last.
            heldElsewhere = false;
            if (counter.value == m_deviceToken || counter.value == -m_deviceToken)
                return std::nullopt;
            // A confirmed generation never expires; an unconfirmed hold does.
            const bool expired = counter.value > 0 && counter.ageSeconds && *counter.ageSeconds >= m_expirySeconds;
            // With token 7 and the default expiry of 86,400 seconds, a record of 9 aged 90,000
            // seconds is taken over, one aged 3,600 is held elsewhere, and -9 is held at any age.
            // A hold without a known age does not expire.
            if (counter.value != 0 && !expired) {
                heldElsewhere = true;
                return std::nullopt;
            }
            return std::optional<qint64>(m_deviceToken);
        });
    if (failure)
        return *failure;
    return heldElsewhere;
}

std::optional<NumberAuthorityError> CasRecurrenceClaimer::release(const QUuid& templateId, const QDateTime& date)
{
    return CounterUpdate::run(*m_store, recordName(templateId, date), m_maxRetries,
        [this](const LoadedCounter& counter) -> CounterUpdate::Decision {
            // Frees this machine's confirmed record as well as its hold; another machine's record
            // is left alone, and that is no error.
            if (counter.value != m_deviceToken && counter.value != -m_deviceToken)
                return std::nullopt;
            return std::optional<qint64>(0);
        });
}

std::optional<NumberAuthorityError> CasRecurrenceClaimer::confirm(const QUuid& templateId, const QDateTime& date)
{
    return CounterUpdate::run(*m_store, recordName(templateId, date), m_maxRetries,
        [this](const LoadedCounter& counter) -> CounterUpdate::Decision {
            // Another machine that took over an expired hold keeps it; a confirmed one stays.
            if (counter.value != m_deviceToken && counter.value != 0)
                return std::nullopt;
            // Also reached from 0, so an occurrence can be confirmed without a hold.
            return std::optional<qint64>(-m_deviceToken);
        });
}
