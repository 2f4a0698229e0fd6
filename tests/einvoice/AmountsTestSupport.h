// Builders and comparisons shared by the amount tests.
#pragma once

#include "TestSupport.h"

#include "tax/AmountLine.h"
#include "tax/Money.h"

// Amounts are compared in whole cents, as every caller of the engine compares them.
inline qint64 cents(double amount)
{
    // An integer result lets EXPECT_EQ compare exactly, where doubles that went through a division
    // by 1.19 would need a tolerance.
    return Money::wholeCents(amount);
}

// Callers fill this by position, as in { 1, 50, 0.19, 150, true }, so reordering members silently
// changes the cases. vatRate is a fraction, while a percentage discount is given in whole percent.
struct LineFigures
{
    double quantity = 1;
    double unitPrice = 0;
    double vatRate = 0.19;
    double discountValue = 0;
    bool discountIsPercentage = false;
};

inline AmountLine standardLine(const LineFigures& figures, bool pricesIncludeVat = false)
{
    AmountLine line;
    line.quantity = figures.quantity;
    line.unitPrice = figures.unitPrice;
    line.vatRate = figures.vatRate;
    line.discountValue = figures.discountValue;
    line.discountIsPercentage = figures.discountIsPercentage;
    line.isStandard = true;
    line.pricesIncludeVat = pricesIncludeVat;
    return line;
}

// Sets both the zero rate and the exempt flag.
inline AmountLine exemptLine(double quantity, double unitPrice, bool pricesIncludeVat = false)
{
    AmountLine line = standardLine({ quantity, unitPrice, 0 }, pricesIncludeVat);
    line.isVATExempt = true;
    return line;
}

// isStandard keeps its default here. The price of 99 makes a line that is counted by mistake show
// up as a nonzero amount.
inline AmountLine textLine()
{
    AmountLine line;
    line.quantity = 1;
    line.unitPrice = 99;
    line.vatRate = 0.19;
    return line;
}
