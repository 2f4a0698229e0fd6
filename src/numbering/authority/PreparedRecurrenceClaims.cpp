// Recurrence claims asked ahead of a run.
#include "numbering/authority/PreparedRecurrenceClaims.h"

#include "numbering/authority/CasRecurrenceClaimer.h"

// One failed flag runs through both loops, so a failed release also fails the claims after it.
// With two releases and one claim, an error on the first release is stored as it came, and the
// other two entries get couldNotClaim without a call to the service.
std::shared_ptr<PreparedRecurrenceClaims> PreparedRecurrenceClaims::prepare(
    RecurrenceClaiming& service, const QList<Occurrence>& releases, const QList<Occurrence>& claims, Confirm confirm)
{
    auto prepared = std::make_shared<PreparedRecurrenceClaims>();
    prepared->m_confirm = std::move(confirm);
    bool failed = false;
    for (const Occurrence& occurrence : releases) {
        const QString name = CasRecurrenceClaimer::recordName(occurrence.templateId, occurrence.date);
        const std::optional<NumberAuthorityError> answer
            = failed ? NumberAuthorityError::couldNotClaim : service.release(occurrence.templateId, occurrence.date);
        failed = failed || answer.has_value();
        prepared->m_releases.insert(name, answer);
    }
    for (const Occurrence& occurrence : claims) {
        const QString name = CasRecurrenceClaimer::recordName(occurrence.templateId, occurrence.date);
        // An occurrence listed twice is claimed once and keeps its first answer.
        if (prepared->m_claims.contains(name))
            continue;
        const std::variant<bool, NumberAuthorityError> answer = failed
            ? std::variant<bool, NumberAuthorityError>(NumberAuthorityError::couldNotClaim)
            : service.claim(occurrence.templateId, occurrence.date);
        // Both true and false are answers; only the error alternative stops further asking.
        failed = failed || !std::holds_alternative<bool>(answer);
        prepared->m_claims.insert(name, answer);
    }
    return prepared;
}

std::variant<bool, NumberAuthorityError> PreparedRecurrenceClaims::claim(const QUuid& templateId, const QDateTime& date)
{
    return m_claims.value(CasRecurrenceClaimer::recordName(templateId, date), NumberAuthorityError::couldNotClaim);
}

std::optional<NumberAuthorityError> PreparedRecurrenceClaims::release(const QUuid& templateId, const QDateTime& date)
{
    // A stored nullopt means the release succeeded, so a missing entry needs the explicit error to
    // be told apart from it.
    return m_releases.value(CasRecurrenceClaimer::recordName(templateId, date), NumberAuthorityError::couldNotClaim);
}

std::optional<NumberAuthorityError> PreparedRecurrenceClaims::confirm(const QUuid& templateId, const QDateTime& date)
{
    // An empty confirm function is allowed: the confirmation is then dropped, and the caller still
    // gets success.
    if (m_confirm)
        m_confirm(templateId, date);
    return std::nullopt;
}
