// Cent rounding of amounts: the one rule by which every subsystem rounds money.
#pragma once

#include <QtGlobal>

namespace Money {

// The amount (in currency units) rounded to cents: multiplied by 100, rounded to six decimals,
// rounded half away from zero to a whole number and divided by 100. The six-decimal step first
// absorbs binary noise (1.005 is stored as 1.00499999…, yet is meant as a half cent). Negative
// zero comes back as 0; a value that is not finite comes back unchanged.
double roundedToCents(double amount);

// The same amount as a whole number of cents, for comparing sums exactly; 0 when not finite or
// beyond what a double holds to the cent.
qint64 wholeCents(double amount);
// The amount rounded to the number of decimals by the same steps as the cent rounding: multiplied
// by 10 to that power, rounded to six decimals, rounded half away from zero, divided again (unit
// prices keep up to four decimals). A value that is not finite comes back unchanged.
double roundedToDecimals(double amount, int decimals);

} // namespace Money
