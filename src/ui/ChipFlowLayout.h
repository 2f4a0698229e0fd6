// Chips from leading to trailing, wrapped into further rows when a row is full.
#pragma once

#include "ui/SubviewLayout.h"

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
    double rowGap() const { return rowSpacing.value_or(spacing); }
};
