// What happens to the rest that a recorded payment leaves open.
#pragma once

#include "payments/vocabulary/SettlementReason.h"

#include <optional>

struct RemainderHandling
{
    // With a reason the rest is closed by a settlement of that reason; without one it stays open.
    std::optional<SettlementReason> settleReason;

    static RemainderHandling keepOpen() { return {}; }
    static RemainderHandling settle(SettlementReason reason) { return { reason }; }
    bool isKeepOpen() const { return !settleReason; }

    bool operator==(const RemainderHandling& other) const
    {
        return settleReason.has_value() == other.settleReason.has_value()
            && (!settleReason || *settleReason == *other.settleReason);
    }
};
