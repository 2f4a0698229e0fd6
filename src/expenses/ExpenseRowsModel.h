// The rows of the expense list: the shown expenses in their order, one row each, drawn by a delegate.
#pragma once

#include <QAbstractListModel>
#include <QList>

class Expense;

class ExpenseRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { ExpenseRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    // Resets the rows when the expenses differ; otherwise only tells that they may look different.
    void setRows(const QList<Expense*>& expenses);
    const QList<Expense*>& rows() const { return m_rows; }
    Expense* expense(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row] : nullptr; }
    static Expense* expense(const QModelIndex& index);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Expense*> m_rows;
};
