// The preview rows as a list.
#include "csv_import/views/PreviewRowListModel.h"

#include "csv_import/CSVImportViewModel.h"
#include "store/LocalizedStrings.h"

// Shows the view model's import rows to a list view without keeping a copy: each role is worked
// out from the view model when asked for. The only state held here is the set of expanded row
// numbers. A change of the whole row set becomes a model reset, a change of one row a dataChanged
// for that row.
PreviewRowListModel::PreviewRowListModel(CSVImportViewModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
    connect(&model, &CSVImportViewModel::rowsChanged, this, [this] {
        beginResetModel();
        // Row numbers mean nothing once the rows are replaced. Clearing between begin and end of
        // the reset keeps views from pairing new rows with old expansion.
        m_expanded.clear();
        endResetModel();
    });
    connect(&model, &CSVImportViewModel::rowChanged, this, [this](int row) {
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed);
    });
}

int PreviewRowListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_model.rowCount(); }

Qt::ItemFlags PreviewRowListModel::flags(const QModelIndex& index) const
{
    // Without ItemIsSelectable a click does not select the card.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
}

// The first kind that holds wins: a duplicate that also has errors shows only its errors.
std::pair<PreviewRowListModel::StatusKind, QString> PreviewRowListModel::status(const CSVImportViewModel& model, int row)
{
    const ImportRow entry = model.row(row);
    if (!entry.errors.isEmpty())
        return { StatusKind::errors, entry.errors.join(QStringLiteral(", ")) };
    if (entry.duplicateInfo)
        return { StatusKind::duplicate, *entry.duplicateInfo };
    if (!entry.warnings.isEmpty())
        return { StatusKind::warnings, entry.warnings.join(QStringLiteral(", ")) };
    return { StatusKind::ready, LocalizedStrings::text(QStringLiteral("Bereit")) };
}

QVariant PreviewRowListModel::data(const QModelIndex& index, int role) const
{
    // An index kept by a view may point past the end after the rows became fewer.
    if (!index.isValid() || index.row() >= m_model.rowCount())
        return {};
    // The list asks every row's height, which needs nothing of the row's values.
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return m_model.title(m_model.row(index.row()));
    case StatusRole: return status(m_model, index.row()).second;
    case StatusKindRole: return int(status(m_model, index.row()).first);
    case IncludeRole: return m_model.include(index.row());
    case ExpandedRole: return m_expanded.contains(index.row());
    default: return {};
    }
}

bool PreviewRowListModel::isExpanded(int row) const
{
    return row >= 0 && row < m_model.rowCount() && m_expanded.contains(row);
}

void PreviewRowListModel::setExpanded(int row, bool expanded)
{
    // Setting the state a row already has emits nothing, so views are not made to update
    // needlessly.
    if (row < 0 || row >= m_model.rowCount() || isExpanded(row) == expanded)
        return;
    if (expanded)
        m_expanded.insert(row);
    else
        m_expanded.remove(row);
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}
