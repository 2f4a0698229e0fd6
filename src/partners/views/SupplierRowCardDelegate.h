// Paints one card of the supplier list: initials badge, name and total, place, e-mail and the
// expense count, and a chevron, on a rounded ground.
#pragma once

#include <QStyledItemDelegate>

class SupplierRowCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int cardSpacing = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    // A compact width leaves the e-mail address out and spaces the lines further.
    void setCompact(bool compact) { m_compact = compact; }
    bool isCompact() const { return m_compact; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_compact = false;
};
