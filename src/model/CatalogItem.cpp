// The entity CatalogItem.
#include "model/CatalogItem.h"

#include "store/LocalizedStrings.h"

#include <QDateTime>

#define TW_CLASS CatalogItem
TALLWICK_DEFINE_ENTITY(CatalogItem, TALLWICK_CATALOG_ITEM_PROPERTIES,
    .index({QStringLiteral("companyID")}))
#undef TW_CLASS

void CatalogItem::awakeFromInsert()
{
    setName(QString());
    setUnit(LocalizedStrings::text(QStringLiteral("Stück")));
    setDefaultQuantity(1);
    setUnitPrice(0);
    setVatRate(0.19);
    setItemType(QStringLiteral("standard"));
    setIsActive(true);
    setIsLaborCost(false);
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}
