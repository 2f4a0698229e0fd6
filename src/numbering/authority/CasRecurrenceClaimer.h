// Recurrence claims in the counter store: the record of an occurrence holds the token of the machine
// that holds it, 0 when free, and the negated token once that machine confirmed the occurrence as
// generated. Only an unconfirmed hold older than the expiry counts as free, so a machine that died
// before saving does not block an occurrence for ever, while a generated one is never generated again.
#pragma once

#include "numbering/authority/CounterStore.h"
#include "numbering/authority/RecurrenceClaiming.h"

#include <memory>

class CasRecurrenceClaimer : public RecurrenceClaiming
{
public:
    static constexpr double defaultExpirySeconds = 24 * 60 * 60;

    // deviceToken > 0, stable for the installation; maxRetries bounds the saves of one operation.
    CasRecurrenceClaimer(std::shared_ptr<CounterStore> store, qint64 deviceToken, int maxRetries,
        double expirySeconds = defaultExpirySeconds);

    // "recurrence-<UUID in upper case>-<whole UTC days since 1970>"
    static QString recordName(const QUuid& templateId, const QDateTime& date);

    std::variant<bool, NumberAuthorityError> claim(const QUuid& templateId, const QDateTime& date) override;
    std::optional<NumberAuthorityError> release(const QUuid& templateId, const QDateTime& date) override;
    std::optional<NumberAuthorityError> confirm(const QUuid& templateId, const QDateTime& date) override;

private:
    std::shared_ptr<CounterStore> m_store;
    qint64 m_deviceToken;
    int m_maxRetries;
    double m_expirySeconds;
};
