// Cent rounding of amounts.
#include "tax/Money.h"

#include <cmath>

namespace Money {

namespace {

// With 1.005 and 100 steps the product is about 100.49999999999999. The first rounding makes it
// 100.5 and the second 101; rounding once would give 100.
double roundedStepCount(double amount, double stepsPerUnit)
{
    const double steps = amount * stepsPerUnit;
    const double preRounded = std::round(steps * 1000000.0) / 1000000.0;
    return std::round(preRounded);
}

double roundedCentCount(double amount)
{
    return roundedStepCount(amount, 100.0);
}

} // namespace

double roundedToCents(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    const double result = roundedCentCount(amount) / 100.0;
    // -0.001 rounds to negative zero, which equals 0.0 and is replaced here, so that no minus sign
    // can be printed.
    return result == 0.0 ? 0.0 : result;
}

qint64 wholeCents(double amount)
{
    // Beyond 2^53 cents a double no longer holds whole cents, and the conversion could overflow.
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e13)
        return 0;
    // The count is already whole, so the truncating conversion loses nothing: 19.99 gives 1999,
    // not 1998.
    return qint64(roundedCentCount(amount));
}

double roundedToDecimals(double amount, int decimals)
{
    if (!std::isfinite(amount))
        return amount;
    const double stepsPerUnit = std::pow(10.0, decimals);
    const double result = roundedStepCount(amount, stepsPerUnit) / stepsPerUnit;
    return result == 0.0 ? 0.0 : result;
}

} // namespace Money
