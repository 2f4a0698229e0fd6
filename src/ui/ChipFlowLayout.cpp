// Chips from leading to trailing, wrapped into further rows when a row is full.
#include "ui/ChipFlowLayout.h"

#include <algorithm>
#include <limits>

// Computes rows of chips in one pass and returns one placement per subview, in subview order,
// which placeSubviews relies on when it indexes the result. sizeThatFits runs the same pass from
// the origin with the proposed width, so measuring and placing wrap alike when the widths agree.
std::vector<ChipFlowLayout::Placement> ChipFlowLayout::arrange(const QRectF& bounds, const LayoutSubviews& subviews) const
{
    std::vector<Placement> placements;
    placements.reserve(size_t(subviews.size()));
    double x = bounds.left();
    double y = bounds.top();
    double rowHeight = 0;
    bool breakRow = false;
    for (qsizetype i = 0; i < subviews.size(); ++i) {
        const LayoutSubview* subview = subviews[i];
        const QSizeF size = subview->idealSize();
        // False at the start of a row, so a chip wider than the whole row stays there instead of
        // leaving an empty row above it.
        const bool rowStarted = x > bounds.left();
        if (subview->isDivider()) {
            // A divider stands only between two chips of one row: at a row's start or end it would
            // separate nothing, so it takes no room there, and the chip after it starts a new row.
            const auto next = std::find_if(subviews.begin() + i + 1, subviews.end(),
                [](const LayoutSubview* candidate) { return !candidate->isDivider(); });
            // The divider needs room for the next chip too. With a right edge of 100, spacing 8, x
            // at 60 and a divider 1 wide, a chip of 30 ends at 99 and keeps it, one of 35 would
            // end at 104 and drops it.
            const bool between = rowStarted && next != subviews.end()
                && x + size.width() + spacing + (*next)->idealSize().width() <= bounds.right();
            if (!between) {
                placements.push_back({ QPointF(x, y), QSizeF(0, size.height()), true });
                // The chip of 35 would fit without the divider, ending at 95, but the two groups
                // would then run together, so the flag forces it onto a new row.
                breakRow = rowStarted;
                continue;
            }
        } else if (rowStarted && (breakRow || x + size.width() > bounds.right())) {
            x = bounds.left();
            y += rowHeight + rowGap();
            rowHeight = 0;
        }
        breakRow = false;
        placements.push_back({ QPointF(x, y), size, false });
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return placements;
}

QSizeF ChipFlowLayout::sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const
{
    // Without a proposed width nothing wraps, and the result is the width of the single row.
    const double available = proposal.width.value_or(std::numeric_limits<double>::infinity());
    const std::vector<Placement> placements = arrange(QRectF(0, 0, available, 0), subviews);
    double width = 0;
    double height = 0;
    for (const Placement& placement : placements) {
        if (placement.collapsed)
            continue;
        // Measured from the placement's own edge, so the spacing added after a row's last chip
        // does not count.
        width = std::max(width, placement.at.x() + placement.size.width());
        height = std::max(height, placement.at.y() + placement.size.height());
    }
    return { proposal.width ? *proposal.width : width, height };
}

void ChipFlowLayout::placeSubviews(const QRectF& bounds, const LayoutSubviews& subviews) const
{
    const std::vector<Placement> placements = arrange(bounds, subviews);
    for (qsizetype i = 0; i < subviews.size(); ++i) {
        const Placement& placement = placements[size_t(i)];
        subviews[i]->place(placement.at, LayoutSubview::Anchor::TopLeading, { placement.size.width(), placement.size.height() });
    }
}
