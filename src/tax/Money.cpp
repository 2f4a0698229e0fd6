// Cent rounding of amounts.
#include "tax/Money.h"

#include <cmath>

namespace Money {

namespace {

double roundedCentCount(double amount)
{
    const double cents = amount * 100.0;
    const double preRounded = std::round(cents * 1000000.0) / 1000000.0;
    return std::round(preRounded);
}

} // namespace

double roundedToCents(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    const double result = roundedCentCount(amount) / 100.0;
    return result == 0.0 ? 0.0 : result;
}

qint64 wholeCents(double amount)
{
    // Beyond 2^53 cents a double no longer holds whole cents, and the conversion could overflow.
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e13)
        return 0;
    return qint64(roundedCentCount(amount));
}

} // namespace Money
