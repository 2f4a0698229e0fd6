// The entity CatalogItem.
#include "model/CatalogItem.h"

#include "store/LocalizedStrings.h"
#include "store/StringFolding.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

// Gives a new catalog item its starting values and sorts a list of items into titled sections.
// Grouping takes one pass over the items, using a hash from case-folded name to section position,
// then orders the titled sections and adds the untitled one.
#define TW_CLASS CatalogItem
TALLWICK_DEFINE_ENTITY(CatalogItem, TALLWICK_CATALOG_ITEM_PROPERTIES,
    .index({QStringLiteral("companyID")})
    .recordName(QStringLiteral("Der Katalogeintrag")))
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

QList<CatalogItem::GroupSection> CatalogItem::groupSections(const QList<CatalogItem*>& items)
{
    QList<GroupSection> groups;
    QHash<QString, qsizetype> groupIndex;
    GroupSection ungrouped;
    for (CatalogItem* item : items) {
        const QString name = item->groupName().value_or(QString()).trimmed();
        if (name.isEmpty()) {
            ungrouped.items.append(item);
            continue;
        }
        const QString key = name.toCaseFolded();
        auto it = groupIndex.constFind(key);
        if (it == groupIndex.cend()) {
            it = groupIndex.insert(key, groups.size());
            groups.append(GroupSection { name, {} });
        }
        // The hash stores positions rather than pointers, so they survive the list growing, but
        // not the sort below.
        groups[*it].items.append(item);
    }
    // The comparison dereferences both titles, so the section without one may join the list only
    // after the sort.
    std::stable_sort(groups.begin(), groups.end(), [](const GroupSection& a, const GroupSection& b) {
        return StringFolding::compare(a.title->toLower(), b.title->toLower(), SortDescriptor::Comparison::Localized) < 0;
    });
    if (!ungrouped.items.isEmpty())
        groups.append(std::move(ungrouped));
    return groups;
}
