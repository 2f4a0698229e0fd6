// The drawing of a page given up once it has cost more than it may.
#include "receipts/opening/PDFPageDrawing.h"

#include "store/process/DrawingDeadline.h"

#include <poppler-qt6.h>

namespace PDFPageDrawing {

std::optional<QImage> drawWithinLimit(const Poppler::Page& page, double resolution)
{
    return drawWithinLimit(page, resolution, DrawingDeadline::startingNow(processorMilliseconds));
}

std::optional<QImage> drawWithinLimit(const Poppler::Page& page, double resolution, const QVariant& payload)
{
    if (DrawingDeadline::passed(payload))
        return std::nullopt;
    QImage image = page.renderToImage(resolution, resolution, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr,
        DrawingDeadline::passed, payload);
    if (DrawingDeadline::passed(payload) || image.isNull())
        return std::nullopt;
    return image;
}

} // namespace PDFPageDrawing
