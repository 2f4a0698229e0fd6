// Per VAT rate: the net of a document's lines and the share of the document discount on that rate.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "numbering/vocabulary/RateReduction.h"
#include "tax/TaxMode.h"

#include <QList>
#include <QString>

#include <optional>

struct DocumentTotals
{
    struct RateBucket
    {
        // Lines belong to a bucket when their rate is exactly equal.
        double rate = 0;
        // The sum of the nets of the standard lines of this rate, after each line's own discount.
        double netBeforeDiscount = 0;
        // The net part of the document discount falling on this rate; 0 without a discount.
        double discountNet = 0;

        double netAfterDiscount() const { return netBeforeDiscount - discountNet; }
        bool operator==(const RateBucket&) const = default;
    };

    // A (rate, net) pair: of one line, or of all lines of one rate.
    using RateAmount = RateReduction::Amount;

    // Highest rate first; buckets of equal rate keep their order.
    QList<RateBucket> buckets;
    // The document's mode is not regular: amounts derived from the buckets are net amounts.
    bool taxExempt = false;

    // Builds the totals from the nets of the lines (lines of equal rate are added up, in order of
    // first appearance) and the document discount. A percentage takes that share of every rate. A
    // fixed discount is a net amount on a document that enters prices net or whose mode is not
    // regular, and a gross amount on a regular document that enters prices gross; either way it is
    // capped at the whole and spread in proportion to the nets. Nothing is rounded.
    static DocumentTotals build(const QList<RateAmount>& lineNets, double discountValue, bool discountIsPercentage,
        bool pricesIncludeVat, TaxMode taxMode);

    // The sum of partial amounts (such as the labour cost per rate) after each takes its rate's share
    // of the discount (`totalAfterRateReductions` over the buckets); multiplied by 1 + rate unless
    // `net` is set. Unrounded; callers pass `taxExempt` as `net`.
    double totalAfterRateReductions(const QList<RateAmount>& amounts, bool net) const;

    // The allowance reason of the discount in an e-invoice: the label trimmed and cut to 30
    // characters, or "Rabatt" in the document language when there is none.
    static QString discountLabel(const std::optional<QString>& label, std::optional<DocumentLanguage> language);
    // The label an editor stores: trimmed and cut to 30 characters; nothing when empty.
    static std::optional<QString> storedDiscountLabel(const std::optional<QString>& label);
};
