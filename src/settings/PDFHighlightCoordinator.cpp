// The highlight state of one PDF view.
#include "settings/PDFHighlightCoordinator.h"

#include <algorithm>
#include <cmath>

// Turns the areas of one highlight into marks in page space and remembers them with the
// highlight's id. A call to apply compares ids first, then drops the old marks, asks the lookup
// for each page's geometry and maps two opposite corners of each area through pagePoint. That
// method and unitPoint are inverses, so a change to one rotation case has to be made in both.
int PDFHighlightCoordinator::normalizedRotation(int degrees)
{
    // The remainder keeps the sign of the input: -90 stays -90 and becomes 270 below, while 450
    // gives 90.
    int rotation = degrees % 360;
    if (rotation < 0)
        rotation += 360;
    return rotation;
}

QPointF PDFHighlightCoordinator::pagePoint(QPointF unit, const QRectF& cropBox, int rotation)
{
    double fx = unit.x();
    // Unit y runs down and page y runs up, hence the flip. At 90 degrees the axes swap instead:
    // unit (0.25, 0) gives the fractions (0, 0.25).
    double fy = 1 - unit.y();
    switch (normalizedRotation(rotation)) {
    case 90:
        fx = unit.y();
        fy = unit.x();
        break;
    case 180:
        fx = 1 - unit.x();
        fy = unit.y();
        break;
    case 270:
        fx = 1 - unit.y();
        fy = 1 - unit.x();
        break;
    default:
        break;
    }
    return { cropBox.x() + cropBox.width() * fx, cropBox.y() + cropBox.height() * fy };
}

QPointF PDFHighlightCoordinator::unitPoint(QPointF point, const QRectF& cropBox, int rotation)
{
    // A crop box without extent yields 0 here rather than a division by zero.
    const double fx = cropBox.width() > 0 ? (point.x() - cropBox.x()) / cropBox.width() : 0;
    const double fy = cropBox.height() > 0 ? (point.y() - cropBox.y()) / cropBox.height() : 0;
    switch (normalizedRotation(rotation)) {
    case 90:
        return { fy, fx };
    case 180:
        return { 1 - fx, fy };
    case 270:
        return { 1 - fy, 1 - fx };
    default:
        return { fx, 1 - fy };
    }
}

std::optional<PDFHighlightCoordinator::ScrollTarget> PDFHighlightCoordinator::apply(
    const std::optional<PDFHighlight>& highlight, const PageLookup& pages)
{
    const std::optional<QUuid> newID = highlight ? std::optional(highlight->id) : std::nullopt;
    if (newID == m_shownID)
        return std::nullopt;
    m_shownID = newID;
    m_annotations.clear();
    if (!highlight || !pages)
        return std::nullopt;

    std::optional<ScrollTarget> first;
    for (const PDFHighlight::Area& area : highlight->areas) {
        const std::optional<PageGeometry> geometry = pages(area.page);
        if (!geometry)
            continue;
        const QPointF a = pagePoint(area.rect.topLeft(), geometry->cropBox, geometry->rotation);
        const QPointF b = pagePoint(area.rect.bottomRight(), geometry->cropBox, geometry->rotation);
        // Mapping can reverse the corners' order: unrotated, unit y 0.2 and 0.4 become 0.8 and 0.6
        // of the height. Minimum and absolute difference keep width and height from going
        // negative.
        const QRectF spanned(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()),
            std::abs(a.y() - b.y()));
        const QRectF mark = spanned.adjusted(-markInsetX, -markInsetY, markInsetX, markInsetY);
        m_annotations.append(Annotation { area.page, mark });
        if (!first)
            first = ScrollTarget { area.page, mark.adjusted(-scrollInsetX, -scrollInsetY, scrollInsetX, scrollInsetY) };
    }
    return first;
}
