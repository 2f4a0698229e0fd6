// The catalog list's state: every item of the company, narrowed by the product-group filter and the
// search, in group sections; renaming, dissolving and deleting groups and items; selection mode.
#pragma once

#include "catalog/CatalogGroupFilter.h"
#include "catalog/CatalogRowsModel.h"
#include "company/CompanyFetchRequest.h"
#include "company/scope/CompanyScope.h"
#include "lists/BulkDeletionPlan.h"
#include "lists/ListSelection.h"
#include "store/ObjectID.h"

#include <QHash>
#include <QSet>

class ObjectContext;
struct ChangeSnapshot;
struct ObjectChanges;

class CatalogListModel : public CatalogRowsModel
{
    Q_OBJECT

public:
    enum class EmptyState { none, noItems, noResults, noFilterMatches };

    CatalogListModel(ObjectContext& context, const CompanyScope& scope, QObject* parent = nullptr);

    ObjectContext& context() const { return m_context; }
    // Every fetched item still alive, by name (inactive ones too).
    QList<CatalogItem*> liveItems() const;
    QStringList groupNames() const;
    // The shown items, by name: passing the effective filter and the search.
    const QList<CatalogItem*>& shownItems() const { return m_shown; }
    EmptyState emptyState() const;

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    // The stored filter; the list applies effectiveFilter().
    const CatalogGroupFilter& groupFilter() const { return m_filter; }
    void setGroupFilter(const CatalogGroupFilter& filter);
    CatalogGroupFilter effectiveFilter() const;
    // Clears filter and search.
    void resetFilters();

    // ---- Groups and items (each saves at once; a failure is rolled back and reported) -----------
    // All live items whose group has the title's key, also those the filter or search hides.
    QList<CatalogItem*> itemsInGroup(const QString& title) const;
    // Gives every item of the group the trimmed new name; nothing for a blank or unchanged name.
    bool renameGroup(const QString& oldTitle, const QString& newText);
    bool ungroup(const QString& title);
    bool deleteItem(const ObjectID& id);

    // ---- Selection ------------------------------------------------------------------------------
    bool isSelecting() const { return m_selecting; }
    // Leaving selection mode empties the selection.
    void setSelecting(bool selecting);
    const ListSelection& selection() const { return m_selection; }
    void toggleSelection(const CatalogItem& item);
    // Selects every shown item, or unselects them when all are selected.
    void toggleAllVisible();
    // The live items whose identifier is selected, in list order; hidden ones included.
    QList<CatalogItem*> selectedItems() const;
    int selectedCount() const { return int(selectedItems().size()); }
    bool allVisibleSelected() const;
    bool hasVisibleItems() const { return !m_shown.isEmpty(); }
    // Every selected live item is deletable.
    BulkDeletionPlan makeDeletionPlan() const;
    // Runs the confirmed plan; after success selection mode ends. False when the save failed (the
    // items are back and the selection is kept).
    bool executeDeletion(const BulkDeletionPlan& plan);

Q_SIGNALS:
    // Rows, empty state, group names or filter changed.
    void contentChanged();
    void selectionChanged();

protected:
    std::optional<bool> selectionState(const CatalogItem& item) const override;

private:
    void rebuild();
    void contextChanged(const ObjectChanges& changes);
    bool saveReverting(const ChangeSnapshot& snapshot);

    ObjectContext& m_context;
    CompanyFetchRequest m_fetch;
    QString m_searchText;
    CatalogGroupFilter m_filter;
    bool m_selecting = false;
    ListSelection m_selection;
    QList<CatalogItem*> m_shown;
};
