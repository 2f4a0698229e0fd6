// Chips from leading to trailing, wrapped into further rows when a row is full.
#include "ui/ChipFlowLayout.h"

#include <algorithm>
#include <limits>

QSizeF ChipFlowLayout::sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const
{
    const double available = proposal.width.value_or(std::numeric_limits<double>::infinity());
    double x = 0;
    double finishedHeight = 0;
    double rowHeight = 0;
    for (const LayoutSubview* subview : subviews) {
        const QSizeF size = subview->idealSize();
        if (x > 0 && x + size.width() > available) {
            finishedHeight += rowHeight + rowGap();
            x = 0;
            rowHeight = 0;
        }
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    const double width = proposal.width ? *proposal.width : std::max(0.0, x - spacing);
    return { width, finishedHeight + rowHeight };
}

void ChipFlowLayout::placeSubviews(const QRectF& bounds, const LayoutSubviews& subviews) const
{
    double x = bounds.left();
    double y = bounds.top();
    double rowHeight = 0;
    for (LayoutSubview* subview : subviews) {
        const QSizeF size = subview->idealSize();
        if (x > bounds.left() && x + size.width() > bounds.right()) {
            x = bounds.left();
            y += rowHeight + rowGap();
            rowHeight = 0;
        }
        subview->place({ x, y }, LayoutSubview::Anchor::TopLeading, { size.width(), size.height() });
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
}
