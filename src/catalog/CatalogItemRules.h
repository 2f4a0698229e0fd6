// What lists and editors read from a catalog item beyond its attributes: its VAT choice, its
// symbol, the search rule, the product-group key and sections, and the article-number check.
#pragma once

#include "catalog/CatalogGroupSection.h"
#include "company/scope/CompanyScope.h"
#include "tax/VATChoice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CatalogItem;
class ObjectContext;

namespace CatalogItemRules {

// Exempt only for the category "E"; "Z" and no category give the stored rate, not exempt.
VATChoice vatChoice(const CatalogItem& item);
// Whether the item is a free-text item ("text"); any other type is a priced item.
bool isFreeText(const CatalogItem& item);
// The symbol lists show beside the item.
QString symbolName(const CatalogItem& item);
QString symbolName(const QString& itemType, const QString& unit);

// Name, article number, description or group contain the text, ignoring case (full case folding,
// so "STRASSE" finds "Straße"); accents count. An empty text matches nothing.
bool matches(const CatalogItem& item, const QString& searchText);
// The folded text a search compares with (see matches); lists that search often keep it.
QString searchKey(const CatalogItem& item);
QString foldedSearchText(const QString& searchText);

// The group name trimmed and lower-cased in the current locale; none for an empty or blank name.
std::optional<QString> groupKey(const std::optional<QString>& groupName);
std::optional<QString> groupKey(const CatalogItem& item);

// Sections per group key in natural order ("2" before "10"), titled by the first trimmed name met,
// items in the given order; the ungrouped items last in a section without title.
QList<CatalogGroupSection> groupSections(const QList<CatalogItem*>& items);
// The same with the group keys given by the caller (lists that keep them).
QList<CatalogGroupSection> groupSections(
    const QList<CatalogItem*>& items, const std::function<std::optional<QString>(const CatalogItem&)>& keyOf);
// The distinct trimmed group names (first written form per key) in natural order.
QStringList groupNames(const QList<CatalogItem*>& items);
// Natural order of the current locale: case-insensitive, digit runs compared by value.
bool naturallyBefore(const QString& a, const QString& b);

// Whether an item of the company already carries the article number (exact text); a failed
// fetch counts as not in use.
bool articleNumberExists(const QString& articleNumber, const CompanyScope& scope, ObjectContext& context);

// Live: not deleted and still in a context.
bool isLive(const CatalogItem& item);

} // namespace CatalogItemRules
