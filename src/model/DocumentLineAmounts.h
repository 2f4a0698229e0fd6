// The amount rules that invoice and quote lines share: the line as input of the amount engine,
// priced as its document enters prices, and the amount a detail screen shows for it.
#pragma once

#include "tax/AmountLine.h"
#include "tax/TaxMode.h"

// `owner` is the line's document; none prices the line net.
template <typename Line, typename Document> AmountLine documentLineAmountInput(const Line& line, const Document* owner)
{
    return AmountLine::fromStoredLine(line.quantity(), line.unitPrice(), line.vatRate(), line.vatCategoryRaw(),
        line.discountValue(), line.discountIsPercentage(), line.itemType(), owner && owner->pricesIncludeVat());
}

// Gross when the document enters prices gross under regular (or unreadable) taxation, else net;
// in cents.
template <typename Line, typename Document> double documentLineShownAmount(const Line& line, const Document* owner)
{
    const AmountLine input = documentLineAmountInput(line, owner);
    if (owner && owner->pricesIncludeVat() && TaxMode::fromStored(owner->taxModeRaw()) == TaxMode::regular)
        return input.grossAmount().gross;
    return input.netAmount().net;
}
