// Two subviews at the two ends of one line when they fit, stacked when they do not.
#include "ui/HeaderStatsLayout.h"

#include <algorithm>
#include <cmath>

// Measures and places two subviews, side by side when the spacing plus both ideal widths fit,
// otherwise stacked. Both methods make the same test, one on the proposed width and one on the
// width of the bounds, so they choose the same arrangement when these are equal. Subviews after
// the second are neither measured nor placed.
QSizeF HeaderStatsLayout::sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const
{
    if (subviews.isEmpty())
        return { 0, 0 };
    const QSizeF first = subviews.at(0)->idealSize();
    if (subviews.size() == 1)
        return { proposal.width.value_or(first.width()), first.height() };
    const QSizeF second = subviews.at(1)->idealSize();
    const double sideBySide = spacing + first.width() + second.width();
    if (!proposal.width || !std::isfinite(*proposal.width))
        return { sideBySide, std::max(first.height(), second.height()) };
    const double width = *proposal.width;
    // Spacing 16 with ideal widths 120 and 80 needs 216: at 216 the two share a line, at 215 they
    // stack.
    if (width >= sideBySide)
        return { width, std::max(first.height(), second.height()) };
    // Stacked subviews are measured again at the full width, since their height there may differ
    // from the ideal one.
    const ProposedSize full = ProposedSize::widthOnly(width);
    return { width,
        subviews.at(0)->sizeThatFits(full).height() + rowSpacing + subviews.at(1)->sizeThatFits(full).height() };
}

void HeaderStatsLayout::placeSubviews(const QRectF& bounds, const LayoutSubviews& subviews) const
{
    if (subviews.isEmpty())
        return;
    const ProposedSize full = ProposedSize::widthOnly(bounds.width());
    if (subviews.size() == 1) {
        subviews.at(0)->place({ bounds.left(), bounds.center().y() }, LayoutSubview::Anchor::Leading, full);
        return;
    }
    const QSizeF first = subviews.at(0)->idealSize();
    const QSizeF second = subviews.at(1)->idealSize();
    if (bounds.width() >= spacing + first.width() + second.width()) {
        subviews.at(0)->place(
            { bounds.left(), bounds.center().y() }, LayoutSubview::Anchor::Leading, { first.width(), first.height() });
        subviews.at(1)->place({ bounds.right(), bounds.center().y() }, LayoutSubview::Anchor::Trailing,
            { second.width(), second.height() });
        return;
    }
    // Measured with the same proposal as in sizeThatFits, so the second subview starts where the
    // reported height left room for it.
    const double firstHeight = subviews.at(0)->sizeThatFits(full).height();
    subviews.at(0)->place(bounds.topLeft(), LayoutSubview::Anchor::TopLeading, full);
    subviews.at(1)->place(
        { bounds.left(), bounds.top() + firstHeight + rowSpacing }, LayoutSubview::Anchor::TopLeading, full);
}
