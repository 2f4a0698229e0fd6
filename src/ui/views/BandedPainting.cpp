// Painting of large antialiased shapes a band of pixel rows at a time.
#include "ui/views/BandedPainting.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace BandedPainting {

namespace {

// Device rows per band: a fill of up to three spans a row stays under the raster engine's threshold
// for sharing it out (about a hundred spans).
constexpr int bandRows = 16;

} // namespace

void paint(QPainter& painter, const QRect& extent, const std::function<void(QPainter&)>& shapes)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double scale = std::max({ 1.0, std::abs(painter.transform().m22()), std::abs(painter.transform().m12()) });
    const int band = std::max(1, int(bandRows / (ratio * scale)));
    for (int top = extent.top(); top <= extent.bottom(); top += band) {
        painter.save();
        painter.setClipRect(QRect(extent.left(), top, extent.width(), std::min(band, extent.bottom() + 1 - top)), Qt::IntersectClip);
        shapes(painter);
        painter.restore();
    }
}

} // namespace BandedPainting
