// A rectangle in normalised page coordinates whose union, unlike QRectF's, keeps boxes of zero size.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <optional>

namespace Murello {

struct Rect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return width < 0 ? x + width : x; }
    double maxX() const { return width < 0 ? x : x + width; }
    double minY() const { return height < 0 ? y + height : y; }
    double maxY() const { return height < 0 ? y : y + height; }
    double midX() const { return (minX() + maxX()) / 2; }
    double midY() const { return (minY() + maxY()) / 2; }
    // Width and height made non-negative, the origin moved to the smaller corner.
    Rect standardized() const;
    // The smallest rectangle holding both; a zero-size rectangle still counts with its point.
    Rect united(const Rect &other) const;
    // Grown by dx and dy on every side (negative values shrink it).
    Rect outset(double dx, double dy) const;
    // True when both share an area or, for boxes of zero width or height, at least a point.
    bool intersects(const Rect &other) const;
    // The box where it stands once its page is turned by quarter turns clockwise.
    Rect turnedClockwise(int quarters) const;

    static Rect fromCorners(double x1, double y1, double x2, double y2);
    friend bool operator==(const Rect &, const Rect &) = default;
};

// The union of a list of rectangles, or nothing for an empty list.
template <typename Range> std::optional<Rect> unionOf(const Range &rects)
{
    std::optional<Rect> result;
    for (const Rect &rect : rects)
        result = result ? result->united(rect) : rect.standardized();
    return result;
}

size_t qHash(const Rect &rect, size_t seed = 0);

} // namespace Murello
