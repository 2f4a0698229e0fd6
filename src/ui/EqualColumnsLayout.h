// A grid of equally wide columns, as many as the widest subview allows.
#pragma once

#include "ui/SubviewLayout.h"

#include <QList>

class EqualColumnsLayout : public SubviewLayout
{
public:
    explicit EqualColumnsLayout(double spacing)
        : spacing(spacing)
    { }

    // The number of columns for a width (absent: all subviews on one row).
    int columnCount(const QList<QSizeF>& idealSizes, std::optional<double> width) const;
    // The height of each row: the tallest ideal height among its subviews.
    static QList<double> rowHeights(const QList<QSizeF>& idealSizes, int columns);

    QSizeF sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const override;
    void placeSubviews(const QRectF& bounds, const LayoutSubviews& subviews) const override;

    double spacing;
};
