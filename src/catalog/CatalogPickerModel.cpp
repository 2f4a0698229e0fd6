// The catalog picker's state and hand-over.
#include "catalog/CatalogPickerModel.h"

#include "catalog/CatalogItemRules.h"
#include "model/CatalogItem.h"
#include "store/ObjectContext.h"
#include "store/Predicate.h"

#include <QHash>

// Keeps the picker's rows in step with a company's active catalog items and hands the user's
// choice to a callback. Fetch results and context changes run through reload(), which refills
// m_live; rebuild() then narrows that by the search text into m_filtered and resets the rows. A
// new search text goes straight to rebuild(). Taps either toggle marks in m_selection or lead to
// handOver(), which acts a single time. Marks are object IDs, so they outlast a rebuild.
CatalogPickerModel::CatalogPickerModel(ObjectContext& context, const CompanyScope& scope,
    std::function<void(const QList<CatalogItem*>&)> onSelect, QObject* parent)
    : CatalogRowsModel(parent)
    , m_context(context)
    , m_fetch(CatalogItem::entityDescription(),
          { SortDescriptor{ QStringLiteral("name"), true, SortDescriptor::Comparison::Localized } },
          Predicate::equal(QStringLiteral("isActive"), true))
    , m_onSelect(std::move(onSelect))
{
    connect(&m_fetch, &CompanyFetchRequest::resultsChanged, this, &CatalogPickerModel::reload);
    // Changed names, groups or prices of fetched items show without a new fetch.
    connect(&m_context, &ObjectContext::objectsDidChange, this, [this](const ObjectChanges& changes) {
        if (!changes.touches(CatalogItem::entityDescription()))
            return;
        // Must come before reload(), whose search would otherwise match against the kept texts of
        // the items as they were before the change.
        forgetSearchKeys(changes.all());
        reload();
    });
    m_fetch.update(scope, m_context);
    reload();
    // Needs the m_live that reload() has just filled. With an empty search text, reload() itself
    // computes no search keys.
    prepareSearchKeys(m_live);
}

QList<CatalogItem*> CatalogPickerModel::liveItems() const
{
    // Kept between changes of the context: reading every item's flag on each keystroke would cost
    // more than the search itself.
    QList<CatalogItem*> items;
    items.reserve(m_live.size());
    for (CatalogItem* item : m_live) {
        if (CatalogItemRules::isLive(*item))
            items.append(item);
    }
    return items;
}

void CatalogPickerModel::reload()
{
    m_live.clear();
    m_live.reserve(m_fetch.results().size());
    for (ManagedObject* object : m_fetch.results()) {
        CatalogItem* item = ManagedObject::as<CatalogItem>(object);
        // A deactivation not yet seen by the fetch hides the item at once.
        if (item && CatalogItemRules::isLive(*item) && item->isActive())
            m_live.append(item);
    }
    rebuild();
}

void CatalogPickerModel::rebuild()
{
    // m_filtered has to be current before the signals go out, since emptyState() reads it.
    m_filtered = searched(liveItems(), m_searchText);
    setSections(sectionsOf(m_filtered));
    Q_EMIT contentChanged();
    Q_EMIT selectionChanged();
}

CatalogPickerModel::EmptyState CatalogPickerModel::emptyState() const
{
    if (!m_filtered.isEmpty())
        return EmptyState::none;
    // Goes by the search text alone: a catalog without items reports noResults while a text is
    // typed, and emptyCatalog once the text is cleared.
    return m_searchText.isEmpty() ? EmptyState::emptyCatalog : EmptyState::noResults;
}

void CatalogPickerModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    rebuild();
}

void CatalogPickerModel::setSelecting(bool selecting)
{
    if (selecting == m_selecting)
        return;
    m_selecting = selecting;
    if (!selecting)
        m_selection = {};
    // The rows stay the same and just their mark state differs, so no model reset is needed.
    itemsChangedInPlace();
    Q_EMIT selectionChanged();
}

QList<CatalogItem*> CatalogPickerModel::selectedItems() const
{
    // Built from the live items rather than m_filtered, so marks on items hidden by the search
    // still count.
    QHash<ObjectID, CatalogItem*> byID;
    for (CatalogItem* item : liveItems())
        byID.insert(item->objectID(), item);
    QList<CatalogItem*> items;
    for (const ObjectID& id : m_selection.ids()) {
        // A marked item that has since left m_live yields null here and is skipped; its ID stays
        // in m_selection.
        if (CatalogItem* item = byID.value(id))
            items.append(item);
    }
    return items;
}

std::optional<bool> CatalogPickerModel::selectionState(const CatalogItem& item) const
{
    if (!m_selecting)
        return std::nullopt;
    return m_selection.contains(item.objectID());
}

void CatalogPickerModel::rowTapped(int row)
{
    if (CatalogItem* item = itemAt(row))
        itemTapped(item);
}

void CatalogPickerModel::itemTapped(CatalogItem* item)
{
    if (!item || !CatalogItemRules::isLive(*item))
        return;
    if (m_selecting) {
        m_selection.toggle(item->objectID());
        itemsChangedInPlace();
        Q_EMIT selectionChanged();
        return;
    }
    handOver({ item });
}

void CatalogPickerModel::commitSelection()
{
    const QList<CatalogItem*> items = selectedItems();
    if (!items.isEmpty())
        handOver(items);
}

void CatalogPickerModel::handOver(const QList<CatalogItem*>& items)
{
    // The flag is set before the callback runs, so a tap or commit arriving from within the
    // callback does not hand over a second time.
    if (m_finished)
        return;
    m_finished = true;
    if (m_onSelect)
        m_onSelect(items);
    Q_EMIT finished();
}
