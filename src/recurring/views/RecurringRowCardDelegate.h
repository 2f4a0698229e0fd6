// Paints one card of the recurring list: in the regular layout one row with the interval badge,
// name and status, interval, client and next day, and the gross with the count of invoices; in the
// compact layout three lines.
#pragma once

#include "ui/views/CardRowDelegate.h"

class RecurringRowCardDelegate : public CardRowDelegate
{
    Q_OBJECT

public:
    using CardRowDelegate::CardRowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintRegular(QPainter& painter, const QRect& inner, const QModelIndex& index) const;
    void paintCompact(QPainter& painter, const QRect& inner, const QModelIndex& index) const;
};
