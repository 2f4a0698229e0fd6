// The Dutch statutory collection costs.
#include "tax/CollectionCosts.h"

#include "tax/Money.h"

#include <algorithm>

namespace CollectionCosts {

// Uses the amount up tier by tier, charging each slice at its own rate: 6,000 costs 375 + 250 + 50
// = 675.
double netherlandsAmount(double amount)
{
    if (!(amount > 0))
        return 0;
    struct Tier
    {
        double width;
        double rate;
    };
    static constexpr Tier tiers[] = { { 2500, 0.15 }, { 2500, 0.10 }, { 5000, 0.05 }, { 190000, 0.01 } };
    double rest = amount;
    double costs = 0;
    for (const Tier& tier : tiers) {
        const double part = std::min(rest, tier.width);
        costs += part * tier.rate;
        rest -= part;
        if (rest <= 0)
            break;
    }
    if (rest > 0)
        costs += rest * 0.005;
    // The cap is reached at 1,000,000 (2,775 + 0.5 % of 800,000); below about 266.67 the minimum
    // applies.
    costs = Money::roundedToCents(std::min(costs, 6775.0));
    return std::max(costs, 40.0);
}

} // namespace CollectionCosts
