// The entity CatalogItem: an article, service or text of the catalog.
#pragma once

#include "store/ManagedObject.h"

#include <QList>
#include <QString>

#include <optional>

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

public:
    // One group of the catalog; the section of items without a group has no title.
    struct GroupSection
    {
        std::optional<QString> title;
        QList<CatalogItem*> items;
    };

    // The items grouped by their group name, trimmed and compared without regard to case; a group
    // is titled with the first spelling met and keeps the items' order. Groups follow in the
    // localized order of their lower-cased names ("Gruppe 2" before "Gruppe 10"); the items
    // without a group come last, in a section only when there are any.
    static QList<GroupSection> groupSections(const QList<CatalogItem*>& items);

protected:
    void awakeFromInsert() override;
};
