// Paints the supplier picker's rows: the clearing row, a supplier with its city line and the
// checkmark of the chosen one, or the no-result text.
#pragma once

#include <QStyledItemDelegate>

class SupplierPickerRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
