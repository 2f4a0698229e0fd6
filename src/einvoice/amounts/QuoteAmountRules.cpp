// What a quote's order confirmation, partial invoices and warnings read from its amounts.
#include "einvoice/amounts/QuoteAmountRules.h"

#include "model/DocumentLine.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "model/StaleDocumentChecks.h"
#include "store/LocalizedStrings.h"
#include "tax/TaxMode.h"

#include <algorithm>

namespace {

// Computes the amounts of a quote's ordered or chosen lines and checks a draft for stale figures.
// Selections go through amountsOfLines, which runs the amount computation on those lines alone
// under the quote's price flag and tax mode. Its callers differ in the lines they pass and in the
// discount: the order confirmation's own, the quote's in full, or only a percentage.
bool isStandardLine(const QuoteLineItem* line)
{
    return DocumentLine::isStandard(line->itemType());
}

// The amounts of some of the quote's lines with the given discount, under the quote's pricing and
// tax mode; quotes always follow the gross-pricing rules.
EInvoiceAmounts amountsOfLines(const Quote& quote, const QList<QuoteLineItem*>& lines, Quote::Discount discount)
{
    QList<AmountLine> input;
    input.reserve(lines.size());
    for (const QuoteLineItem* line : lines)
        input.append(line->amountInput());
    EInvoiceAmounts result = EInvoiceAmounts::compute(input, quote.pricesIncludeVat(),
        TaxMode::fromStored(quote.taxModeRaw()).vatCategoryCode(), true, discount.isPercentage, discount.value);
    // compute() returns one entry per input line in input order, so `i` also indexes the result's
    // lines. The AmountLine inputs do not lead back to the line objects, so the index is filled
    // here.
    for (qsizetype i = 0; i < lines.size(); ++i)
        result.lineIndex.insert(lines[i], int(i));
    return result;
}

// A percentage discount above 0 carries into a selection of lines; a fixed one never does.
Quote::Discount percentageOnly(const Quote& quote)
{
    if (quote.discountIsPercentage() && quote.discountValue() > 0)
        return { true, quote.discountValue() };
    return { false, 0 };
}

} // namespace

EInvoiceAmounts QuoteAmountRules::orderConfirmationTotals(const Quote& quote)
{
    return amountsOfLines(quote, quote.orderedLineItems(), quote.orderConfirmationDiscount());
}

double QuoteAmountRules::orderedGross(const Quote& quote)
{
    double gross = 0;
    // A category with a net of 100, an allowance of 10 and tax of 17.10 adds 107.10; nothing is
    // rounded here.
    for (const EInvoiceAmounts::Category& category : orderConfirmationTotals(quote).categories)
        gross += category.lineNet - category.allowance + category.tax;
    return gross;
}

double QuoteAmountRules::referenceGross(const Quote& quote)
{
    return quote.hasUnorderedLines() ? orderedGross(quote) : quote.grossTotal();
}

double QuoteAmountRules::orderConfirmationGross(const Quote& quote, const QList<QuoteLineItem*>& lines)
{
    QList<QuoteLineItem*> chosen = lines;
    chosen.removeIf([](const QuoteLineItem* line) { return !isStandardLine(line); });
    const QList<QuoteLineItem*> all = quote.sortedLineItems();
    const qsizetype allStandard = std::count_if(all.cbegin(), all.cend(), isStandardLine);
    // A full choice is recognised by count alone, so `lines` must hold this quote's lines without
    // duplicates. With 3 of 3 standard lines a fixed discount of 50 applies; with 2 of 3 it is
    // dropped.
    const Quote::Discount discount = chosen.size() == allStandard
        ? Quote::Discount { quote.discountIsPercentage(), quote.discountValue() }
        : percentageOnly(quote);
    return amountsOfLines(quote, chosen, discount).grandTotal();
}

double QuoteAmountRules::totals(const Quote& quote, const QList<QuoteLineItem*>& lines)
{
    // A fixed discount is left out even when `lines` holds the entire quote.
    return amountsOfLines(quote, lines, percentageOnly(quote)).grandTotal();
}

std::optional<QString> QuoteAmountRules::staleLineItemsWarning(const Quote& quote)
{
    const std::optional<QuoteStatus> current = quote.status();
    // A quote without a status is checked like a draft.
    if (current && *current != QuoteStatus::draft)
        return std::nullopt;
    if (documentChangedInStore(quote, quote.sortedLineItems(), QStringLiteral("QuoteLineItem"), QStringLiteral("quote")))
        return LocalizedStrings::text(QStringLiteral("document.staleLineItems"));
    return staleTotalsWarning(quote.grossTotal(), EInvoiceAmounts::forQuote(quote).grandTotal());
}
