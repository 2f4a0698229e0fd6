// A row of chips with one input field after them: one line when everything fits, otherwise the
// chips wrap and the field takes a line of its own below them.
#pragma once

#include "ui/SubviewLayout.h"

#include <QList>
#include <QRectF>

class ChipsWithFieldLayout : public SubviewLayout
{
public:
    struct Arrangement
    {
        // One frame per subview in order, relative to the container's top-leading corner.
        QList<QRectF> frames;
        QSizeF size;
    };

    ChipsWithFieldLayout(double spacing, double fieldGap, double fieldRowSpacing)
        : spacing(spacing)
        , fieldGap(fieldGap)
        , fieldRowSpacing(fieldRowSpacing)
    { }

    // The last subview is the field, all before it are chips; the width may be infinite.
    Arrangement arrangement(const LayoutSubviews& subviews, double width) const;

    QSizeF sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const override;
    void placeSubviews(const QRectF& bounds, const LayoutSubviews& subviews) const override;

    double spacing;
    double fieldGap;
    double fieldRowSpacing;
};
