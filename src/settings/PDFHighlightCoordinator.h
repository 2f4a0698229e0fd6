// The highlight state of one PDF view: which highlight is drawn and the marks it placed on the
// pages, in page space (points of the crop box, y upwards), and the mapping of displayed unit points
// to page space for the four page rotations.
#pragma once

#include "settings/PDFHighlight.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <optional>

class PDFHighlightCoordinator
{
public:
    struct PageGeometry
    {
        QRectF cropBox;
        // Degrees as the page stores them; normalised before use.
        int rotation = 0;
    };
    // The geometry of a page by index; none for a page the document does not have.
    using PageLookup = std::function<std::optional<PageGeometry>(int page)>;

    struct Annotation
    {
        int page = 0;
        QRectF rect;
        bool operator==(const Annotation&) const = default;
    };
    struct ScrollTarget
    {
        int page = 0;
        QRectF rect;
        bool operator==(const ScrollTarget&) const = default;
    };

    // Marks are grown by 4 pt left and right and 3 pt at top and bottom; the view scrolls to the
    // first mark grown by 40 pt sideways and 60 pt up and down.
    static constexpr double markInsetX = 4;
    static constexpr double markInsetY = 3;
    static constexpr double scrollInsetX = 40;
    static constexpr double scrollInsetY = 60;

    std::optional<QUuid> shownID() const { return m_shownID; }
    const QList<Annotation>& annotations() const { return m_annotations; }

    // Draws the highlight unless it is the one already shown (same id, or none again): the old
    // marks go, areas on missing pages are skipped. Returns where to scroll, none when the shown
    // marks stay, are removed, or none could be drawn. Without a document `pages` is empty.
    std::optional<ScrollTarget> apply(const std::optional<PDFHighlight>& highlight, const PageLookup& pages);

    // 0, 90, 180 or 270.
    static int normalizedRotation(int degrees);
    // A unit point of the displayed page in page space.
    static QPointF pagePoint(QPointF unit, const QRectF& cropBox, int rotation);
    // The inverse: a point of page space as a unit point of the displayed page.
    static QPointF unitPoint(QPointF pagePoint, const QRectF& cropBox, int rotation);

private:
    std::optional<QUuid> m_shownID;
    QList<Annotation> m_annotations;
};
