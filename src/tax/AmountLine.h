// One position as the amount engine reads it, with the per-line rules of net, discount and gross.
#pragma once

#include <QString>

#include <optional>

struct AmountLine
{
    double quantity = 0;
    // As entered: gross when `pricesIncludeVat`, else net.
    double unitPrice = 0;
    // A fraction (0.19); 0 for a VAT-exempt position.
    double vatRate = 0;
    // A percentage or an amount; 0 or below means no discount.
    double discountValue = 0;
    bool discountIsPercentage = false;
    // Only standard positions carry amounts; text lines and page breaks count for nothing.
    bool isStandard = false;
    bool pricesIncludeVat = false;
    bool isVATExempt = false;

    // The net and the line discount of a position, both in cents.
    struct LineAmounts
    {
        double net = 0;
        double allowance = 0;
        bool operator==(const LineAmounts&) const = default;
    };

    // The gross after the line discount and the gross discount, both in cents.
    struct GrossAmounts
    {
        double gross = 0;
        double discount = 0;
        bool operator==(const GrossAmounts&) const = default;
    };

    // Quantity × unit price, net of VAT when prices include it; not rounded. 0 for a non-standard line.
    double base() const;
    // The net line discount, not rounded, with the sign of the base. A percentage is capped at 100 %,
    // an amount at the base; a fixed discount on gross prices is a gross amount.
    double discountAmount() const;
    // The base in cents minus the discount in cents, with that discount.
    LineAmounts netAmount() const;
    // Quantity × unit price in cents minus the discount's gross in cents, with that gross discount.
    GrossAmounts grossAmount() const;

    // A stored invoice or quote line: an exempt line (category "E") counts with rate 0, a line
    // is standard when its item type is exactly "standard".
    static AmountLine fromStoredLine(double quantity, double unitPrice, double vatRate,
        const std::optional<QString>& vatCategoryRaw, double discountValue, bool discountIsPercentage,
        const QString& itemType, bool pricesIncludeVat);

    bool operator==(const AmountLine&) const = default;
};
