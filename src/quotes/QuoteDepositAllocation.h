// A deposit split over the VAT rates of a quote's ordered lines in proportion to the order's gross
// per rate, so that the deposit invoice carries the VAT its final invoice later deducts.
#pragma once

#include <QList>

#include <optional>
#include <variant>

class Quote;

struct QuoteDepositAllocation
{
    // What the user asked for: a percentage of the order's gross (30 means 30 %) or a gross amount.
    struct Mode
    {
        enum class Kind { percent, fixedGross };
        Kind kind = Kind::percent;
        double value = 0;

        static Mode percent(double value) { return { Kind::percent, value }; }
        static Mode fixedGross(double value) { return { Kind::fixedGross, value }; }
        bool operator==(const Mode&) const = default;
    };

    // The share of one VAT rate.
    struct Part
    {
        // A fraction (0.19); 0 when tax-exempt.
        double rate = 0;
        // The deposit line's price: gross with gross prices, else net; the share when tax-exempt.
        double unitPrice = 0;
        double lineNet = 0;
        double tax = 0;
        bool operator==(const Part&) const = default;
    };

    // One open amount per rate, highest rate first, as the order confirmation carries them.
    struct RateBase
    {
        double rate = 0;
        double net = 0;
        double discountShare = 0;
    };

    Mode mode;
    // Never empty in a computed allocation.
    QList<Part> parts;
    // No VAT is charged (tax mode other than regular): one part at rate 0.
    bool taxExempt = false;

    bool operator==(const QuoteDepositAllocation&) const = default;

    // None when nothing can be allocated: no open gross, a value that is not positive, a target
    // below a cent, or no rate receiving a share of a cent.
    static std::optional<QuoteDepositAllocation> compute(const Quote& quote, const Mode& mode);
    // The same over already gathered bases (what the sheet recomputes on each keystroke).
    static std::optional<QuoteDepositAllocation> compute(const QList<RateBase>& bases, bool taxExempt,
        bool pricesIncludeVat, const Mode& mode);
    // The ordered lines' net per rate after line discounts, highest rate first, each with its share
    // of the order confirmation's discount.
    static QList<RateBase> orderedAmountsByRate(const Quote& quote);
    // Moves the nets of at most five rates by up to two cents each when that brings the gross the
    // invoice adds up to strictly closer to the target; the cheapest such move wins.
    static QList<double> balanceNetShares(const QList<double>& nets, const QList<double>& rates, double target);
    // The gross a deposit invoice adds up to for these nets.
    static double grossOfNets(const QList<double>& nets, const QList<double>& rates);
};
