// One period of a default-interest calculation: the open amount on which interest runs from its
// first to its last day, both days counted.
#pragma once

#include "store/Date.h"

#include <optional>

struct InterestSegment
{
    // The first and the last day of the period, each held as the start of its local day.
    Date start;
    Date end;
    double amount = 0;
    // The period's own annual rate in percent; without one the period runs at the reminder's rate.
    std::optional<double> ratePercent;

    bool operator==(const InterestSegment&) const = default;
};
