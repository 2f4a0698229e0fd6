// One VAT line of an expense.
#include "model/ExpenseVATLine.h"

#include "tax/Money.h"

#include <cmath>

// Holds one VAT line as plain values and keeps its cent rounding consistent. A line comes either
// from a net and tax given separately or from a gross amount that is split. Equality covers the
// optional codes and the derived flag too, and the hash at the end must follow it.
ExpenseVATLine::ExpenseVATLine(double rate, double net, double vat, std::optional<QString> category,
    std::optional<QString> taxType, bool isDerivedFromGross)
    : rate(rate)
    , net(net)
    , vat(vat)
    , category(std::move(category))
    , taxType(std::move(taxType))
    , isDerivedFromGross(isDerivedFromGross)
{ }

ExpenseVATLine ExpenseVATLine::fromGross(double gross, double rate)
{
    // The gross is rounded before the split, so that net and tax add up to an amount in whole
    // cents.
    const double g = Money::roundedToCents(gross);
    const double net = Money::roundedToCents(g / (1 + rate));
    // The tax is the remainder, not net times rate: 10.00 at 0.19 gives net 8.40 and tax 1.60. The
    // difference is rounded again because subtracting doubles can leave a tiny residue.
    return ExpenseVATLine(rate, net, Money::roundedToCents(g - net), std::nullopt, std::nullopt, true);
}

ExpenseVATLine ExpenseVATLine::roundedToCents() const
{
    // The copy carries rate, codes and flag over unchanged. Net and tax are then rounded
    // separately, so their sum can differ from the rounded total: 1.004 and 0.004 become 1.00 and
    // 0.00, while 1.008 rounds to 1.01.
    ExpenseVATLine rounded = *this;
    rounded.net = Money::roundedToCents(net);
    rounded.vat = Money::roundedToCents(vat);
    return rounded;
}

bool ExpenseVATLine::isValueAddedTax() const
{
    return !taxType || taxType->toUpper() == QLatin1String("VAT");
}

bool ExpenseVATLine::isFinite() const
{
    return std::isfinite(rate) && std::isfinite(net) && std::isfinite(vat);
}

size_t qHash(const ExpenseVATLine& line, size_t seed)
{
    // Equal lines must hash equally, so only members that the equality compares may go in here.
    // The has_value flags keep a missing code apart from one that is present but empty.
    return qHashMulti(seed, line.rate, line.net, line.vat, line.category.value_or(QString()), line.category.has_value(),
        line.taxType.value_or(QString()), line.taxType.has_value(), line.isDerivedFromGross);
}
