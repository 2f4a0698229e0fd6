// Catalog item behaviour shared by the editor, the picker, the list and the exports.
#include "catalog/CatalogItemRules.h"

#include "model/CatalogItem.h"
#include "numbering/NumberUsage.h"
#include "store/StringFolding.h"
#include "tax/TextTrimming.h"

#include <QHash>
#include <QLocale>

#include <QSet>

#include <algorithm>
#include <numeric>

namespace CatalogItemRules {

// Answers questions about a catalog item from its stored attributes, without changing the item or
// keeping state between calls. Searching rests on one folding step used for the fields and the
// search text alike, so both sides compare in the same form. Grouping rests on a key made from the
// group name: items with equal keys share a section, while the title keeps the spelling of the
// first item met. Sections and group names are put in order by the same locale-aware comparison.
VATChoice vatChoice(const CatalogItem& item)
{
    if (item.vatCategoryRaw() == QStringLiteral("E"))
        return VATChoice::exempt();
    return { item.vatRate(), false };
}

bool isFreeText(const CatalogItem& item)
{
    return item.itemType() == QStringLiteral("text");
}

// The item type is decided before the unit, so a text item with the unit "km" still gets the text
// symbol. Units must match as a whole: "Std." is lowered to "std." and gives the clock, while
// "Stunde" matches nothing and ends at the cube.
QString symbolName(const QString& itemType, const QString& unit)
{
    if (itemType == QStringLiteral("text"))
        return QStringLiteral("text.alignleft");
    // Lower-cased but not trimmed: " std" is no hour.
    const QString lower = unit.toLower();
    if (lower == QStringLiteral("stunden") || lower == QStringLiteral("std") || lower == QStringLiteral("std."))
        return QStringLiteral("clock");
    if (lower == QStringLiteral("tage") || lower == QStringLiteral("tag"))
        return QStringLiteral("calendar");
    if (lower == QStringLiteral("pauschal"))
        return QStringLiteral("equal.circle");
    if (lower == QStringLiteral("km"))
        return QStringLiteral("car");
    if (lower == QStringLiteral("kg"))
        return QStringLiteral("scalemass");
    return QStringLiteral("cube");
}

QString symbolName(const CatalogItem& item)
{
    return symbolName(item.itemType(), item.unit());
}

namespace {

// Case alone: "Müller" and "Muller" are different names to the people who type them.
constexpr Predicate::Options searchOptions = Predicate::CaseInsensitive;

} // namespace

QString foldedSearchText(const QString& searchText)
{
    // A name pasted with a combining diaeresis is the same text as one typed with "ü".
    return StringFolding::fold(searchText.normalized(QString::NormalizationForm_C), searchOptions);
}

// Text looked up in this key has to pass through foldedSearchText first, as the key holds folded
// text only. The name "Rohr" with the number "A1" gives "rohr", the separator, "a1", so a search
// for "ra" finds nothing.
QString searchKey(const CatalogItem& item)
{
    // The fields joined by a character no typed search holds, so that no match spans two fields.
    const QChar separator(0x1F);
    return foldedSearchText(item.name()) + separator + foldedSearchText(item.articleNumber().value_or(QString()))
        + separator + foldedSearchText(item.itemDescription().value_or(QString())) + separator
        + foldedSearchText(item.groupName().value_or(QString()));
}

bool matches(const CatalogItem& item, const QString& searchText)
{
    if (searchText.isEmpty())
        return false;
    const QString needle = foldedSearchText(searchText);
    // Testing field by field needs no separator. A missing field is tested as empty text.
    for (const QString& field : { item.name(), item.articleNumber().value_or(QString()),
             item.itemDescription().value_or(QString()), item.groupName().value_or(QString()) }) {
        if (foldedSearchText(field).contains(needle))
            return true;
    }
    return false;
}

// " Holz " and "HOLZ" both give "holz" and so belong to one group.
std::optional<QString> groupKey(const std::optional<QString>& groupName)
{
    if (!groupName)
        return std::nullopt;
    const QString trimmed = TextTrimming::trimmed(*groupName);
    if (trimmed.isEmpty())
        return std::nullopt;
    // The default locale decides the lower-casing, so keys can be compared only when made under
    // the same locale.
    return QLocale().toLower(trimmed);
}

std::optional<QString> groupKey(const CatalogItem& item)
{
    return groupKey(item.groupName());
}

bool naturallyBefore(const QString& a, const QString& b)
{
    return StringFolding::compare(a, b, SortDescriptor::Comparison::Localized) < 0;
}

QList<CatalogGroupSection> groupSections(const QList<CatalogItem*>& items)
{
    return groupSections(items, [](const CatalogItem& item) { return groupKey(item); });
}

// keyOf may return a key only for an item that has a group name, because the name is dereferenced
// for the title of a new section.
QList<CatalogGroupSection> groupSections(
    const QList<CatalogItem*>& items, const std::function<std::optional<QString>(const CatalogItem&)>& keyOf)
{
    QHash<QString, qsizetype> sectionOfKey;
    QList<CatalogGroupSection> sections;
    QStringList keys;
    CatalogGroupSection ungrouped;
    for (CatalogItem* item : items) {
        const std::optional<QString> key = keyOf(*item);
        if (!key) {
            ungrouped.items.append(item);
            continue;
        }
        auto found = sectionOfKey.constFind(*key);
        if (found == sectionOfKey.constEnd()) {
            // The size is read before the append below, so it is the index the new section is
            // about to get. sections and keys grow together and share that index.
            found = sectionOfKey.insert(*key, sections.size());
            sections.append({ TextTrimming::trimmed(*item->groupName()), {} });
            keys.append(*key);
        }
        sections[*found].items.append(item);
    }
    // Positions are sorted instead of the sections, so that keys and sections stay aligned. Groups
    // met as "Tools", "10", "2" have the positions 0, 1, 2 and come out as 2, 1, 0: "2", "10",
    // "Tools".
    QList<qsizetype> order(sections.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return naturallyBefore(keys.at(a), keys.at(b)); });
    QList<CatalogGroupSection> result;
    result.reserve(sections.size() + 1);
    for (qsizetype index : order)
        result.append(std::move(sections[index]));
    // Added after the sort, so it stays last whatever the titles are; when every item has a group,
    // no such section appears.
    if (!ungrouped.items.isEmpty())
        result.append(std::move(ungrouped));
    return result;
}

QStringList groupNames(const QList<CatalogItem*>& items)
{
    QSet<QString> seen;
    QStringList names;
    for (const CatalogItem* item : items) {
        const std::optional<QString> key = groupKey(*item);
        if (!key || seen.contains(*key))
            continue;
        seen.insert(*key);
        names.append(TextTrimming::trimmed(*item->groupName()));
    }
    // Here the written names are compared, not the keys; the names were already made distinct by
    // key above.
    std::stable_sort(names.begin(), names.end(), naturallyBefore);
    return names;
}

bool articleNumberExists(const QString& articleNumber, const CompanyScope& scope, ObjectContext& context)
{
    const Result<bool> exists = NumberUsage::articleNumberExists(articleNumber, scope, context);
    return exists && exists.value();
}

bool isLive(const CatalogItem& item)
{
    return !item.isDeleted() && item.isValid() && item.managedObjectContext();
}

} // namespace CatalogItemRules
