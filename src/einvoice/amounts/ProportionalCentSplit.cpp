// The largest-remainder split of an amount in whole cents.
#include "einvoice/amounts/ProportionalCentSplit.h"

#include "tax/Money.h"

#include <algorithm>
#include <cmath>
#include <numeric>

QList<double> proportionalCentSplit(double amount, const QList<double>& weights)
{
    const qsizetype count = weights.size();
    QList<double> shares(count, 0.0);
    // Most documents have no discount to spread.
    if (count == 0 || amount == 0)
        return shares;

    QList<double> magnitudes;
    magnitudes.reserve(count);
    double total = 0;
    for (double weight : weights) {
        magnitudes.append(std::fabs(weight));
        total += std::fabs(weight);
    }
    if (!std::isfinite(amount) || !std::isfinite(total) || std::fabs(amount) >= 9.0e13)
        return shares;
    const double cents = std::round(std::fabs(Money::roundedToCents(amount)) * 100);
    if (cents == 0 || total == 0)
        return shares;

    QList<double> whole(count);
    QList<double> fraction(count);
    double assigned = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double quotient = magnitudes[i] * cents / total;
        whole[i] = std::floor(quotient);
        fraction[i] = quotient - whole[i];
        assigned += whole[i];
    }

    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return fraction[a] > fraction[b]; });
    double left = cents - assigned;
    for (qsizetype i = 0; i < count && left > 0; ++i, --left)
        whole[order[i]] += 1;
    // Floating-point quotients a hair above a whole number can hand out one cent too many; take it
    // back from the smallest remainders so the shares still add up.
    for (qsizetype i = count - 1; i >= 0 && left < 0; --i) {
        if (whole[order[i]] > 0) {
            whole[order[i]] -= 1;
            ++left;
        }
    }

    const double sign = amount < 0 ? -1 : 1;
    for (qsizetype i = 0; i < count; ++i)
        shares[i] = whole[i] == 0 ? 0.0 : sign * whole[i] / 100;
    return shares;
}
