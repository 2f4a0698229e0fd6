// Painting of large antialiased shapes a band of pixel rows at a time.
#pragma once

#include <QRect>

#include <functional>

class QPainter;

namespace BandedPainting {

// Runs `shapes` once per band of rows of `extent` (in the painter's coordinates, which must hold
// everything `shapes` paints), clipped to the band; every pixel ends as one pass without bands would
// leave it. The raster engine shares a fill over many rows out among the threads of the global pool
// and waits for them: for a card's few shapes, waking them costs more than the filling, and far more
// while the machine is busy. A band has fewer rows than such a fill needs, so it is filled here and
// now. `shapes` finds the painter as it was handed over, but for the band's clip.
void paint(QPainter& painter, const QRect& extent, const std::function<void(QPainter&)>& shapes);

} // namespace BandedPainting
