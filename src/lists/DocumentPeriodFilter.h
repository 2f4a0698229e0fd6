// The period a list is restricted to: start included, end excluded; no interval lets every date pass.
#pragma once

#include "model/ExpensePeriod.h"
#include "store/Date.h"

#include <optional>
#include <utility>

struct DocumentPeriodFilter
{
    std::optional<std::pair<Date, Date>> interval;

    // The period around the given moment (now in the lists).
    static DocumentPeriodFilter around(ExpensePeriod period, const Date &now)
    {
        return DocumentPeriodFilter{period.dateInterval(now)};
    }
    bool contains(const Date &date) const
    {
        return !interval || (interval->first <= date && date < interval->second);
    }
};
