// The per-line rules of the amount engine.
#include "tax/AmountLine.h"

#include "tax/Money.h"

#include <algorithm>
#include <cmath>

// Works out the net, discount and gross of one line. base() gives the unrounded net,
// discountAmount() takes the discount from it, and netAmount() and grossAmount() round only at the
// end. A line that is not standard yields zeros at every step.
double AmountLine::base() const
{
    if (!isStandard)
        return 0;
    const double amount = quantity * unitPrice;
    return pricesIncludeVat ? amount / (1 + vatRate) : amount;
}

double AmountLine::discountAmount() const
{
    if (!isStandard)
        return 0;
    const double amount = base();
    if (!(discountValue > 0) || amount == 0)
        return 0;
    double discount;
    if (discountIsPercentage) {
        // The absolute value lets the cap work for negative lines too, and the sign comes back on
        // return: -2 × 50 with 10 % has base -100 and discount -10.
        discount = std::fabs(amount) * std::min(1.0, discountValue / 100);
    } else {
        const double value = pricesIncludeVat ? discountValue / (1 + vatRate) : discountValue;
        discount = std::min(std::fabs(amount), value);
    }
    return amount < 0 ? -discount : discount;
}

AmountLine::LineAmounts AmountLine::netAmount() const
{
    if (!isStandard)
        return {};
    // Base and discount are rounded separately, so net and allowance add up to the rounded base.
    const double allowance = Money::roundedToCents(discountAmount());
    return { Money::roundedToCents(base()) - allowance, allowance };
}

AmountLine::GrossAmounts AmountLine::grossAmount() const
{
    if (!isStandard)
        return {};
    // Turns the net discount back into gross: 11.90 off a gross 119 at 19 % is 10 net, 11.90 again
    // here, and leaves 107.10.
    const double discount = Money::roundedToCents((1 + vatRate) * discountAmount());
    return { Money::roundedToCents(quantity * unitPrice) - discount, discount };
}

AmountLine AmountLine::fromStoredLine(double quantity, double unitPrice, double vatRate,
    const std::optional<QString>& vatCategoryRaw, double discountValue, bool discountIsPercentage,
    const QString& itemType, bool pricesIncludeVat)
{
    // An unset category is not equal to "E", so such a line keeps its rate.
    const bool exempt = vatCategoryRaw == QStringLiteral("E");
    AmountLine line;
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    line.vatRate = exempt ? 0 : vatRate;
    line.discountValue = discountValue;
    line.discountIsPercentage = discountIsPercentage;
    line.isStandard = itemType == QStringLiteral("standard");
    line.pricesIncludeVat = pricesIncludeVat;
    line.isVATExempt = exempt;
    return line;
}
