// One section of a grouped catalog: the items of one product group, or the ungrouped items.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class CatalogItem;

struct CatalogGroupSection
{
    // The first written form of the group met (trimmed); none for the items without a group.
    std::optional<QString> title;
    QList<CatalogItem*> items;
};
