// Derived values of a quote read from its stored attributes.
#include "einvoice/amounts/QuoteEntityValues.h"

#include "model/Quote.h"
#include "model/QuoteLineItem.h"

#include <algorithm>

// Supplies the amount computation with a quote's lines, sorted on a copy of the list, and turns a
// line into its input using the price flag of the owning quote.
QList<QuoteLineItem*> QuoteEntityValues::sortedLineItems(const Quote& quote)
{
    QList<QuoteLineItem*> lines = quote.lineItems();
    std::stable_sort(lines.begin(), lines.end(),
        [](const QuoteLineItem* a, const QuoteLineItem* b) { return a->position() < b->position(); });
    return lines;
}

AmountLine QuoteEntityValues::amountInput(const QuoteLineItem& line)
{
    const auto* owner = line.quote();
    // A line without a quote counts as net priced.
    return AmountLine::fromStoredLine(line.quantity(), line.unitPrice(), line.vatRate(), line.vatCategoryRaw(),
        line.discountValue(), line.discountIsPercentage(), line.itemType(), owner && owner->pricesIncludeVat());
}
