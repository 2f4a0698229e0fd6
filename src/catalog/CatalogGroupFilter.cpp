// The catalog list's product-group filter.
#include "catalog/CatalogGroupFilter.h"

#include "catalog/CatalogItemRules.h"
#include "model/CatalogItem.h"

// Tests items by their group key; a group filter whose key no listed item has gives way to "all",
// while the filter object itself stays unchanged.
CatalogGroupFilter CatalogGroupFilter::effective(const QList<CatalogItem*>& items) const
{
    if (m_kind == Kind::all)
        return *this;
    for (const CatalogItem* item : items) {
        const std::optional<QString> key = CatalogItemRules::groupKey(*item);
        if (m_kind == Kind::ungrouped ? key.has_value() : key == m_key)
            return *this;
    }
    return all();
}

bool CatalogGroupFilter::passes(const CatalogItem& item) const
{
    switch (m_kind) {
    case Kind::all:
        return true;
    case Kind::ungrouped:
        return !CatalogItemRules::groupKey(item).has_value();
    case Kind::group:
        // An item without a group never equals a key, not even an empty one.
        return CatalogItemRules::groupKey(item) == m_key;
    }
    return true;
}
