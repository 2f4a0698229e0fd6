// Paints the trash list: section headers, record cards with title, kind badge, second line, the days
// left in orange, the amount and the restore button, and the footer. A click on the button asks for
// the restore.
#pragma once

#include <QStyledItemDelegate>

class TrashRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // Where the restore button of a record row sits.
    static QRect restoreButtonRect(const QRect& rowRect);

Q_SIGNALS:
    void restoreRequested(int row);
};
