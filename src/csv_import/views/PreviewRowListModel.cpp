// The preview rows as a list.
#include "csv_import/views/PreviewRowListModel.h"

#include "csv_import/CSVImportViewModel.h"
#include "store/LocalizedStrings.h"

PreviewRowListModel::PreviewRowListModel(CSVImportViewModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
    connect(&model, &CSVImportViewModel::rowsChanged, this, [this] {
        beginResetModel();
        m_expanded.clear();
        endResetModel();
    });
    connect(&model, &CSVImportViewModel::rowChanged, this, [this](int row) {
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed);
    });
}

int PreviewRowListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_model.rows().size()); }

Qt::ItemFlags PreviewRowListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
}

std::pair<PreviewRowListModel::StatusKind, QString> PreviewRowListModel::status(const CSVImportViewModel& model, int row)
{
    const ImportRow& entry = model.rows()[row];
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
    if (!index.isValid() || index.row() >= m_model.rows().size())
        return {};
    const ImportRow& row = m_model.rows()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return m_model.title(row);
    case StatusRole: return status(m_model, index.row()).second;
    case StatusKindRole: return int(status(m_model, index.row()).first);
    case IncludeRole: return row.include;
    case ExpandedRole: return m_expanded.contains(row.id);
    default: return {};
    }
}

bool PreviewRowListModel::isExpanded(int row) const
{
    return row >= 0 && row < m_model.rows().size() && m_expanded.contains(m_model.rows()[row].id);
}

void PreviewRowListModel::setExpanded(int row, bool expanded)
{
    if (row < 0 || row >= m_model.rows().size() || isExpanded(row) == expanded)
        return;
    if (expanded)
        m_expanded.insert(m_model.rows()[row].id);
    else
        m_expanded.remove(m_model.rows()[row].id);
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}
