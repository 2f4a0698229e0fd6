// Two subviews at the two ends of one line when they fit, stacked when they do not.
#pragma once

#include "ui/SubviewLayout.h"

class HeaderStatsLayout : public SubviewLayout
{
public:
    HeaderStatsLayout(double spacing, double rowSpacing)
        : spacing(spacing)
        , rowSpacing(rowSpacing)
    { }

    QSizeF sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const override;
    void placeSubviews(const QRectF& bounds, const LayoutSubviews& subviews) const override;

    double spacing;
    double rowSpacing;
};
