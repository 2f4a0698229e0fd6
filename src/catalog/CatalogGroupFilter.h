// The product-group filter of the catalog list: every item, the items without a group, or the items
// of one group given by its key.
#pragma once

#include <QList>
#include <QString>

class CatalogItem;

class CatalogGroupFilter
{
public:
    enum class Kind { all, ungrouped, group };

    CatalogGroupFilter() = default;
    static CatalogGroupFilter all() { return {}; }
    static CatalogGroupFilter ungrouped() { return CatalogGroupFilter(Kind::ungrouped, {}); }
    // The filter of the group with that key (see CatalogItemRules::groupKey).
    static CatalogGroupFilter group(const QString& key) { return CatalogGroupFilter(Kind::group, key); }

    Kind kind() const { return m_kind; }
    const QString& key() const { return m_key; }

    // The filter to apply to these items: a group or "ungrouped" filter that no item can pass any
    // more acts as "all".
    CatalogGroupFilter effective(const QList<CatalogItem*>& items) const;
    // Whether the item passes; "all" lets every item pass.
    bool passes(const CatalogItem& item) const;

    bool operator==(const CatalogGroupFilter&) const = default;

private:
    CatalogGroupFilter(Kind kind, QString key)
        : m_kind(kind)
        , m_key(std::move(key))
    { }

    Kind m_kind = Kind::all;
    QString m_key;
};
