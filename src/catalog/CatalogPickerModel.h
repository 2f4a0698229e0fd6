// The catalog picker's state: the company's active items grouped by product group and narrowed by
// the search, single choice or marking in order, and the hand-over of the chosen items.
#pragma once

#include "catalog/CatalogRowsModel.h"
#include "catalog/OrderedSelection.h"
#include "company/CompanyFetchRequest.h"
#include "company/scope/CompanyScope.h"
#include "store/ObjectID.h"

#include <functional>

class ObjectContext;

class CatalogPickerModel : public CatalogRowsModel
{
    Q_OBJECT

public:
    enum class EmptyState { none, emptyCatalog, noResults };

    // `onSelect` receives the chosen items (never an empty list) at most once.
    CatalogPickerModel(ObjectContext& context, const CompanyScope& scope,
        std::function<void(const QList<CatalogItem*>&)> onSelect, QObject* parent = nullptr);

    // The fetched active items still alive, by name.
    QList<CatalogItem*> liveItems() const;
    const QList<CatalogItem*>& filteredItems() const { return m_filtered; }
    EmptyState emptyState() const;

    const QString& searchText() const { return m_searchText; }
    // Searched exactly as typed: blanks alone are a search.
    void setSearchText(const QString& text);

    bool isSelecting() const { return m_selecting; }
    // Leaving selection mode forgets the marks.
    void setSelecting(bool selecting);
    const OrderedSelection<ObjectID>& selection() const { return m_selection; }
    // The marked items still alive, in marking order, also those the search hides.
    QList<CatalogItem*> selectedItems() const;
    bool canSelect() const { return !liveItems().isEmpty(); }

    // A click on an item row: marks or unmarks it in selection mode, else hands the item over.
    void rowTapped(int row);
    void itemTapped(CatalogItem* item);
    // Hands over the marked items; nothing while none counts.
    void commitSelection();
    // Whether the hand-over happened (the sheet then closes).
    bool isFinished() const { return m_finished; }

Q_SIGNALS:
    void contentChanged();
    void selectionChanged();
    void finished();

protected:
    std::optional<bool> selectionState(const CatalogItem& item) const override;

private:
    void reload();
    void rebuild();
    void handOver(const QList<CatalogItem*>& items);

    ObjectContext& m_context;
    CompanyFetchRequest m_fetch;
    std::function<void(const QList<CatalogItem*>&)> m_onSelect;
    QString m_searchText;
    bool m_selecting = false;
    bool m_finished = false;
    OrderedSelection<ObjectID> m_selection;
    QList<CatalogItem*> m_live;
    QList<CatalogItem*> m_filtered;
};
