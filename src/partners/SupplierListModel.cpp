// The supplier list's cards.
#include "partners/SupplierListModel.h"

#include "model/Expense.h"
#include "model/Supplier.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/Predicate.h"
#include "tax/CurrencyStore.h"
#include "tax/TextTrimming.h"

// Feeds the supplier cards from a fetch sorted by name that takes only suppliers without a trash
// date. rebuild() copies the live results that match the search into m_shown, and a row number is
// an index into that list. Count and total are not computed there: data() asks figuresAt(), which
// fills m_figures the first time a supplier is read. A changed expense empties that cache without
// touching the rows, while a new search text rebuilds both. Both paths end in a model signal that
// makes views read again.
SupplierListModel::SupplierListModel(ObjectContext& context, const CompanyScope& scope, QObject* parent)
    : CompanyListModel(context, Supplier::entityDescription(),
          {SortDescriptor{QStringLiteral("name"), true, SortDescriptor::Comparison::Localized}},
          Predicate::equal(QStringLiteral("trashedAt"), QVariant()), parent)
{
    start(scope);
}

int SupplierListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

Supplier* SupplierListModel::supplierAt(int row) const
{
    return row >= 0 && row < m_shown.size() ? m_shown.at(row) : nullptr;
}

SupplierExpenseFigures SupplierListModel::figuresAt(int row) const
{
    Supplier* supplier = supplierAt(row);
    // A supplier that was deleted or lost its context since the last rebuild gets default figures,
    // and these are not cached.
    if (!supplier || !SupplierTrashing::isLive(*supplier))
        return {};
    // One cached value serves the count, total and count text roles, so painting a card computes
    // the figures once. Testing the iterator rather than the value lets a cached count of 0 be a
    // hit too.
    auto cached = m_figures.constFind(supplier);
    if (cached != m_figures.constEnd())
        return *cached;
    const SupplierExpenseFigures figures
        = SupplierExpenseFigures::of(*supplier, SupplierExpenseFigures::currentCurrencyCode());
    m_figures.insert(supplier, figures);
    return figures;
}

QVariant SupplierListModel::data(const QModelIndex& index, int role) const
{
    Supplier* supplier = index.isValid() ? supplierAt(index.row()) : nullptr;
    // A supplier deleted or detached since the last rebuild draws nothing.
    if (!supplier || !SupplierTrashing::isLive(*supplier))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return TextTrimming::trimmed(supplier->name());
    case BadgeRole:
        return badgeText(supplier->name());
    case CityLineRole:
        return supplier->cityLine();
    case EmailRole:
        return TextTrimming::trimmed(supplier->email().value_or(QString()));
    case ExpenseCountRole:
        return figuresAt(index.row()).count;
    case TotalTextRole: {
        const SupplierExpenseFigures figures = figuresAt(index.row());
        return figures.count > 0 ? CurrencyStore::format(figures.total) : QString();
    }
    case CountTextRole:
        return countText(figuresAt(index.row()).count);
    default:
        return {};
    }
}

void SupplierListModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    rebuild();
}

SupplierListModel::EmptyState SupplierListModel::emptyState() const
{
    if (!m_shown.isEmpty())
        return EmptyState::none;
    // The search text decides, not the store: with "abc" typed, a company that has no suppliers at
    // all also reports noResults.
    return m_searchText.isEmpty() ? EmptyState::noSuppliers : EmptyState::noResults;
}

SupplierTrashing::Outcome SupplierListModel::moveToTrash(int row)
{
    Supplier* supplier = supplierAt(row);
    if (!supplier)
        return SupplierTrashing::Outcome::gone;
    // The fetch drops a trashed supplier, and brings it back when a failed save is rolled back.
    return SupplierTrashing::moveToTrash(*supplier);
}

QString SupplierListModel::countText(int count)
{
    if (count == 0)
        return LocalizedStrings::text(QStringLiteral("Neu"));
    return LocalizedStrings::plural(QStringLiteral("%lld Ausgaben"), count);
}

QString SupplierListModel::badgeText(const QString& name)
{
    // Trimming comes before the cut, so " müller" gives "MÜ" and not " M". A one-letter name gives
    // one letter, a blank one an empty badge.
    return TextTrimming::trimmed(name).left(2).toUpper();
}

void SupplierListModel::rebuild()
{
    beginResetModel();
    // The cache is keyed by address and must go with the list, or entries of suppliers no longer
    // fetched would stay behind.
    m_figures.clear();
    m_shown.clear();
    for (ManagedObject* object : m_fetch.results()) {
        // Objects deleted meanwhile or no longer in a context are never listed.
        if (object->isDeleted() || !object->isValid() || !object->managedObjectContext())
            continue;
        Supplier* supplier = ManagedObject::as<Supplier>(object);
        if (supplier && (m_searchText.isEmpty() || supplier->matchesSearch(m_searchText)))
            m_shown.append(supplier);
    }
    endResetModel();
    // Sent after the reset has ended, so that a listener reads the new rows and empty state.
    Q_EMIT contentChanged();
}

void SupplierListModel::contextChanged(const ObjectChanges& changes)
{
    // Any changed expense may have moved between suppliers or left the store; recomputing the figures
    // of the cards in view is cheap, a stale total is not.
    const bool expenseChanged = changes.touches(Expense::entityDescription());
    // Without rows the range below would run from row 0 to row -1, which is no valid index.
    if (!expenseChanged || m_shown.isEmpty())
        return;
    // The cache has to be emptied before the signal, because views answer it by calling data(),
    // which would otherwise return the old figures again.
    m_figures.clear();
    Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1));
}
