// Paints one card of the supplier list: initials badge, name and total, place, e-mail and the
// expense count, and a chevron, on a rounded ground.
#pragma once

#include "ui/views/CardRowDelegate.h"

class SupplierRowCardDelegate : public CardRowDelegate
{
    Q_OBJECT

public:
    // A compact width leaves the e-mail address out and spaces the lines further.
    using CardRowDelegate::CardRowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
