// Which machine generates an occurrence of a recurring invoice (one template on one day), so that
// several machines running the scheduler generate it once.
#pragma once

#include "numbering/issuing/NumberAuthority.h"

#include <QDateTime>
#include <QUuid>

class RecurrenceClaiming
{
public:
    virtual ~RecurrenceClaiming() = default;
    // True when another machine holds the occurrence (skip it); false when this machine holds it,
    // already before or now (generate it).
    virtual std::variant<bool, NumberAuthorityError> claim(const QUuid& templateId, const QDateTime& date) = 0;
    // Frees the occurrence unless another machine holds it.
    virtual std::optional<NumberAuthorityError> release(const QUuid& templateId, const QDateTime& date) = 0;
    // Marks the occurrence this machine holds as generated and saved: from then on no other machine
    // takes it over, however late it comes.
    virtual std::optional<NumberAuthorityError> confirm(const QUuid& templateId, const QDateTime& date) = 0;
};
