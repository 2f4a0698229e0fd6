// The margin scheme of a document.
#include "payments/MarginScheme.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/ProportionalCentSplit.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "tax/DocumentTotals.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"

#include <algorithm>
#include <cmath>

using Money::roundedToCents;

namespace {

// Subtracts each line's share of the document discount from its net.
QList<MarginScheme::Line> withDocumentDiscount(
    const QList<double>& nets, const QList<std::optional<double>>& purchases, double discount)
{
    // The discount is rounded before it is split, so the shares work on whole cents. The shares
    // are matched to the lines by index, and value(i) yields 0 for a line the split has no share
    // for, which leaves its net unchanged.
    const QList<double> shares = proportionalCentSplit(roundedToCents(discount), nets);
    QList<MarginScheme::Line> lines;
    for (qsizetype i = 0; i < nets.size(); ++i)
        lines.append({ nets[i] - shares.value(i), purchases[i] });
    return lines;
}

} // namespace

std::optional<MarginScheme> MarginScheme::forInvoice(const Invoice& invoice, double rate, bool offsetsLosses)
{
    if (!TaxMode::fromStored(invoice.taxModeRaw()).isMarginScheme())
        return std::nullopt;
    // A credit note line without a purchase price gets a purchase of 0 instead of none, because
    // margin() skips lines without a purchase. A line of -119 then lowers the margin by the full
    // 119 instead of counting nothing.
    const bool creditNote = invoice.documentType() == DocumentType::creditNote;
    QList<double> nets;
    QList<std::optional<double>> purchases;
    for (const InvoiceLineItem* item : invoice.sortedLineItems()) {
        if (item->itemType() != QStringLiteral("standard"))
            continue;
        nets.append(item->amountInput().netAmount().net);
        const std::optional<double> price = item->purchasePriceValue();
        purchases.append(price ? std::optional<double>(*price * item->quantity())
                               : (creditNote ? std::optional<double>(0.0) : std::nullopt));
    }
    // The allowances of all categories are added up and split again over the standard lines alone,
    // since the margin is worked out per line and not per category.
    double discount = 0;
    for (const EInvoiceAmounts::Category& category : EInvoiceAmounts::forInvoice(invoice).categories)
        discount += category.allowance;
    return MarginScheme { withDocumentDiscount(nets, purchases, discount), rate, offsetsLosses };
}

std::optional<MarginScheme> MarginScheme::forQuote(const Quote& quote, CompanyCountry country)
{
    const TaxMode mode = TaxMode::fromStored(quote.taxModeRaw());
    if (!mode.isMarginScheme())
        return std::nullopt;
    QList<double> nets;
    QList<std::optional<double>> purchases;
    for (const QuoteLineItem* item : quote.sortedLineItems()) {
        if (item->itemType() != QStringLiteral("standard"))
            continue;
        const AmountLine input = item->amountInput();
        // The line discount is taken off and the net rounded here, before the document discount is
        // split, so both steps start from cents.
        nets.append(roundedToCents(input.base() - input.discountAmount()));
        const std::optional<double> price = item->purchasePriceValue();
        purchases.append(price ? std::optional<double>(*price * item->quantity()) : std::nullopt);
    }
    const DocumentTotals totals = quote.computedTotals();
    double discount = 0;
    for (const DocumentTotals::RateBucket& bucket : totals.buckets)
        discount += bucket.discountNet;
    return MarginScheme { withDocumentDiscount(nets, purchases, discount), country.standardVATRate().rate,
        country == CompanyCountry::switzerland };
}

double MarginScheme::margin(bool offsettingLosses) const
{
    double sum = 0;
    for (const Line& line : lines) {
        if (!line.purchase)
            continue;
        // Signed differences let a loss reduce the sum: sales of 100 and 100 with purchases of 60
        // and 130 give 40 - 30 = 10. The other branch gives 40 for the same lines.
        if (offsettingLosses) {
            sum += line.sale - *line.purchase;
        } else {
            // Comparing magnitudes lets a returned sale mirror the original one: a sale of -100
            // with a purchase of 60 gives a gain of 40, which the next line turns into -40.
            const double gain = std::max(0.0, std::fabs(line.sale) - std::fabs(*line.purchase));
            sum += line.sale < 0 ? -gain : gain;
        }
    }
    return roundedToCents(sum);
}

double MarginScheme::containedVAT() const
{
    // The margin is treated as gross, so the tax is taken out of it and not added on top: a margin
    // of 119 at a rate of 0.19 contains 119 × 0.19 ÷ 1.19 = 19. The margin is already rounded to
    // cents at this point.
    return roundedToCents(margin() * rate / (1 + rate));
}
