// The painted rows of the catalog picker and list.
#include "catalog/CatalogRowsModel.h"

#include "catalog/CatalogItemRules.h"
#include "catalog/UnitVocabulary.h"
#include "model/CatalogItem.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/VATRate.h"

// Turns grouped sections of catalog items into one flat list of header and item rows and answers
// the view's role queries from it. A subclass narrows its items with searched() or filtered(),
// groups them with sectionsOf() and passes the result to setSections(), which rebuilds m_rows.
// Each row keeps an index into m_sections, so the two lists are replaced together. Search and
// group keys are cached per item address, and forgetSearchKeys() has to be called for changed
// items before the next search or grouping.
CatalogRowsModel::CatalogRowsModel(QObject* parent)
    : QAbstractListModel(parent)
{ }

int CatalogRowsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

CatalogRowsModel::RowKind CatalogRowsModel::kindAt(int row) const
{
    // A row out of range reads as an item row, so callers that need a real item have to check
    // itemAt() for null.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).kind : RowKind::item;
}

CatalogItem* CatalogRowsModel::itemAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).item : nullptr;
}

int CatalogRowsModel::rowOf(const CatalogItem* item) const
{
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).item == item)
            return int(row);
    }
    return -1;
}

std::optional<QString> CatalogRowsModel::sectionTitleAt(int row) const
{
    // The range and kind checks come first because the section index is then used unchecked.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).kind != RowKind::header)
        return std::nullopt;
    return m_sections.at(m_rows.at(row).section).title;
}

QString CatalogRowsModel::unitText(const QString& unit)
{
    // The count 1 asks for the form that follows "pro", as in "pro Stunde".
    return LocalizedStrings::text(QStringLiteral("pro")) + QLatin1Char(' ')
        + UnitVocabulary::inflectedName(unit, 1, std::nullopt);
}

QString CatalogRowsModel::vatText(const CatalogItem& item)
{
    // The exemption is looked at before the rate, so an exempt item shows the short exemption text
    // whatever rate its choice carries.
    const VATChoice choice = CatalogItemRules::vatChoice(item);
    if (choice.isExempt)
        return LocalizedStrings::text(QStringLiteral("vat.exempt.short"));
    return VATRate::screenLabel(choice.rate);
}

QVariant CatalogRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    if (role == KindRole)
        return int(row.kind);
    // Header rows carry a null item, so they are answered completely here and never reach the item
    // code below.
    if (row.kind == RowKind::header) {
        const CatalogGroupSection& section = m_sections.at(row.section);
        switch (role) {
        case Qt::DisplayRole:
        case TitleRole:
            return section.title.value_or(LocalizedStrings::text(QStringLiteral("Ohne Gruppe")));
        case CountRole:
            return int(section.items.size());
        case UngroupedRole:
            return !section.title.has_value();
        default:
            return {};
        }
    }
    const CatalogItem* item = row.item;
    // An item deleted or detached since the last rebuild draws nothing.
    if (!item || !CatalogItemRules::isLive(*item))
        return {};
    // Free text has just a name to show: its description, article number, price, unit and VAT
    // roles give an empty string, even where the item has such values stored.
    const bool freeText = CatalogItemRules::isFreeText(*item);
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return item->name();
    case DescriptionRole:
        return freeText ? QString() : item->itemDescription().value_or(QString());
    case ArticleNumberRole:
        return freeText ? QString() : item->articleNumber().value_or(QString());
    case PriceTextRole:
        return freeText ? QString() : CurrencyStore::format(item->unitPrice());
    case UnitTextRole:
        return freeText ? QString() : unitText(item->unit());
    case VATTextRole:
        return freeText ? QString() : vatText(*item);
    case SymbolRole:
        return CatalogItemRules::symbolName(*item);
    case FreeTextRole:
        return freeText;
    case SelectedRole: {
        const std::optional<bool> selected = selectionState(*item);
        // Three outcomes: an invalid QVariant when there is no selection mode, else true or false.
        // A view can thus tell "unmarked" from "cannot be marked".
        return selected ? QVariant(*selected) : QVariant();
    }
    default:
        return {};
    }
}

void CatalogRowsModel::setSections(QList<CatalogGroupSection> sections)
{
    // Sections, header flag and rows all change between the begin and end of the reset, so a view
    // never reads rows that point into the wrong sections.
    beginResetModel();
    m_sections = std::move(sections);
    // One titled section is enough to give every section a header, the ungrouped one included.
    m_showsHeaders = std::any_of(m_sections.cbegin(), m_sections.cend(),
        [](const CatalogGroupSection& section) { return section.title.has_value(); });
    m_rows.clear();
    // Two items in a titled section and one ungrouped item make five rows: header, item, item,
    // header, item. Three ungrouped items alone make three rows without a header.
    for (qsizetype s = 0; s < m_sections.size(); ++s) {
        if (m_showsHeaders)
            m_rows.append({ RowKind::header, s, nullptr });
        for (CatalogItem* item : m_sections.at(s).items)
            m_rows.append({ RowKind::item, s, item });
    }
    endResetModel();
}

std::optional<bool> CatalogRowsModel::selectionState(const CatalogItem&) const
{
    return std::nullopt;
}

void CatalogRowsModel::itemsChangedInPlace()
{
    // The guard is needed because an empty model has no first and last index. Naming SelectedRole
    // tells views that the texts and the row layout are unchanged.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { SelectedRole });
}

QList<CatalogItem*> CatalogRowsModel::searched(const QList<CatalogItem*>& items, const QString& searchText) const
{
    if (searchText.isEmpty())
        return items;
    // The needle is folded once for the whole search; the item keys it is compared with come from
    // CatalogItemRules::searchKey().
    const QString needle = CatalogItemRules::foldedSearchText(searchText);
    QList<CatalogItem*> found;
    for (CatalogItem* item : items) {
        auto key = m_searchKeys.find(item);
        // A key missing from the cache, as after forgetSearchKeys(), is computed on demand, so
        // prepareSearchKeys() affects speed and not the result.
        if (key == m_searchKeys.end())
            key = m_searchKeys.insert(item, CatalogItemRules::searchKey(*item));
        if (key->contains(needle))
            found.append(item);
    }
    return found;
}

void CatalogRowsModel::forgetSearchKeys(const QList<ManagedObject*>& changed)
{
    // An empty list means "everything", not "nothing": both caches are cleared.
    if (changed.isEmpty()) {
        m_searchKeys.clear();
        m_groupKeys.clear();
        return;
    }
    for (const ManagedObject* object : changed) {
        // Both keys go together, since a change to an item can alter its searchable text as well
        // as its group. They are computed again at the next lookup.
        m_searchKeys.remove(static_cast<const CatalogItem*>(object));
        m_groupKeys.remove(static_cast<const CatalogItem*>(object));
    }
}

void CatalogRowsModel::prepareSearchKeys(const QList<CatalogItem*>& items) const
{
    m_searchKeys.reserve(items.size());
    for (const CatalogItem* item : items) {
        if (!m_searchKeys.contains(item))
            m_searchKeys.insert(item, CatalogItemRules::searchKey(*item));
    }
}

// The reference points into m_groupKeys, and a later call that inserts another item's key can
// invalidate it. Use it before asking for the next item, or copy it.
const std::optional<QString>& CatalogRowsModel::groupKeyOf(const CatalogItem& item) const
{
    auto key = m_groupKeys.find(&item);
    if (key == m_groupKeys.end())
        key = m_groupKeys.insert(&item, CatalogItemRules::groupKey(item));
    return *key;
}

CatalogGroupFilter CatalogRowsModel::effective(const CatalogGroupFilter& filter, const QList<CatalogItem*>& items) const
{
    if (filter.kind() == CatalogGroupFilter::Kind::all)
        return filter;
    for (const CatalogItem* item : items) {
        const std::optional<QString>& key = groupKeyOf(*item);
        if (filter.kind() == CatalogGroupFilter::Kind::ungrouped ? key.has_value() : key == filter.key())
            return filter;
    }
    return CatalogGroupFilter::all();
}

QList<CatalogItem*> CatalogRowsModel::filtered(const QList<CatalogItem*>& items, const CatalogGroupFilter& filter) const
{
    if (filter.kind() == CatalogGroupFilter::Kind::all)
        return items;
    QList<CatalogItem*> passing;
    for (CatalogItem* item : items) {
        const std::optional<QString>& key = groupKeyOf(*item);
        // An item without a group passes for the ungrouped kind; for a named group its absent key
        // equals no group's key, so it is left out.
        if (filter.kind() == CatalogGroupFilter::Kind::ungrouped ? !key.has_value() : key == filter.key())
            passing.append(item);
    }
    return passing;
}

QList<CatalogGroupSection> CatalogRowsModel::sectionsOf(const QList<CatalogItem*>& items) const
{
    // The lambda returns the key by value, so the grouping code holds copies that later insertions
    // into the cache cannot invalidate.
    return CatalogItemRules::groupSections(items, [this](const CatalogItem& item) { return groupKeyOf(item); });
}
