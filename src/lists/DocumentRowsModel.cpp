// The rows of a document list for a virtualised view.
#include "lists/DocumentRowsModel.h"

QVariant DocumentRowsModel::data(const QModelIndex &index, int role) const
{
    if (role != ObjectRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return QVariant::fromValue(static_cast<void *>(m_rows.at(index.row())));
}

ManagedObject *DocumentRowsModel::object(const QModelIndex &index)
{
    // An invalid index gives an empty variant and so a null pointer. The void pointer type must
    // match the one data() wraps.
    return static_cast<ManagedObject *>(index.data(ObjectRole).value<void *>());
}

void DocumentRowsModel::setRows(const QList<ManagedObject *> &rows)
{
    // Compares pointers, so edited objects in unchanged order land here and are repainted without
    // a model reset.
    if (rows == m_rows) {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
}
