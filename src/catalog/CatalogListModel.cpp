// The catalog list's state and its group and item changes.
#include "catalog/CatalogListModel.h"

#include "catalog/CatalogItemRules.h"
#include "model/CatalogItem.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/TextTrimming.h"

#include <QSet>

#include <algorithm>

// Keeps the rows of the catalog list in step with the company's items. New fetch results and
// context changes both lead to rebuild, which takes the live items, applies the group filter and
// then the search, and hands the sections to the base model before announcing them. Renaming,
// ungrouping and deleting a single item take a snapshot, change the objects and save; a failed
// save ends in a rebuild from the restored items. The selection is kept as object identifiers,
// apart from the shown rows, so filtering does not alter it.
CatalogListModel::CatalogListModel(ObjectContext& context, const CompanyScope& scope, QObject* parent)
    : CatalogRowsModel(parent)
    , m_context(context)
    , m_fetch(CatalogItem::entityDescription(),
          { SortDescriptor{ QStringLiteral("name"), true, SortDescriptor::Comparison::Localized } })
{
    connect(&m_fetch, &CompanyFetchRequest::resultsChanged, this, &CatalogListModel::rebuild);
    connect(&m_context, &ObjectContext::objectsDidChange, this, &CatalogListModel::contextChanged);
    m_fetch.update(scope, m_context);
    prepareSearchKeys(liveItems());
    rebuild();
}

// Keeps the order of the fetch, which is by name; section titles, shown rows and selected items
// depend on it. Each result is tested again here, so an item that is no longer live is dropped
// even if the fetch still lists it.
QList<CatalogItem*> CatalogListModel::liveItems() const
{
    QList<CatalogItem*> items;
    items.reserve(m_fetch.results().size());
    for (ManagedObject* object : m_fetch.results()) {
        CatalogItem* item = ManagedObject::as<CatalogItem>(object);
        if (item && CatalogItemRules::isLive(*item))
            items.append(item);
    }
    return items;
}

QStringList CatalogListModel::groupNames() const
{
    // The rule of CatalogItemRules::groupNames over the kept keys: the list asks on every change.
    QSet<QString> seen;
    QStringList names;
    for (const CatalogItem* item : liveItems()) {
        const std::optional<QString>& key = groupKeyOf(*item);
        if (!key || seen.contains(*key))
            continue;
        seen.insert(*key);
        // A key exists only for a group name that is not blank, so the name can be dereferenced.
        names.append(TextTrimming::trimmed(*item->groupName()));
    }
    std::stable_sort(names.begin(), names.end(), CatalogItemRules::naturallyBefore);
    return names;
}

CatalogGroupFilter CatalogListModel::effectiveFilter() const
{
    return effective(m_filter, liveItems());
}

void CatalogListModel::rebuild()
{
    // Read once, so that the effective filter is worked out from the same items it is then applied
    // to.
    const QList<CatalogItem*> live = liveItems();
    m_shown = searched(filtered(live, effective(m_filter, live)), m_searchText);
    setSections(sectionsOf(m_shown));
    Q_EMIT contentChanged();
    // The selected items are looked up among the live ones, so a deletion can change their count
    // without the selection being touched.
    Q_EMIT selectionChanged();
}

void CatalogListModel::contextChanged(const ObjectChanges& changes)
{
    if (!changes.touches(CatalogItem::entityDescription()))
        return;
    // Has to come before the rebuild, which would otherwise search the changed items by the text
    // kept from before the change.
    forgetSearchKeys(changes.all());
    rebuild();
}

CatalogListModel::EmptyState CatalogListModel::emptyState() const
{
    if (!m_shown.isEmpty())
        return EmptyState::none;
    const QList<CatalogItem*> live = liveItems();
    if (live.isEmpty())
        return EmptyState::noItems;
    // Reached only when live items exist but none is shown. Three items, no group filter and the
    // search "xyz" give noResults; with an effective group filter the answer is noFilterMatches,
    // whether or not a search text is set.
    return effective(m_filter, live).kind() == CatalogGroupFilter::Kind::all ? EmptyState::noResults
                                                                            : EmptyState::noFilterMatches;
}

void CatalogListModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    rebuild();
}

void CatalogListModel::setGroupFilter(const CatalogGroupFilter& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    rebuild();
}

void CatalogListModel::resetFilters()
{
    // Both fields are set directly so that one rebuild covers them; the two setters could rebuild
    // twice.
    m_filter = CatalogGroupFilter::all();
    m_searchText.clear();
    rebuild();
}

QList<CatalogItem*> CatalogListModel::itemsInGroup(const QString& title) const
{
    const std::optional<QString> key = CatalogItemRules::groupKey(title);
    QList<CatalogItem*> items;
    // Without this return a blank title would collect the ungrouped items, since two missing keys
    // compare equal.
    if (!key)
        return items;
    for (CatalogItem* item : liveItems()) {
        if (CatalogItemRules::groupKey(*item) == key)
            items.append(item);
    }
    return items;
}

// The snapshot must be taken before the first change, as it marks the state to return to. After a
// success the caller rebuilds, because it may have to adjust the filter first.
bool CatalogListModel::saveReverting(const ChangeSnapshot& snapshot)
{
    if (saveOrRollBack(m_context, snapshot, QStringLiteral("Aktion")))
        return true;
    rebuild();
    return false;
}

// False stands for a refused name as well as for a failed save. Taking the name of another group
// merges the two, since membership is nothing but the key of the name. Changing "holz" to "Holz"
// goes through, because the names are compared exactly.
bool CatalogListModel::renameGroup(const QString& oldTitle, const QString& newText)
{
    const QString newName = TextTrimming::trimmed(newText);
    if (newName.isEmpty() || newName == oldTitle)
        return false;
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    const Date now = Date::now();
    // itemsInGroup returns a list of its own, so the loop still reaches every item while the
    // changed names move them out of the old group.
    for (CatalogItem* item : itemsInGroup(oldTitle)) {
        item->setGroupName(newName);
        item->setUpdatedAt(now);
    }
    if (!saveReverting(snapshot))
        return false;
    const std::optional<QString> oldKey = CatalogItemRules::groupKey(oldTitle);
    // The filter follows the group to its new key; left alone it would name a group that has just
    // lost its items. The new name is not blank here, so its key exists.
    if (m_filter.kind() == CatalogGroupFilter::Kind::group && m_filter.key() == oldKey)
        m_filter = CatalogGroupFilter::group(*CatalogItemRules::groupKey(newName));
    rebuild();
    return true;
}

bool CatalogListModel::ungroup(const QString& title)
{
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    const Date now = Date::now();
    for (CatalogItem* item : itemsInGroup(title)) {
        item->setGroupName(std::nullopt);
        item->setUpdatedAt(now);
    }
    if (!saveReverting(snapshot))
        return false;
    // Changed only after the save succeeded, so a failed one leaves the user's filter in place.
    if (m_filter.kind() == CatalogGroupFilter::Kind::group && m_filter.key() == CatalogItemRules::groupKey(title))
        m_filter = CatalogGroupFilter::all();
    rebuild();
    return true;
}

bool CatalogListModel::deleteItem(const ObjectID& id)
{
    const Result<ManagedObject*> found = m_context.existingObject(id);
    CatalogItem* item = found ? ManagedObject::as<CatalogItem>(found.value()) : nullptr;
    // Covers a failed lookup, an object of another type and an item already deleted; nothing is
    // saved in these cases.
    if (!item || item->isDeleted())
        return false;
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    m_context.deleteObject(item);
    if (!saveReverting(snapshot))
        return false;
    rebuild();
    return true;
}

void CatalogListModel::setSelecting(bool selecting)
{
    if (selecting == m_selecting)
        return;
    // The flag and the selection are updated before the rows are announced, because selectionState
    // reads both.
    m_selecting = selecting;
    if (!selecting)
        m_selection.clear();
    itemsChangedInPlace();
    Q_EMIT selectionChanged();
}

// None means that selection mode is off, while false marks an unselected item within it.
std::optional<bool> CatalogListModel::selectionState(const CatalogItem& item) const
{
    if (!m_selecting)
        return std::nullopt;
    return m_selection.contains(item.objectID());
}

void CatalogListModel::toggleSelection(const CatalogItem& item)
{
    m_selection.toggle(item.objectID());
    itemsChangedInPlace();
    Q_EMIT selectionChanged();
}

namespace {

QList<ObjectID> identifiers(const QList<CatalogItem*>& items)
{
    QList<ObjectID> ids;
    ids.reserve(items.size());
    for (const CatalogItem* item : items)
        ids.append(item->objectID());
    return ids;
}

} // namespace

bool CatalogListModel::allVisibleSelected() const
{
    return m_selection.containsAll(identifiers(m_shown));
}

void CatalogListModel::toggleAllVisible()
{
    m_selection.toggleAll(identifiers(m_shown));
    itemsChangedInPlace();
    Q_EMIT selectionChanged();
}

QList<CatalogItem*> CatalogListModel::selectedItems() const
{
    if (m_selection.isEmpty())
        return {};
    // Looking the identifiers up among the live items leaves out those whose item has since been
    // deleted.
    return m_selection.selectedObjects(liveItems());
}

BulkDeletionPlan CatalogListModel::makeDeletionPlan() const
{
    return BulkDeletionPlan::forCatalogItems(selectedItems());
}

bool CatalogListModel::executeDeletion(const BulkDeletionPlan& plan)
{
    const std::optional<int> deleted = plan.execute(m_context);
    // Tests whether there is a number, not its value: a count of 0 is still a success.
    if (!deleted) {
        rebuild();
        return false;
    }
    // Runs only after a success, because it clears the selection that a second attempt would need.
    setSelecting(false);
    rebuild();
    return true;
}
