// The answers of a claim service asked ahead of a scheduler run: the releases and claims the run
// will ask for are made first, where waiting for the server holds up nothing, and the run then
// reads their answers at once. An occurrence nobody asked ahead answers as unreachable, so the run
// takes the journaled path for it; confirmations are handed on to be sent later.
#pragma once

#include "numbering/authority/RecurrenceClaiming.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>

class PreparedRecurrenceClaims : public RecurrenceClaiming
{
public:
    struct Occurrence
    {
        QUuid templateId;
        QDateTime date;
    };
    using Confirm = std::function<void(const QUuid& templateId, const QDateTime& date)>;

    // Asks the service now for every release, then every claim, in order; the first failure makes
    // the rest fail without asking, as a run would stop there. confirm sends a confirmation on.
    static std::shared_ptr<PreparedRecurrenceClaims> prepare(RecurrenceClaiming& service,
        const QList<Occurrence>& releases, const QList<Occurrence>& claims, Confirm confirm);

    std::variant<bool, NumberAuthorityError> claim(const QUuid& templateId, const QDateTime& date) override;
    std::optional<NumberAuthorityError> release(const QUuid& templateId, const QDateTime& date) override;
    // Handed to the confirm function; never fails here.
    std::optional<NumberAuthorityError> confirm(const QUuid& templateId, const QDateTime& date) override;

private:
    QHash<QString, std::variant<bool, NumberAuthorityError>> m_claims;
    QHash<QString, std::optional<NumberAuthorityError>> m_releases;
    Confirm m_confirm;
};
