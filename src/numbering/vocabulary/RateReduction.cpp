// Amounts reduced by the discount share of their VAT rate.
#include "numbering/vocabulary/RateReduction.h"

#include <cmath>

double totalAfterRateReductions(
    const QList<RateReduction::Amount>& amounts, const QList<RateReduction>& reductions, bool net)
{
    double sum = 0;
    for (const RateReduction::Amount& entry : amounts) {
        double amount = entry.amount;
        // Only the first entry of the rate counts, even when its total is 0; a NaN rate matches none.
        for (const RateReduction& reduction : reductions) {
            if (reduction.rate != entry.rate)
                continue;
            if (std::fabs(reduction.rateTotal) > 1e-9)
                amount *= (reduction.rateTotal - reduction.reduction) / reduction.rateTotal;
            break;
        }
        sum += net ? amount : amount * (1 + entry.rate);
    }
    return sum;
}
