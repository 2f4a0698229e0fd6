// The rows of a document list for a virtualised view: one stored object per row, painted by a
// delegate; the list owner computes which objects are shown.
#pragma once

#include <QAbstractListModel>
#include <QList>

class ManagedObject;

class DocumentRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { ObjectRole = Qt::UserRole + 1 };

    explicit DocumentRowsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;

    // Replaces the rows; the same rows in the same order only repaint.
    void setRows(const QList<ManagedObject *> &rows);
    ManagedObject *objectAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr; }
    int rowOf(const ManagedObject *object) const { return int(m_rows.indexOf(const_cast<ManagedObject *>(object))); }
    const QList<ManagedObject *> &rows() const { return m_rows; }

    static ManagedObject *object(const QModelIndex &index);

private:
    QList<ManagedObject *> m_rows;
};
