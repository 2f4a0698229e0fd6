// The split of an amount into whole cents in proportion to weights (largest remainder).
#pragma once

#include <QList>

// One share per weight. The weights count by magnitude; the cents that the whole parts leave go one
// each to the largest fractional remainders, ties to the earlier weight, so that the shares add up
// to the amount in cents. Every share keeps the amount's sign. All shares are 0 when the amount is
// 0 cents, the weights sum to 0, a value is not finite, or the amount reaches 9 × 10^13.
QList<double> proportionalCentSplit(double amount, const QList<double>& weights);
