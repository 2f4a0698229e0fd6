// The entity InvoiceLineItem.
#include "model/InvoiceLineItem.h"

#include "model/Invoice.h"
#include "model/LocalizedStrings.h"

#include <QDateTime>

#define TW_CLASS InvoiceLineItem
TALLWICK_DEFINE_ENTITY(InvoiceLineItem, TALLWICK_INVOICE_LINE_ITEM_PROPERTIES)
#undef TW_CLASS

void InvoiceLineItem::awakeFromInsert()
{
    setPosition(0);
    setName(QString());
    setUnit(LocalizedStrings::text(QStringLiteral("Stück")));
    setQuantity(1);
    setUnitPrice(0);
    setVatRate(0.19);
    setDiscountValue(0);
    // The line discount starts as a percentage although the invoice discount starts as an amount.
    setDiscountIsPercentage(true);
    setIsLaborCost(false);
    setItemType(QStringLiteral("standard"));
}
