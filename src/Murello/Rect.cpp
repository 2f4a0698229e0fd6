// Rectangle geometry of the receipt reading.
#include "Murello/Rect.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

namespace Murello {

Rect Rect::standardized() const
{
    return Rect { minX(), minY(), maxX() - minX(), maxY() - minY() };
}

Rect Rect::united(const Rect &other) const
{
    return fromCorners(std::min(minX(), other.minX()), std::min(minY(), other.minY()), std::max(maxX(), other.maxX()),
        std::max(maxY(), other.maxY()));
}

// Standardizes first so the margin pushes outwards on both sides; the size grows by twice the
// margin because the origin moves back by one.
Rect Rect::outset(double dx, double dy) const
{
    const Rect s = standardized();
    return Rect { s.x - dx, s.y - dy, s.width + 2 * dx, s.height + 2 * dy };
}

bool Rect::intersects(const Rect &other) const
{
    const double left = std::max(minX(), other.minX());
    const double right = std::min(maxX(), other.maxX());
    const double top = std::max(minY(), other.minY());
    const double bottom = std::min(maxY(), other.maxY());
    // A box without area counts as meeting whatever it touches, since a strict comparison could
    // never hold for it; two boxes with area that merely share an edge don't intersect.
    const bool degenerate = width == 0 || height == 0 || other.width == 0 || other.height == 0;
    return degenerate ? left <= right && top <= bottom : left < right && top < bottom;
}

Rect Rect::turnedClockwise(int quarters) const
{
    const auto turned = [quarters](double x, double y) {
        // Brings negative turns into 0 to 3, as % keeps the sign: -1 becomes 3.
        switch (((quarters % 4) + 4) % 4) {
        case 1:
            return std::pair { 1 - y, x };
        case 2:
            return std::pair { 1 - x, 1 - y };
        case 3:
            return std::pair { y, 1 - x };
        default:
            return std::pair { x, y };
        }
    };
    const auto [x1, y1] = turned(minX(), minY());
    const auto [x2, y2] = turned(maxX(), maxY());
    // A turn changes which corner is the minimum, so they are sorted again: corners (0.1, 0.2) and
    // (0.3, 0.6) turned once give (0.8, 0.1) and (0.4, 0.3), hence origin (0.4, 0.1), size 0.4 by
    // 0.2.
    return fromCorners(x1, y1, x2, y2);
}

Rect Rect::fromCorners(double x1, double y1, double x2, double y2)
{
    return Rect { std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1) };
}

size_t qHash(const Rect &rect, size_t seed)
{
    const Rect s = rect.standardized();
    return qHashMulti(seed, s.x, s.y, s.width, s.height);
}

} // namespace Murello
