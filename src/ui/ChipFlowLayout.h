// Chips from leading to trailing, wrapped into further rows when a row is full; a divider between
// two groups of chips shows only where a chip stands on either side of it in the same row.
#pragma once

#include "ui/SubviewLayout.h"

#include <vector>

class ChipFlowLayout : public SubviewLayout
{
public:
    explicit ChipFlowLayout(double spacing, std::optional<double> rowSpacing = std::nullopt)
        : spacing(spacing)
        , rowSpacing(rowSpacing)
    { }

    QSizeF sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const override;
    void placeSubviews(const QRectF& bounds, const LayoutSubviews& subviews) const override;

    double spacing;
    std::optional<double> rowSpacing;

private:
    struct Placement
    {
        QPointF at;
        QSizeF size;
        // A divider at a row's edge, given no width.
        bool collapsed;
    };
    std::vector<Placement> arrange(const QRectF& bounds, const LayoutSubviews& subviews) const;
    double rowGap() const { return rowSpacing.value_or(spacing); }
};
