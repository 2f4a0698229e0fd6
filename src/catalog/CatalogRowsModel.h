// The rows the catalog picker and the catalog list paint: a group header per section while any
// section has a title, then one row per item; each row's texts are ready to draw.
#pragma once

#include "catalog/CatalogGroupFilter.h"
#include "catalog/CatalogGroupSection.h"

#include <QAbstractListModel>
#include <QHash>

#include <optional>

class CatalogItem;
class ManagedObject;

class CatalogRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum class RowKind { header = 1, item = 2 };
    enum Role {
        KindRole = Qt::UserRole + 1,
        // Header: the group title, or "Ohne Gruppe". Item: the name as stored.
        TitleRole,
        // Header: the number of items of the section.
        CountRole,
        // Header: true for the section without a group.
        UngroupedRole,
        // Item: the description when present and the item is no free text; else empty.
        DescriptionRole,
        // Item: the article number when present; else empty.
        ArticleNumberRole,
        // Item: the price in the currency's format; empty for free text.
        PriceTextRole,
        // Item: "pro Stunde"; empty for free text.
        UnitTextRole,
        // Item: "19 %" or the short exemption text; empty for free text.
        VATTextRole,
        SymbolRole,
        FreeTextRole,
        // Item: absent outside selection mode, else whether the item is marked.
        SelectedRole,
    };

    explicit CatalogRowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    RowKind kindAt(int row) const;
    // The item of an item row; null for a header or a row out of range.
    CatalogItem* itemAt(int row) const;
    // The row of the item; -1 when it is not shown.
    int rowOf(const CatalogItem* item) const;
    // The section title of a header row; none for the ungrouped section or another row.
    std::optional<QString> sectionTitleAt(int row) const;
    bool showsHeaders() const { return m_showsHeaders; }
    const QList<CatalogGroupSection>& sections() const { return m_sections; }

    // The texts shared with the editor's preview.
    static QString unitText(const QString& unit);
    static QString vatText(const CatalogItem& item);

protected:
    // Replaces every row by the sections; headers only when a section has a title.
    void setSections(QList<CatalogGroupSection> sections);
    // Whether the item is marked; none outside selection mode.
    virtual std::optional<bool> selectionState(const CatalogItem& item) const;
    // Repaints every item row (selection changes).
    void itemsChangedInPlace();
    // The items among `items` that the search text (as typed) matches; all for an empty text. The
    // folded texts of the items are kept until forgetSearchKeys() drops them.
    QList<CatalogItem*> searched(const QList<CatalogItem*>& items, const QString& searchText) const;
    // The item's group key (see CatalogItemRules::groupKey), kept like the search texts.
    const std::optional<QString>& groupKeyOf(const CatalogItem& item) const;
    // The items of the filter in their order, the effective form of the filter.
    QList<CatalogItem*> filtered(const QList<CatalogItem*>& items, const CatalogGroupFilter& filter) const;
    CatalogGroupFilter effective(const CatalogGroupFilter& filter, const QList<CatalogItem*>& items) const;
    // Sections over the kept group keys.
    QList<CatalogGroupSection> sectionsOf(const QList<CatalogItem*>& items) const;
    // Keeps the texts of every item now, so that the first keystroke costs no more than the next.
    void prepareSearchKeys(const QList<CatalogItem*>& items) const;
    // Drops the kept texts of changed items (all when none are given).
    void forgetSearchKeys(const QList<ManagedObject*>& changed = {});

private:
    struct Row
    {
        RowKind kind;
        qsizetype section;
        CatalogItem* item;
    };

    QList<CatalogGroupSection> m_sections;
    mutable QHash<const CatalogItem*, QString> m_searchKeys;
    mutable QHash<const CatalogItem*, std::optional<QString>> m_groupKeys;
    QList<Row> m_rows;
    bool m_showsHeaders = false;
};
