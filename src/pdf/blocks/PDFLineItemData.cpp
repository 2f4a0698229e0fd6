// One row of a document's line-item table.
#include "pdf/blocks/PDFLineItemData.h"

#include "model/DocumentLine.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"

namespace {

// One body serves invoice and quote lines because both offer the same getters. The position and
// VAT labels stay unset, so the table shows the number and the computed percentage unless a caller
// fills them in.
template <typename Item> PDFLineItemData rowOf(int position, const Item& item, bool grossAmounts)
{
    PDFLineItemData row;
    row.position = position;
    row.name = item.name();
    row.description = item.itemDescription();
    row.quantity = item.quantity();
    row.unit = item.unit();
    row.unitPrice = item.unitPrice();
    // An exempt line shows 0 even when a rate is still stored with it.
    row.vatRate = item.isVATExempt() ? 0 : item.vatRate();
    // The pair is assigned by place: the total first, the discount second.
    std::tie(row.lineTotal, row.lineDiscountAmount) = PDFLineItemData::lineAmounts(item.amountInput(), grossAmounts);
    row.itemType = item.itemType();
    row.discountValue = item.discountValue();
    row.discountIsPercentage = item.discountIsPercentage();
    return row;
}

template <typename Item> QList<PDFLineItemData> rowsOf(const QList<Item*>& items, bool grossAmounts)
{
    QList<PDFLineItemData> rows;
    rows.reserve(items.size());
    // The printed number comes from numberedLines, not from a count kept here; the type of the
    // item picks the make overload.
    for (const auto& [position, item] : numberedLines(items))
        rows.append(PDFLineItemData::make(position, *item, grossAmounts));
    return rows;
}

} // namespace

PDFLineItemData PDFLineItemData::make(int position, const InvoiceLineItem& item, bool grossAmounts)
{
    return rowOf(position, item, grossAmounts);
}

PDFLineItemData PDFLineItemData::make(int position, const QuoteLineItem& item, bool grossAmounts)
{
    return rowOf(position, item, grossAmounts);
}

std::pair<double, double> PDFLineItemData::lineAmounts(const AmountLine& input, bool grossAmounts)
{
    if (grossAmounts) {
        const AmountLine::GrossAmounts gross = input.grossAmount();
        // In gross mode a line that is not standard gets a total of 0, while its discount is
        // passed on as computed.
        return { input.isStandard ? gross.gross : 0.0, gross.discount };
    }
    const AmountLine::LineAmounts net = input.netAmount();
    return { net.net, net.allowance };
}

QList<PDFLineItemData> PDFLineItemData::rows(const Invoice& invoice, bool grossAmounts)
{
    return rowsOf(invoice.sortedLineItems(), grossAmounts);
}

QList<PDFLineItemData> PDFLineItemData::rows(const Quote& quote, bool grossAmounts)
{
    return rowsOf(quote.sortedLineItems(), grossAmounts);
}

QList<PDFLineItemData> PDFLineItemData::rows(const QList<QuoteLineItem*>& items, bool grossAmounts)
{
    // Unlike the two overloads above, this one asks for no sorting, so the caller should pass the
    // lines in the order wanted.
    return rowsOf(items, grossAmounts);
}
