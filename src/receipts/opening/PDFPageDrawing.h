// One page of an outside PDF drawn by poppler within a limit on the drawing: a page of a few million
// drawing operators opens quickly but would hold its caller for minutes while it is drawn.
#pragma once

#include <QImage>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace Poppler {
class Page;
}

namespace PDFPageDrawing {

// How long drawing one page may take; with opening the file, a hostile one is given up within a
// second.
inline constexpr qint64 processorMilliseconds = 750;

// The page drawn at the resolution (dots per inch); none when the drawing took more processor time
// of the calling thread than it may, or stalled, or poppler drew nothing.
std::optional<QImage> drawWithinLimit(const Poppler::Page& page, double resolution);
// The same within a deadline begun before (a DrawingDeadline): the lookup of the page in the tree is
// counted in its drawing.
std::optional<QImage> drawWithinLimit(const Poppler::Page& page, double resolution, const QVariant& deadline);

} // namespace PDFPageDrawing
