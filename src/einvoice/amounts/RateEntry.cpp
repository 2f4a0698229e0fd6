// Ordering of per-rate entries.
#include "einvoice/amounts/RateEntry.h"

#include <algorithm>

// Sorts with a strict greater-than, so equal rates tie: 7, 19, 0 becomes 19, 7, 0.
void sortRateEntries(QList<RateEntry>& entries)
{
    std::stable_sort(
        entries.begin(), entries.end(), [](const RateEntry& a, const RateEntry& b) { return a.rate > b.rate; });
}
