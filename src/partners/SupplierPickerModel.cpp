// The supplier picker's rows.
#include "partners/SupplierPickerModel.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/Predicate.h"
#include "model/Supplier.h"
#include "tax/TextTrimming.h"

// Turns a company's untrashed suppliers into picker rows. rebuild() keeps two lists: m_live with
// every usable fetched supplier and m_shown with those that match the search. The first decides
// whether there is a list at all, the second fills it. rowCount(), kindAt() and supplierAt() share
// one numbering, in which a chosen supplier puts the clearing row at 0 and moves the rest down by
// one, so they must be changed together.
SupplierPickerModel::SupplierPickerModel(ObjectContext& context, const CompanyScope& scope, QObject* parent)
    : QAbstractListModel(parent)
    , m_context(context)
    , m_fetch(Supplier::entityDescription(),
          {SortDescriptor{QStringLiteral("name"), true, SortDescriptor::Comparison::Localized}},
          Predicate::equal(QStringLiteral("trashedAt"), QVariant()))
{
    connect(&m_fetch, &CompanyFetchRequest::resultsChanged, this, &SupplierPickerModel::rebuild);
    m_fetch.update(scope, m_context);
    // Called directly as well, so the lists are filled even if update() emits nothing.
    rebuild();
}

int SupplierPickerModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !showsList())
        return 0;
    const int clearing = m_selection ? 1 : 0;
    // An empty result still takes one row for its message. With a selection, 12 matches give 13
    // rows and no match gives 2; without a selection it is 12 and 1.
    return clearing + (m_shown.isEmpty() ? 1 : int(m_shown.size()));
}

SupplierPickerModel::RowKind SupplierPickerModel::kindAt(int row) const
{
    // Expects a row within rowCount() and does not check it. With a selection, row 1 becomes 0,
    // the first supplier.
    if (m_selection) {
        if (row == 0)
            return RowKind::clearing;
        --row;
    }
    return m_shown.isEmpty() ? RowKind::noResults : RowKind::supplier;
}

Supplier* SupplierPickerModel::supplierAt(int row) const
{
    // The range test comes before kindAt(), and since rowCount() is 0 while no list shows, it
    // covers the empty state too.
    if (row < 0 || row >= rowCount() || kindAt(row) != RowKind::supplier)
        return nullptr;
    return m_shown.at(m_selection ? row - 1 : row);
}

QVariant SupplierPickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RowKind kind = kindAt(index.row());
    if (role == KindRole)
        return int(kind);
    // Null for the clearing and no-result rows, so the name role below must return for those two
    // kinds before it reads the supplier's name.
    Supplier* supplier = supplierAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        if (kind == RowKind::clearing)
            return LocalizedStrings::text(QStringLiteral("Keinen Lieferanten zuordnen"));
        if (kind == RowKind::noResults)
            return LocalizedStrings::text(QStringLiteral("Keine Lieferanten gefunden"));
        return TextTrimming::trimmed(supplier->name());
    case CityLineRole:
        return supplier ? supplier->cityLine() : QString();
    case SelectedRole:
        return supplier && m_selection && supplier->objectID() == m_selection->objectID();
    default:
        return {};
    }
}

void SupplierPickerModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    rebuild();
}

void SupplierPickerModel::setSelection(Supplier* supplier)
{
    if (supplier == m_selection)
        return;
    // A reset, because setting or dropping the selection adds or removes row 0 and shifts every
    // row after it.
    beginResetModel();
    m_selection = supplier;
    endResetModel();
    Q_EMIT contentChanged();
}

bool SupplierPickerModel::showsList() const
{
    // Asks m_live and not m_shown, so a search without a match keeps the list and its no-result
    // row.
    return !m_live.isEmpty() || !m_searchText.isEmpty();
}

SupplierDraft SupplierPickerModel::newSupplierDraft(const std::optional<SupplierDraft>& callerDraft) const
{
    if (callerDraft)
        return *callerDraft;
    SupplierDraft draft;
    draft.name = TextTrimming::trimmed(m_searchText);
    return draft;
}

void SupplierPickerModel::rebuild()
{
    beginResetModel();
    m_live.clear();
    for (ManagedObject* object : m_fetch.results()) {
        // Objects deleted meanwhile or no longer in a context are never listed.
        if (object->isDeleted() || !object->isValid() || !object->managedObjectContext())
            continue;
        if (Supplier* supplier = ManagedObject::as<Supplier>(object))
            m_live.append(supplier);
    }
    m_shown.clear();
    for (Supplier* supplier : m_live) {
        if (m_searchText.isEmpty() || supplier->matchesSearch(m_searchText))
            m_shown.append(supplier);
    }
    endResetModel();
    Q_EMIT contentChanged();
}
