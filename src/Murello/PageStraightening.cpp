// Straightening the page: paper lying askew on its background turned upright, paper photographed at a slant
// warped to a rectangle, print lying a little askew levelled, and print lying sideways or on its head told by the
// shapes of its letters; and the way back from the straightened page to the source.
#include "Murello/PagePreparationSteps.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Murello::PageSteps {

namespace {

// Skews below this are left alone: turning costs a little sharpness and buys nothing.
constexpr double smallestSkew = 0.3;
// Leptonica's confidence of a skew angle below which the angle is not trusted.
constexpr double skewConfidence = 3.0;
// A long receipt of columns and short lines gives a clear angle less confidence: a turn of a degree or more,
// as paper laid by hand lies, is still taken from this confidence on. Print lying level gives angles of a few
// tenths of a degree at such a confidence, not turns of a degree.
constexpr double clearSkew = 1.0;
constexpr double clearSkewConfidence = 2.0;
// Leptonica looks for a skew up to this many degrees either way; print that fits no such angle is looked for
// up to the wider reach.
constexpr double usualSkewSearch = 7.0;
constexpr double widestSkewSearch = 30.0;
// Leptonica weighs a page's letters that rise above their line against those that reach below it. On the
// receipts measured, print standing upright gave no less than -4.3, and print upside down no more than -7.9
// where it told at all: print is taken as upside down from this on.
constexpr float upsideDownConfidence = -7.0f;
// Print lying sideways tells its two quarter turns apart by this much at least, where it tells at all, and by
// more than twice what it tells as it lies.
constexpr float sidewaysTell = 14.0f;

// The askew paper's bounding box cut from the source and turned so that the paper stands upright, then cut
// again just inside its edges, which are now straight; the page learns the way back. Null when that fails.
Pix uprightPaper(PIX *source, const FoundPaper &found, PreparedPage &page)
{
    const int width = int(pixGetWidth(source));
    const int height = int(pixGetHeight(source));
    // A pixel of the reduction spans several of the image: the box is taken a little wider.
    const int margin = int(std::ceil(2 / found.scale));
    const QRect outline = found.outline.adjusted(-margin, -margin, margin, margin).intersected(QRect(0, 0, width, height));
    const Pix cut = clipped(source, outline);
    if (!cut)
        return nullptr;
    // The corners brought in are background, not paper.
    Pix upright(pixRotate(cut.get(), float(found.tiltDegrees * M_PI / 180.0), L_ROTATE_AREA_MAP, L_BRING_IN_BLACK, 0, 0));
    if (!upright)
        return nullptr;
    // The wedges of background beside the turned paper are at most as wide as the turn moves its long side.
    const double slant = std::abs(std::sin(found.tiltDegrees * M_PI / 180.0));
    const int reach = int(std::ceil(slant * std::max(outline.width(), outline.height()))) + 2 * margin;
    const QRect box(0, 0, outline.width(), outline.height());
    const QRect edges = refinedEdges(upright.get(), box, reach, found.paperGrey, found.edgeContrast);
    const int inset = cropInset(width, height);
    const QRect inside = edges.adjusted(inset, inset, -inset, -inset).intersected(box);
    // Well askew, a till roll is narrower than half of its bounding box: it is measured against the rectangle
    // that, turned, has that box.
    const QSizeF expected
        = turnedRectangleSize(QSizeF(outline.size()), found.tiltDegrees).value_or(QSizeF(outline.size()));
    if (edges == box || inside.width() < expected.width() / 2 || inside.height() < expected.height() / 2)
        return nullptr;
    Pix kept = clipped(upright.get(), inside);
    if (!kept)
        return nullptr;
    page.paper = outline;
    page.paperTurnDegrees = found.tiltDegrees;
    page.uprightOffset = inside.topLeft();
    return kept;
}

// Paper photographed at a slant warped from its corners to an upright rectangle as long and wide as its longer
// sides, then cut just inside its edges; the page learns the way back. Null when that fails.
Pix warpedPaper(PIX *source, const FoundPaper &found, PreparedPage &page)
{
    const int width = int(pixGetWidth(source));
    const int height = int(pixGetHeight(source));
    const std::array<QPointF, 4> &corners = *found.slantCorners;
    const auto longer = [&corners](int a, int b, int c, int d) {
        const double one = QLineF(corners[a], corners[b]).length();
        return int(std::lround(std::max(one, QLineF(corners[c], corners[d]).length())));
    };
    const int uprightWidth = longer(0, 1, 3, 2);
    const int uprightHeight = longer(0, 3, 1, 2);
    const QPolygonF slanted { corners[0], corners[1], corners[2], corners[3] };
    const QRect outline = slanted.boundingRect().toAlignedRect().intersected(QRect(0, 0, width, height));
    const Pix cut = clipped(source, outline);
    if (!cut || uprightWidth < 2 || uprightHeight < 2)
        return nullptr;
    // The warp keeps the size of the image it works on, which must hold the rectangle.
    const int wider = std::max(0, uprightWidth - outline.width());
    const int taller = std::max(0, uprightHeight - outline.height());
    const Pix canvas(wider || taller ? pixAddBorderGeneral(cut.get(), 0, wider, 0, taller, 0) : pixClone(cut.get()));
    if (!canvas)
        return nullptr;
    const QPolygonF rectangle { QPointF(0, 0), QPointF(uprightWidth - 1, 0),
        QPointF(uprightWidth - 1, uprightHeight - 1), QPointF(0, uprightHeight - 1) };
    const QPolygonF onPaper = slanted.translated(-QPointF(outline.topLeft()));
    QTransform back;
    if (!QTransform::quadToQuad(rectangle, onPaper, back))
        return nullptr;
    PTA *from = ptaCreate(4);
    PTA *to = ptaCreate(4);
    for (int i = 0; i < 4; ++i) {
        ptaAddPt(from, float(onPaper[i].x()), float(onPaper[i].y()));
        ptaAddPt(to, float(rectangle[i].x()), float(rectangle[i].y()));
    }
    Pix warped(from && to ? pixProjectivePta(canvas.get(), to, from, L_BRING_IN_BLACK) : nullptr);
    ptaDestroy(&from);
    ptaDestroy(&to);
    if (!warped)
        return nullptr;
    // The fitted sides may miss the edge by a pixel: the cut keeps one more inside.
    const int inset = cropInset(width, height) + 1;
    const QRect inside = QRect(0, 0, uprightWidth, uprightHeight).adjusted(inset, inset, -inset, -inset);
    if (inside.width() < uprightWidth / 2 || inside.height() < uprightHeight / 2)
        return nullptr;
    Pix kept = clipped(warped.get(), inside);
    if (!kept)
        return nullptr;
    page.paper = outline;
    page.paperTurnDegrees = 0;
    page.uprightOffset = inside.topLeft();
    page.perspectiveCorrected = true;
    page.warpedToPaper = back;
    return kept;
}

} // namespace

// The size of the rectangle that, turned by the angle, has a bounding box of this size; none when no such
// rectangle fits.
std::optional<QSizeF> turnedRectangleSize(QSizeF box, double degrees)
{
    const double c = std::abs(std::cos(degrees * M_PI / 180));
    const double s = std::abs(std::sin(degrees * M_PI / 180));
    const double spread = c * c - s * s;
    if (spread <= 0.1)
        return std::nullopt;
    const QSizeF size((box.width() * c - box.height() * s) / spread, (box.height() * c - box.width() * s) / spread);
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

Pix straightenedPaper(PIX *source, const FoundPaper &found, PreparedPage &page)
{
    Pix paper;
    if (found.slantCorners)
        paper = warpedPaper(source, found, page);
    if (!paper && std::abs(found.tiltDegrees) >= smallestPaperTilt)
        paper = uprightPaper(source, found, page);
    if (!paper && page.paper != QRect(QPoint(0, 0), page.sourceSize)) {
        paper = clipped(source, page.paper);
    } else if (!paper) {
        paper.reset(pixClone(source));
    }
    return paper;
}

LevelledPaper levelledPaper(PIX *binary, const EvenedPaper &evened, PreparedPage &page)
{
    LevelledPaper levelled;
    if (!binary)
        return levelled;
    // Print turned further than the usual search reaches is turned in a larger image, so that none of it is cut
    // off at the corners; the way back learns where the image was put in it.
    const auto turned = [](PIX *pix, float angle, bool inLarger) {
        const int width = inLarger ? int(pixGetWidth(pix)) : 0;
        const int height = inLarger ? int(pixGetHeight(pix)) : 0;
        return Pix(pixRotate(pix, float(angle * M_PI / 180.0), L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, width, height));
    };
    bool widened = false;
    float angle = 0;
    float confidence = 0;
    const bool searched = pixFindSkew(binary, &angle, &confidence) == 0;
    bool askew = searched
        && ((confidence >= skewConfidence && std::abs(angle) >= smallestSkew)
            || (confidence >= clearSkewConfidence && std::abs(angle) >= clearSkew));
    // Paper that does not stand out from its background (a receipt on a white lid) is not stood upright
    // by its edges: when its print is found neither level nor a little askew for sure, or at the end of
    // the usual search, it is looked for further askew.
    const bool unsure = !searched || confidence < skewConfidence;
    const bool atEnd = searched && std::abs(angle) >= usualSkewSearch - 0.5;
    if (((!askew && unsure) || atEnd) && page.paperTurnDegrees == 0 && !page.perspectiveCorrected) {
        float wide = 0;
        float wideConfidence = 0;
        const bool found = pixFindSkewSweepAndSearch(
                               binary, &wide, &wideConfidence, 4, 2, float(widestSkewSearch), 1.0f, 0.01f)
            == 0;
        if (found && wideConfidence >= clearSkewConfidence && std::abs(wide) > usualSkewSearch) {
            angle = wide;
            askew = true;
            widened = true;
        }
    }
    if (askew) {
        levelled.image = turned(evened.stretched.get(), angle, widened);
        if (levelled.image) {
            page.skewDegrees = angle;
            if (widened) {
                const int grownWidth = int(pixGetWidth(levelled.image.get())) - int(pixGetWidth(evened.stretched.get()));
                const int grownHeight = int(pixGetHeight(levelled.image.get())) - int(pixGetHeight(evened.stretched.get()));
                page.uprightOffset -= QPoint(grownWidth / 2, grownHeight / 2);
            }
            if (evened.plain)
                levelled.plain = turned(evened.plain.get(), angle, widened);
        }
    }
    return levelled;
}

} // namespace Murello::PageSteps

namespace Murello {

using namespace PageSteps;

Rect PreparedPage::sourceBox(double left, double top, double right, double bottom) const
{
    const double width = std::max(sourceSize.width(), 1);
    const double height = std::max(sourceSize.height(), 1);
    // A turn about the centre of an image of the size, undone.
    const auto turnedBack = [](QPointF point, QSizeF size, double degrees) {
        if (degrees == 0)
            return point;
        const double centerX = size.width() / 2.0;
        const double centerY = size.height() / 2.0;
        const double angle = -degrees * M_PI / 180.0;
        const double dx = point.x() - centerX;
        const double dy = point.y() - centerY;
        return QPointF(centerX + dx * std::cos(angle) - dy * std::sin(angle), centerY + dx * std::sin(angle) + dy * std::cos(angle));
    };
    // Quarter turns clockwise undone, exactly.
    const auto unturned = [this](double x, double y) {
        const double w = unturnedSize.width();
        const double h = unturnedSize.height();
        switch (quarterTurns) {
        case 1:
            return QPointF(y, h - x);
        case 2:
            return QPointF(w - x, h - y);
        case 3:
            return QPointF(w - y, x);
        default:
            return QPointF(x, y);
        }
    };
    const QSizeF levelled(quarterTurns ? unturnedSize : image.size());
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const auto &[x, y] : { std::pair { left, top }, { right, top }, { left, bottom }, { right, bottom } }) {
        // The prepared image was turned about its centre, after it was cut from the paper stood upright, which
        // was turned about the centre of the part of the source it was cut from, or warped from it.
        const QPointF upright = turnedBack(unturned(x, y), levelled, skewDegrees) + QPointF(uprightOffset);
        const QPointF source = perspectiveCorrected ? warpedToPaper.map(upright)
                                                    : turnedBack(upright, QSizeF(paper.size()), paperTurnDegrees);
        minX = std::min(minX, source.x());
        maxX = std::max(maxX, source.x());
        minY = std::min(minY, source.y());
        maxY = std::max(maxY, source.y());
    }
    const auto clampX = [width](double x) { return std::clamp(x / width, 0.0, 1.0); };
    const auto clampY = [height](double y) { return std::clamp(y / height, 0.0, 1.0); };
    return Rect::fromCorners(
        clampX(minX + paper.x()), clampY(minY + paper.y()), clampX(maxX + paper.x()), clampY(maxY + paper.y()));
}

PreparedPage PreparedPage::turnedClockwise(int quarters) const
{
    quarters = ((quarters % 4) + 4) % 4;
    if (quarters == 0 || image.isNull())
        return *this;
    PreparedPage turned = *this;
    if (quarterTurns == 0)
        turned.unturnedSize = image.size();
    turned.quarterTurns = (quarterTurns + quarters) % 4;
    // Quarter turns move pixels without blending them.
    const QTransform turn = QTransform().rotate(90.0 * quarters);
    turned.image = image.transformed(turn);
    if (!plainImage.isNull())
        turned.plainImage = plainImage.transformed(turn);
    if (quarters % 2) {
        turned.textHeight = 0;
        if (const Pix pix = toPix(turned.image))
            printBinary(pix.get(), turned.textHeight, nullptr, &turned.printedCharacters);
    }
    return turned;
}

int uprightTurnsByLetters(const QImage &gray)
{
    if (gray.isNull())
        return 0;
    const Pix pix = toPix(gray);
    const Pix binary(pix ? pixThresholdToBinary(pix.get(), 128) : nullptr);
    if (!binary)
        return 0;
    const auto confidence = [](PIX *print) -> std::optional<float> {
        l_float32 found = 0;
        if (!print || pixUpDownDetect(print, &found, 0, 0, 0) != 0)
            return std::nullopt;
        return found;
    };
    const std::optional<float> asItLies = confidence(binary.get());
    if (!asItLies)
        return 0;
    // A receipt lying sideways makes a page wider than tall: its print stands upright one quarter turn one way,
    // and on its head the other.
    if (gray.width() > gray.height()) {
        const Pix clockwise(pixRotate90(binary.get(), 1));
        const Pix anticlockwise(pixRotate90(binary.get(), -1));
        const std::optional<float> turnedRight = confidence(clockwise.get());
        const std::optional<float> turnedLeft = confidence(anticlockwise.get());
        if (turnedRight && turnedLeft) {
            const float tell = *turnedLeft - *turnedRight;
            if (std::abs(tell) >= sidewaysTell && std::abs(tell) > 2 * std::abs(*asItLies))
                return tell > 0 ? 3 : 1;
        }
    }
    return *asItLies <= upsideDownConfidence ? 2 : 0;
}

} // namespace Murello
