// The entity QuoteLineItem: one position of a quote.
#pragma once

#include "model/DocumentAttributes.h"

#include "store/ManagedObject.h"
#include "tax/AmountLine.h"

class Quote;

#define TALLWICK_QUOTE_LINE_ITEM_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    TALLWICK_PRICED_LINE_ATTRIBUTES(ATTR) \
    ATTR(OptUuid, invoicedInvoiceID, InvoicedInvoiceID) \
    ATTR(Bool, notOrdered, NotOrdered) \
    ATTR(OptDouble, purchasePriceValue, PurchasePriceValue) \
    TO_ONE(quote, Quote, Quote, lineItems, Nullify) \
    ATTR(OptUuid, catalogItemID, CatalogItemID) \
    ATTR(Text, itemType, ItemType)

class QuoteLineItem : public ManagedObject
{
    TALLWICK_ENTITY(QuoteLineItem, TALLWICK_QUOTE_LINE_ITEM_PROPERTIES)

public:
    // Category "E" exactly; a zero-rated line ("Z") is not exempt.
    bool isVATExempt() const;
    // The line as input of the amount engine, priced as its quote enters prices.
    AmountLine amountInput() const;
    // The line's amount in the quote's detail: gross when the quote enters prices gross under
    // regular (or unreadable) taxation, else net; in cents.
    double displayAmount() const;

protected:
    void awakeFromInsert() override;
};
