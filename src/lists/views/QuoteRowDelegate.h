// Paints a quote's row card: status bar, number, status and outcome badges, client, dates and
// amount, in a regular and a compact layout, uniform in height.
#pragma once

#include "lists/views/DocumentRowDelegate.h"

class QuoteRowDelegate : public DocumentRowDelegate
{
    Q_OBJECT

public:
    using DocumentRowDelegate::DocumentRowDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
