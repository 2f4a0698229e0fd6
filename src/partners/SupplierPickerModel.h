// The rows of the supplier picker: the clearing row while a supplier is chosen, then the company's
// suppliers outside the trash in natural name order narrowed by the search, or the no-result row.
#pragma once

#include "company/CompanyFetchRequest.h"
#include "company/scope/CompanyScope.h"
#include "store/ObjectID.h"
#include "model/SupplierDraft.h"

#include <QAbstractListModel>

#include <optional>

class ObjectContext;
class Supplier;

class SupplierPickerModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Kinds and roles are numbered as the picker rows' painting reads them (client picker alike).
    enum class RowKind { clearing, supplier, noResults };
    enum Role {
        KindRole = Qt::UserRole + 1,
        // The name trimmed of blanks and line breaks.
        NameRole,
        // Postal code and city; empty when the supplier has neither.
        CityLineRole,
        // The row's supplier is the chosen one (compared by object identity).
        SelectedRole,
    };

    SupplierPickerModel(ObjectContext& context, const CompanyScope& scope, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    RowKind kindAt(int row) const;
    // Null for the clearing and the no-result row.
    Supplier* supplierAt(int row) const;

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    Supplier* selection() const { return m_selection; }
    void setSelection(Supplier* supplier);

    // The company has a supplier outside the trash, or something was searched: the list (and the
    // search field) show; otherwise the empty state.
    bool showsList() const;
    // The listed suppliers in order.
    const QList<Supplier*>& shownSuppliers() const { return m_shown; }

    // What a new supplier starts with: the caller's draft when there is one, else the search text
    // trimmed as its name.
    SupplierDraft newSupplierDraft(const std::optional<SupplierDraft>& callerDraft) const;

Q_SIGNALS:
    // Rows, the empty state or the selection changed.
    void contentChanged();

private:
    void rebuild();

    ObjectContext& m_context;
    CompanyFetchRequest m_fetch;
    QString m_searchText;
    Supplier* m_selection = nullptr;
    QList<Supplier*> m_live;
    QList<Supplier*> m_shown;
};
