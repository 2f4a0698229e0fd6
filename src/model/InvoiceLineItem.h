// The entity InvoiceLineItem: one position of an invoice.
#pragma once

#include "model/ManagedObject.h"

class Invoice;

#define TALLWICK_INVOICE_LINE_ITEM_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(Int32, position, Position) \
    ATTR(Text, name, Name) \
    ATTR(OptText, itemDescription, ItemDescription) \
    ATTR(Text, unit, Unit) \
    ATTR(Double, quantity, Quantity) \
    ATTR(Double, unitPrice, UnitPrice) \
    ATTR(Double, vatRate, VatRate) \
    ATTR(OptText, vatCategoryRaw, VatCategoryRaw) \
    ATTR(Double, discountValue, DiscountValue) \
    ATTR(Bool, discountIsPercentage, DiscountIsPercentage) \
    ATTR(Bool, isLaborCost, IsLaborCost) \
    ATTR(OptDouble, purchasePriceValue, PurchasePriceValue) \
    TO_ONE(invoice, Invoice, Invoice, lineItems, Nullify) \
    ATTR(OptUuid, catalogItemID, CatalogItemID) \
    ATTR(Text, itemType, ItemType)

class InvoiceLineItem : public ManagedObject
{
    TALLWICK_ENTITY(InvoiceLineItem, TALLWICK_INVOICE_LINE_ITEM_PROPERTIES)

protected:
    void awakeFromInsert() override;
};
