// The share of a document discount that falls on one VAT rate, and amounts reduced by it.
#pragma once

#include <QList>

struct RateReduction
{
    // A partial amount of one rate (the labour cost of the lines of that rate, say).
    struct Amount
    {
        // As a fraction: 0.19 for 19 %.
        double rate = 0;
        double amount = 0;
    };

    double rate = 0;
    // The net of all lines of the rate before the discount.
    double rateTotal = 0;
    // The part of the discount allotted to the rate.
    double reduction = 0;
};

// The sum of the amounts after each is reduced in the proportion of the first reduction of exactly
// its rate (an amount without one, or whose rate total is 0, stays whole), as net amounts when
// `net` is set (the document charges no VAT), else with the VAT of its rate added. Unrounded.
double totalAfterRateReductions(
    const QList<RateReduction::Amount>& amounts, const QList<RateReduction>& reductions, bool net);
