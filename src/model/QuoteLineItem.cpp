// The entity QuoteLineItem.
#include "model/QuoteLineItem.h"

#include "model/Quote.h"
#include "model/LocalizedStrings.h"

#include <QDateTime>

#define TW_CLASS QuoteLineItem
TALLWICK_DEFINE_ENTITY(QuoteLineItem, TALLWICK_QUOTE_LINE_ITEM_PROPERTIES)
#undef TW_CLASS

void QuoteLineItem::awakeFromInsert()
{
    setPosition(0);
    setName(QString());
    setUnit(LocalizedStrings::text(QStringLiteral("Stück")));
    setQuantity(1);
    setUnitPrice(0);
    setVatRate(0.19);
    setDiscountValue(0);
    // The line discount starts as a percentage although the quote discount starts as an amount.
    setDiscountIsPercentage(true);
    setIsLaborCost(false);
    setItemType(QStringLiteral("standard"));
}
