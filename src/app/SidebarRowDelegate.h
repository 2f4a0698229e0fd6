// How the sidebar draws its list: section rows with their symbol in the accent colour on a rounded
// selection and hover, inset from the column's edges, and group headers in small semibold type
// with room above them. A row that starts a group without a header keeps the same room above it.
#pragma once

#include <QStyledItemDelegate>

class SidebarRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The item data role that marks a section row (the rows without it are group headers).
    explicit SidebarRowDelegate(int sectionRole, QObject* parent = nullptr);

    // The item data role of the room (in pixels) a row keeps above itself.
    static constexpr int groupGapRole = Qt::UserRole + 40;
    // The room above a group: its header's, or that of its first row when it has no header.
    static constexpr int groupGap = 14;
    // Between the column's edges and a row's selection, and between the selection and its content.
    static constexpr int outerInset = 10;
    static constexpr int innerInset = 8;
    static constexpr int selectionRadius = 6;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The part of a row's rectangle its selection fills.
    static QRect selectionRect(const QRect& itemRect, int gap);

private:
    int m_sectionRole;
};
