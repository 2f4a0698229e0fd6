// A row of chips with one input field after them, wrapping when they do not fit on one line.
#include "ui/ChipsWithFieldLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Lays out chips and a trailing field either on one line or wrapped, and returns frames relative
// to the container's corner. sizeThatFits and placeSubviews both go through it, so the reported
// height and the placed frames follow the same choice when the widths agree. The frames come in
// subview order with the field last, as placeSubviews pairs them by index.
ChipsWithFieldLayout::Arrangement ChipsWithFieldLayout::arrangement(const LayoutSubviews& subviews, double width) const
{
    Arrangement result;
    if (subviews.isEmpty())
        return result;
    const bool finite = std::isfinite(width);
    const LayoutSubviews chips = subviews.first(subviews.size() - 1);
    const LayoutSubview* field = subviews.last();

    QList<QSizeF> chipSizes;
    for (const LayoutSubview* chip : chips)
        chipSizes.append(chip->idealSize());
    const QSizeF fieldIdeal = field->idealSize();
    // The wrapped form gives the field a line of its own, so it is measured against the full width
    // there, while the single line uses its ideal size.
    const QSizeF fieldFull = field->sizeThatFits(finite ? ProposedSize::widthOnly(width) : ProposedSize::unspecified());

    double needed = fieldIdeal.width();
    if (!chips.isEmpty()) {
        double chipsWidth = 0;
        for (const QSizeF& size : std::as_const(chipSizes))
            chipsWidth += size.width();
        // Chips of 40 and 50 with spacing 6, a field gap of 10 and a field of 80 need 90 + 6 + 10
        // + 80 = 186.
        needed = chipsWidth + double(chips.size() - 1) * spacing + fieldGap + fieldIdeal.width();
    }

    // An infinite width always passes, so the wrapping code below works with a limited width.
    if (width >= needed) {
        double lineHeight = fieldIdeal.height();
        for (const QSizeF& size : std::as_const(chipSizes))
            lineHeight = std::max(lineHeight, size.height());
        double x = 0;
        for (const QSizeF& size : std::as_const(chipSizes)) {
            result.frames.append(QRectF(x, (lineHeight - size.height()) / 2, size.width(), size.height()));
            x += size.width() + spacing;
        }
        // The loop leaves one spacing too many after the last chip, so it is taken off before the
        // gap: 102 - 6 + 10 + 80 is again 186.
        const double contentWidth = chips.isEmpty() ? fieldIdeal.width() : x - spacing + fieldGap + fieldIdeal.width();
        const double resultWidth = finite ? width : contentWidth;
        // The field is pushed to the trailing edge and spare width opens before it: at width 200
        // it starts at 120, while the chips end at 96.
        result.frames.append(QRectF(resultWidth - fieldIdeal.width(), (lineHeight - fieldIdeal.height()) / 2,
            fieldIdeal.width(), fieldIdeal.height()));
        result.size = QSizeF(resultWidth, lineHeight);
        return result;
    }

    double x = 0;
    double y = 0;
    double rowHeight = 0;
    double widest = 0;
    for (const QSizeF& size : std::as_const(chipSizes)) {
        // The test on x keeps a chip wider than the line at the start of its row.
        if (x > 0 && x + size.width() > width) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        result.frames.append(QRectF(x, y, size.width(), size.height()));
        widest = std::max(widest, x + size.width());
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    // Without chips there is no row to clear, so the field starts at the top.
    const double fieldY = chips.isEmpty() ? 0 : y + rowHeight + fieldRowSpacing;
    result.frames.append(QRectF(0, fieldY, fieldFull.width(), fieldFull.height()));
    // The content width can differ from the given width; sizeThatFits reports the proposed width
    // whenever there is one.
    result.size = QSizeF(std::max(widest, fieldFull.width()), fieldY + fieldFull.height());
    return result;
}

QSizeF ChipsWithFieldLayout::sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const
{
    const Arrangement arranged
        = arrangement(subviews, proposal.width.value_or(std::numeric_limits<double>::infinity()));
    return { proposal.width.value_or(arranged.size.width()), arranged.size.height() };
}

void ChipsWithFieldLayout::placeSubviews(const QRectF& bounds, const LayoutSubviews& subviews) const
{
    const Arrangement arranged = arrangement(subviews, bounds.width());
    for (qsizetype i = 0; i < subviews.size() && i < arranged.frames.size(); ++i) {
        const QRectF& frame = arranged.frames.at(i);
        subviews.at(i)->place(
            bounds.topLeft() + frame.topLeft(), LayoutSubview::Anchor::TopLeading, { frame.width(), frame.height() });
    }
}
