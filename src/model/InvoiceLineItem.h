// The entity InvoiceLineItem: one position of an invoice.
#pragma once

#include "model/DocumentAttributes.h"

#include "store/ManagedObject.h"
#include "tax/AmountLine.h"

#include <optional>

class Invoice;

#define TALLWICK_INVOICE_LINE_ITEM_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    TALLWICK_PRICED_LINE_ATTRIBUTES(ATTR) \
    ATTR(OptDouble, purchasePriceValue, PurchasePriceValue) \
    TO_ONE(invoice, Invoice, Invoice, lineItems, Nullify) \
    ATTR(OptUuid, catalogItemID, CatalogItemID) \
    ATTR(Text, itemType, ItemType)

class InvoiceLineItem : public ManagedObject
{
    TALLWICK_ENTITY(InvoiceLineItem, TALLWICK_INVOICE_LINE_ITEM_PROPERTIES)

public:
    // The purchase price per unit (margin schemes); none when not recorded.
    std::optional<double> purchasePrice() const { return purchasePriceValue(); }
    // Only the category "E" is exempt; "Z" is a zero rate, not an exemption.
    bool isVATExempt() const { return vatCategoryRaw() == QStringLiteral("E"); }
    // The line as the amount engine reads it: an exempt line at rate 0, gross prices when the
    // owning invoice enters them (a line without invoice counts as net).
    AmountLine amountInput() const;
    // The amount shown for the line: gross for a gross-entered invoice in the regular (or an
    // unreadable) tax mode, else net; in cents.
    double lineTotal() const;

protected:
    void awakeFromInsert() override;
};
