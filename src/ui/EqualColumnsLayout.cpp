// A grid of equally wide columns, as many as the widest subview allows.
#include "ui/EqualColumnsLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Lays subviews out row by row in columns of one width, as many as the widest ideal width allows.
// Measuring and placing both collect the ideal sizes, derive the column count from the available
// width and then the row heights. Nothing is kept between the two calls, so they agree on the grid
// when they work with the same width.
QList<QSizeF> idealSizesOf(const LayoutSubviews& subviews)
{
    QList<QSizeF> sizes;
    sizes.reserve(subviews.size());
    for (const LayoutSubview* subview : subviews)
        sizes.append(subview->idealSize());
    return sizes;
}

double widestOf(const QList<QSizeF>& sizes)
{
    double widest = 0;
    for (const QSizeF& size : sizes)
        widest = std::max(widest, size.width());
    return widest;
}

} // namespace

int EqualColumnsLayout::columnCount(const QList<QSizeF>& idealSizes, std::optional<double> width) const
{
    const int count = int(idealSizes.size());
    const double widest = widestOf(idealSizes);
    // Without a finite width, or when no subview has any width, all subviews share one row.
    if (!width || !std::isfinite(*width) || widest <= 0)
        return count;
    // n columns need n * widest + (n - 1) * spacing. One more spacing on both sides leads to this
    // quotient: width 320, widest 100 and spacing 10 give 330 / 110 = 3.
    const double fitting = std::floor((*width + spacing) / (widest + spacing));
    // One column remains however narrow the width is, and there are no more columns than subviews,
    // so a short row still fills the width.
    return int(std::clamp(fitting, 1.0, double(std::max(count, 1))));
}

QList<double> EqualColumnsLayout::rowHeights(const QList<QSizeF>& idealSizes, int columns)
{
    QList<double> heights;
    // With a step of zero the loop below would not end.
    if (columns <= 0)
        return heights;
    for (qsizetype start = 0; start < idealSizes.size(); start += columns) {
        double height = 0;
        for (qsizetype i = start; i < std::min(start + columns, idealSizes.size()); ++i)
            height = std::max(height, idealSizes.at(i).height());
        heights.append(height);
    }
    return heights;
}

QSizeF EqualColumnsLayout::sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const
{
    if (subviews.isEmpty())
        return { 0, 0 };
    const QList<QSizeF> sizes = idealSizesOf(subviews);
    const int columns = columnCount(sizes, proposal.width);
    const QList<double> heights = rowHeights(sizes, columns);
    double height = double(heights.size() - 1) * spacing;
    for (double rowHeight : heights)
        height += rowHeight;
    const double width = proposal.width ? *proposal.width : widestOf(sizes) * columns + spacing * (columns - 1);
    return { width, height };
}

void EqualColumnsLayout::placeSubviews(const QRectF& bounds, const LayoutSubviews& subviews) const
{
    if (subviews.isEmpty())
        return;
    const QList<QSizeF> sizes = idealSizesOf(subviews);
    const int columns = columnCount(sizes, bounds.width());
    const QList<double> heights = rowHeights(sizes, columns);
    const double columnWidth = (bounds.width() - (columns - 1) * spacing) / columns;
    double y = bounds.top();
    for (qsizetype row = 0; row < heights.size(); ++row) {
        for (int column = 0; column < columns; ++column) {
            const qsizetype index = row * columns + column;
            if (index >= subviews.size())
                break;
            const QSizeF ideal = sizes.at(index);
            const QPointF centre(
                bounds.left() + column * (columnWidth + spacing) + columnWidth / 2, y + heights.at(row) / 2);
            // A subview keeps its ideal width, centred in a wider column, and is narrowed only
            // where the column is smaller.
            subviews.at(index)->place(
                centre, LayoutSubview::Anchor::Center, { std::min(columnWidth, ideal.width()), ideal.height() });
        }
        y += heights.at(row) + spacing;
    }
}
