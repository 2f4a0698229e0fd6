// The cards of the supplier list: the company's suppliers outside the trash in natural name order,
// narrowed by the search, each with the count and total of its expenses kept current while shown.
#pragma once

#include "company/CompanyListModel.h"
#include "company/scope/CompanyScope.h"
#include "partners/SupplierExpenseFigures.h"
#include "partners/SupplierTrashing.h"

#include <QHash>

class Supplier;

class SupplierListModel : public CompanyListModel
{
    Q_OBJECT

public:
    enum Role {
        // The name trimmed of blanks and line breaks.
        NameRole = Qt::UserRole + 1,
        // The first two characters of the trimmed name, upper-cased.
        BadgeRole,
        CityLineRole,
        // The e-mail address trimmed; empty when there is none.
        EmailRole,
        ExpenseCountRole,
        // The total in the company's currency; empty while the supplier has no expense.
        TotalTextRole,
        // "Neu", "1 Ausgabe", "12 Ausgaben".
        CountTextRole,
    };
    // What the screen shows in place of the cards.
    enum class EmptyState { none, noResults, noSuppliers };

    SupplierListModel(ObjectContext& context, const CompanyScope& scope, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    Supplier* supplierAt(int row) const;
    const QList<Supplier*>& shownSuppliers() const { return m_shown; }
    SupplierExpenseFigures figuresAt(int row) const;

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    // Decided on the search text as typed: blanks alone count as a search.
    EmptyState emptyState() const;

    // Moves the row's supplier to the trash, or refuses while expenses refer to it.
    SupplierTrashing::Outcome moveToTrash(int row);

    static QString countText(int count);
    static QString badgeText(const QString& name);

private:
    void rebuild() override;
    void contextChanged(const ObjectChanges& changes) override;

    QString m_searchText;
    QList<Supplier*> m_shown;
    // Figures computed while painting, dropped whenever an expense changes.
    mutable QHash<const Supplier*, SupplierExpenseFigures> m_figures;
};
