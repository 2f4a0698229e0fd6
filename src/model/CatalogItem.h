// The entity CatalogItem: an article, service or text of the catalog.
#pragma once

#include "store/ManagedObject.h"


#define TALLWICK_CATALOG_ITEM_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(Text, name, Name) \
    ATTR(OptText, itemDescription, ItemDescription) \
    ATTR(Text, unit, Unit) \
    ATTR(Double, defaultQuantity, DefaultQuantity) \
    ATTR(Double, unitPrice, UnitPrice) \
    ATTR(Double, vatRate, VatRate) \
    ATTR(OptText, vatCategoryRaw, VatCategoryRaw) \
    ATTR(OptText, articleNumber, ArticleNumber) \
    ATTR(OptText, groupName, GroupName) \
    ATTR(Text, itemType, ItemType) \
    ATTR(Bool, isActive, IsActive) \
    ATTR(Bool, isLaborCost, IsLaborCost) \
    ATTR(DateTime, createdAt, CreatedAt) \
    ATTR(DateTime, updatedAt, UpdatedAt)

class CatalogItem : public ManagedObject
{
    TALLWICK_ENTITY(CatalogItem, TALLWICK_CATALOG_ITEM_PROPERTIES)

protected:
    void awakeFromInsert() override;
};
