// Paints one card of the recurring list: in the regular layout one row with the interval badge,
// name and status, interval, client and next day, and the gross with the count of invoices; in the
// compact layout three lines.
#pragma once

#include <QStyledItemDelegate>

class RecurringRowCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int cardSpacing = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    void setCompact(bool compact) { m_compact = compact; }
    bool isCompact() const { return m_compact; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintRegular(QPainter& painter, const QRect& inner, const QModelIndex& index) const;
    void paintCompact(QPainter& painter, const QRect& inner, const QModelIndex& index) const;

    bool m_compact = false;
};
