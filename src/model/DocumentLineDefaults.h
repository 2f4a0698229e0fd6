// The insert defaults that invoice and quote lines share.
#pragma once

#include "store/LocalizedStrings.h"

// The line discount starts as a percentage although the document discount starts as an amount.
template <typename Line>
void applyDocumentLineInsertDefaults(Line &line)
{
    line.setPosition(0);
    line.setName(QString());
    line.setUnit(LocalizedStrings::text(QStringLiteral("Stück")));
    line.setQuantity(1);
    line.setUnitPrice(0);
    line.setVatRate(0.19);
    line.setDiscountValue(0);
    line.setDiscountIsPercentage(true);
    line.setIsLaborCost(false);
    line.setItemType(QStringLiteral("standard"));
}
