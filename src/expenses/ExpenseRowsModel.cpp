// The rows of the expense list.
#include "expenses/ExpenseRowsModel.h"

#include "expenses/ExpenseDisplay.h"
#include "model/Expense.h"

// Holds the shown expenses as plain pointers and hands them to the view, one row each. `setRows`
// compares pointers, not contents: an equal list keeps the rows and just announces new values, any
// other list resets the model.
void ExpenseRowsModel::setRows(const QList<Expense*>& expenses)
{
    if (expenses == m_rows) {
        // The same expenses may show new values.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    beginResetModel();
    m_rows = expenses;
    endResetModel();
}

// Must unwrap the same `void*` that `data` wraps for this role; an invalid index yields null.
Expense* ExpenseRowsModel::expense(const QModelIndex& index)
{
    return static_cast<Expense*>(index.data(ExpenseRole).value<void*>());
}

int ExpenseRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ExpenseRowsModel::data(const QModelIndex& index, int role) const
{
    Expense* row = expense(index.row());
    if (!row || !index.isValid())
        return {};
    if (role == ExpenseRole)
        return QVariant::fromValue(static_cast<void*>(row));
    // What assistive technology reads for the card.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        // A row may outlive its expense's validity until the next `setRows`, so the title is read
        // after this test.
        if (row->isDeleted() || !row->isValid())
            return {};
        return ExpenseDisplay::displayTitle(*row);
    }
    return {};
}
