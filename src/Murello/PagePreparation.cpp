// Leptonica does the image work: reduction, smoothing, connected components, skew search, rotation and
// background normalisation; the page stays grey, since thresholding breaks the thin dotted strokes of
// thermal print, which the recogniser reads better in grey.
#include "Murello/PagePreparation.h"

#include <leptonica/allheaders.h>

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace Murello {

namespace {

struct PixDeleter
{
    void operator()(PIX *pix) const { pixDestroy(&pix); }
};
using Pix = std::unique_ptr<PIX, PixDeleter>;

struct BoxaDeleter
{
    void operator()(BOXA *boxes) const { boxaDestroy(&boxes); }
};

// The paper is looked for on a reduction of about this many pixels along the longer side.
constexpr int paperSearchSide = 400;
// How much darker than the paper's white the background must be.
constexpr int paperContrast = 30;
// Skews below this are left alone: turning costs a little sharpness and buys nothing.
constexpr double smallestSkew = 0.3;
// Leptonica's confidence of a skew angle below which the angle is not trusted.
constexpr double skewConfidence = 3.0;
// Paper lying this much askew on the background is stood upright before it is cropped: its bounding box would
// take in wedges of background, and a crop inside its edges would cut off the print at its corners.
constexpr double smallestPaperTilt = 0.5;
// The sides of the paper agree on its tilt when their slopes differ by less than this (about half a degree).
constexpr double paperSidesAgree = 0.01;
// After evening out the light, grey at or above this becomes white (paper, print showing through from the
// back, pale logos) and at or below the lower bound black; between the two the grey is stretched.
constexpr int blackAt = 40;
constexpr int whiteAt = 200;

Pix toPix(const QImage &gray)
{
    Pix pix(pixCreate(gray.width(), gray.height(), 8));
    if (!pix)
        return pix;
    l_uint32 *data = pixGetData(pix.get());
    const int wordsPerLine = pixGetWpl(pix.get());
    const int wholeWords = gray.width() / 4;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *source = gray.constScanLine(y);
        l_uint32 *line = data + qsizetype(y) * wordsPerLine;
        // Leptonica keeps the first of a word's four pixels in its highest byte; a page of millions of
        // pixels is moved a word at a time.
        for (int w = 0; w < wholeWords; ++w) {
            const uchar *four = source + 4 * w;
            line[w] = l_uint32(four[0]) << 24 | l_uint32(four[1]) << 16 | l_uint32(four[2]) << 8 | l_uint32(four[3]);
        }
        for (int x = 4 * wholeWords; x < gray.width(); ++x)
            SET_DATA_BYTE(line, x, source[x]);
    }
    pixSetResolution(pix.get(), 300, 300);
    return pix;
}

QImage toImage(PIX *pix)
{
    const int width = int(pixGetWidth(pix));
    const int height = int(pixGetHeight(pix));
    QImage image(width, height, QImage::Format_Grayscale8);
    if (image.isNull())
        return image;
    const l_uint32 *data = pixGetData(pix);
    const int wordsPerLine = pixGetWpl(pix);
    const int wholeWords = width / 4;
    for (int y = 0; y < height; ++y) {
        uchar *target = image.scanLine(y);
        const l_uint32 *line = data + qsizetype(y) * wordsPerLine;
        for (int w = 0; w < wholeWords; ++w) {
            uchar *four = target + 4 * w;
            four[0] = uchar(line[w] >> 24);
            four[1] = uchar(line[w] >> 16);
            four[2] = uchar(line[w] >> 8);
            four[3] = uchar(line[w]);
        }
        for (int x = 4 * wholeWords; x < width; ++x)
            target[x] = uchar(GET_DATA_BYTE(line, x));
    }
    return image;
}

// The part of the image inside the rectangle, in pixels of the image; null when nothing of it lies inside.
Pix clipped(PIX *pix, const QRect &rect)
{
    BOX *region = boxCreate(rect.x(), rect.y(), rect.width(), rect.height());
    Pix part(pixClipRectangle(pix, region, nullptr));
    boxDestroy(&region);
    return part;
}

// The background's shadowed border would be read as bars and dashes before every line; a crop keeps this
// many pixels inside the paper's edges in an image of the size.
int cropInset(int width, int height)
{
    return std::max(3, int(std::ceil(0.001 * std::max(width, height))));
}

// A box of the reduced search image in pixels of the image it was reduced from by the scale.
QRect unreduced(const QRect &box, double scale)
{
    return QRect(int(std::floor(box.x() / scale)), int(std::floor(box.y() / scale)), int(std::ceil(box.width() / scale)),
        int(std::ceil(box.height() / scale)));
}

// The middle grey of every fourth pixel of a column (or row) between from and to.
int middleGrey(PIX *gray, bool column, int at, int from, int to)
{
    std::vector<int> values;
    const l_uint32 *data = pixGetData(gray);
    const int wordsPerLine = pixGetWpl(gray);
    for (int i = from; i < to; i += 4) {
        const int x = column ? at : i;
        const int y = column ? i : at;
        values.push_back(int(GET_DATA_BYTE(data + qsizetype(y) * wordsPerLine, x)));
    }
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The paper's edges near those of the coarse box, reach pixels in either direction: on each side, the first
// column or row from the outside inwards whose middle grey, and that of the two after it, is paper.
QRect refinedEdges(PIX *gray, const QRect &coarse, int reach, int paperGrey)
{
    const int width = int(pixGetWidth(gray));
    const int height = int(pixGetHeight(gray));
    // The middle of each line is taken over the paper's inner part, away from its corners.
    const auto inner = [](int start, int length) { return std::pair { start + length / 10, start + length - length / 10 }; };
    const auto [rowFrom, rowTo] = inner(coarse.top(), coarse.height());
    const auto edge = [&](bool column, int coarseEdge, int inward, int limit, int from, int to) {
        const int start = std::clamp(coarseEdge - inward * reach, 0, limit - 1);
        const int stop = std::clamp(coarseEdge + inward * reach, 0, limit - 1);
        int run = 0;
        for (int at = start; at != stop + inward; at += inward) {
            run = middleGrey(gray, column, at, from, to) >= paperGrey ? run + 1 : 0;
            if (run == 3)
                return at - 2 * inward;
        }
        return coarseEdge;
    };
    const int left = edge(true, coarse.left(), 1, width, rowFrom, rowTo);
    const int right = edge(true, coarse.right(), -1, width, rowFrom, rowTo);
    if (right <= left)
        return coarse;
    const auto [columnFrom, columnTo] = inner(left, right - left + 1);
    const int top = edge(false, coarse.top(), 1, height, columnFrom, columnTo);
    const int bottom = edge(false, coarse.bottom(), -1, height, columnFrom, columnTo);
    if (bottom <= top)
        return coarse;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The slope (columns per row) of a side of the paper in the mask, fitted through the first (or last) paper
// pixel of each row of its middle part; none when the side is too ragged to be a cut edge.
std::optional<double> sideSlope(PIX *mask, int x0, int y0, int w, int h, bool left)
{
    const l_uint32 *data = pixGetData(mask);
    const int wordsPerLine = pixGetWpl(mask);
    std::vector<std::pair<double, double>> points;
    for (int y = y0 + h / 10; y < y0 + h - h / 10; ++y) {
        const l_uint32 *line = data + qsizetype(y) * wordsPerLine;
        for (int i = 0; i < w; ++i) {
            const int x = left ? x0 + i : x0 + w - 1 - i;
            if (GET_DATA_BIT(line, x)) {
                points.emplace_back(y, x);
                break;
            }
        }
    }
    const std::size_t found = points.size();
    if (found < 20)
        return std::nullopt;
    // A least-squares line, fitted again without the rows that stray from it (a notch, a fold, a shadow).
    double slope = 0;
    for (int round = 0; round < 2; ++round) {
        double sy = 0, sx = 0, syy = 0, syx = 0;
        for (const auto &[y, x] : points) {
            sy += y;
            sx += x;
            syy += y * y;
            syx += y * x;
        }
        const double n = double(points.size());
        const double spread = n * syy - sy * sy;
        if (spread <= 0)
            return std::nullopt;
        slope = (n * syx - sy * sx) / spread;
        const double offset = (sx - slope * sy) / n;
        if (round == 0)
            std::erase_if(points, [&](const auto &p) { return std::abs(p.second - (offset + slope * p.first)) > 1.5; });
    }
    if (points.size() < found * 6 / 10)
        return std::nullopt;
    return slope;
}

struct FoundPaper
{
    // Just inside the paper's edges, in source pixels; the whole image when no paper stood out.
    QRect inside;
    // The bounding box of paper lying askew as the reduced search found it, in source pixels.
    QRect outline;
    // The turn that stands the paper upright, in degrees clockwise; 0 unless both long sides agree on it.
    double tiltDegrees = 0;
    int paperGrey = 0;
    double scale = 1;
};

FoundPaper findPaperIn(PIX *gray)
{
    const int width = int(pixGetWidth(gray));
    const int height = int(pixGetHeight(gray));
    const QRect whole(0, 0, width, height);
    FoundPaper found { whole, whole };
    const double scale = std::min(1.0, double(paperSearchSide) / std::max(width, height));
    found.scale = scale;
    Pix reduced(scale < 1 ? pixScaleAreaMap(gray, float(scale), float(scale)) : pixClone(gray));
    if (!reduced)
        return found;
    Pix smooth(pixBlockconvGray(reduced.get(), nullptr, 1, 1));
    if (!smooth)
        return found;
    l_uint32 white = 0;
    if (pixGetRankValue(smooth.get(), 1, 0.98f, &white) != 0 || int(white) < 2 * paperContrast)
        return found;
    // Set where darker than the paper; inverted, the paper is the set part, speckles opened away.
    Pix dark(pixThresholdToBinary(smooth.get(), int(white) - paperContrast));
    if (!dark)
        return found;
    Pix bright(pixInvert(nullptr, dark.get()));
    Pix opened(bright ? pixOpenBrick(nullptr, bright.get(), 3, 3) : nullptr);
    // Rules and bold lines printed across the paper would cut it into pieces; closing bridges them.
    Pix paperMask(opened ? pixCloseBrick(nullptr, opened.get(), 3, 9) : nullptr);
    if (!paperMask)
        return found;
    std::unique_ptr<BOXA, BoxaDeleter> boxes(pixConnCompBB(paperMask.get(), 4));
    if (!boxes)
        return found;
    int bestX = 0, bestY = 0, bestWidth = 0, bestHeight = 0;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0 && qint64(w) * h > qint64(bestWidth) * bestHeight) {
            bestX = x;
            bestY = y;
            bestWidth = w;
            bestHeight = h;
        }
    }
    // The sides of paper lying askew run across the box's edge columns, which the trimming below takes away.
    const std::optional<double> left = sideSlope(paperMask.get(), bestX, bestY, bestWidth, bestHeight, true);
    const std::optional<double> right = sideSlope(paperMask.get(), bestX, bestY, bestWidth, bestHeight, false);
    const QRect untrimmed(bestX, bestY, bestWidth, bestHeight);
    // A bright strip that touches the paper (a sheet's edge under it) widens the box; edge columns and rows
    // that are mostly not paper are trimmed away.
    const auto paperShare = [&paperMask](int x0, int y0, int w, int h) {
        BOX *strip = boxCreate(x0, y0, w, h);
        int set = 0;
        pixCountPixelsInRect(paperMask.get(), strip, &set, nullptr);
        boxDestroy(&strip);
        return double(set) / std::max(1, w * h);
    };
    while (bestWidth > 1 && paperShare(bestX, bestY, 1, bestHeight) < 0.5) {
        ++bestX;
        --bestWidth;
    }
    while (bestWidth > 1 && paperShare(bestX + bestWidth - 1, bestY, 1, bestHeight) < 0.5)
        --bestWidth;
    while (bestHeight > 1 && paperShare(bestX, bestY, bestWidth, 1) < 0.5) {
        ++bestY;
        --bestHeight;
    }
    while (bestHeight > 1 && paperShare(bestX, bestY + bestHeight - 1, bestWidth, 1) < 0.5)
        --bestHeight;
    const int reducedWidth = int(pixGetWidth(paperMask.get()));
    const int reducedHeight = int(pixGetHeight(paperMask.get()));
    const double share = double(bestWidth) * bestHeight / (double(reducedWidth) * reducedHeight);
    // Paper that fills nearly all of the image is the image; a small bright patch is no paper.
    if (share > 0.85 || share < 0.03)
        return found;
    // Paper is mostly paper: a box that is mostly background belongs to some bright shape across it.
    BOX *region = boxCreate(bestX, bestY, bestWidth, bestHeight);
    int count = 0;
    pixCountPixelsInRect(paperMask.get(), region, &count, nullptr);
    boxDestroy(&region);
    if (count < 0.6 * bestWidth * bestHeight)
        return found;
    const QRect coarse = unreduced(QRect(bestX, bestY, bestWidth, bestHeight), scale);
    found.paperGrey = int(white) - paperContrast;
    if (left && right && std::abs(*left - *right) < paperSidesAgree) {
        found.tiltDegrees = std::atan((*left + *right) / 2) * 180 / M_PI;
        found.outline = unreduced(untrimmed, scale).intersected(whole);
    }
    // A pixel of the reduction spans several of the image, and till print runs to within a millimetre of the
    // paper's edge: the edges are found again in full resolution, where the paper's white begins.
    const QRect paper = refinedEdges(gray, coarse.intersected(whole), int(std::ceil(2 / scale)), found.paperGrey);
    const int inset = cropInset(width, height);
    const QRect inside = paper.adjusted(inset, inset, -inset, -inset).intersected(whole);
    if (!inside.isEmpty())
        found.inside = inside;
    return found;
}

// Blobs of ink smaller than this are dots and dust, not characters; a page with fewer character blobs holds
// too little print to measure.
constexpr int smallestCharacter = 8;
constexpr int tallestCharacter = 200;
constexpr int leastCharacters = 20;

// The middle height of the blobs of ink shaped like characters: neither specks nor rules, bars or pictures,
// which stand wider than twice their height.
double characterHeight(PIX *binary)
{
    std::unique_ptr<BOXA, BoxaDeleter> boxes(pixConnCompBB(binary, 8));
    if (!boxes)
        return 0;
    std::vector<int> heights;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0 && h >= smallestCharacter && h <= tallestCharacter && w >= 2
            && w <= 2 * h)
            heights.push_back(h);
    }
    if (heights.size() < leastCharacters)
        return 0;
    std::nth_element(heights.begin(), heights.begin() + qsizetype(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
}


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
    const QRect edges = refinedEdges(upright.get(), box, reach, found.paperGrey);
    const int inset = cropInset(width, height);
    const QRect inside = edges.adjusted(inset, inset, -inset, -inset).intersected(box);
    if (edges == box || inside.width() < outline.width() / 2 || inside.height() < outline.height() / 2)
        return nullptr;
    Pix kept = clipped(upright.get(), inside);
    if (!kept)
        return nullptr;
    page.paper = outline;
    page.paperTurnDegrees = found.tiltDegrees;
    page.uprightOffset = inside.topLeft();
    return kept;
}

} // namespace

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
        // was turned about the centre of the part of the source it was cut from.
        const QPointF upright = turnedBack(unturned(x, y), levelled, skewDegrees) + QPointF(uprightOffset);
        const QPointF source = turnedBack(upright, QSizeF(paper.size()), paperTurnDegrees);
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
        const Pix pix = toPix(turned.image);
        const Pix binary(pix ? pixThresholdToBinary(pix.get(), 128) : nullptr);
        turned.textHeight = binary ? characterHeight(binary.get()) : 0;
    }
    return turned;
}

PreparedPage unpreparedPage(const QImage &gray)
{
    return PreparedPage { gray, QRect(QPoint(0, 0), gray.size()), 0, gray.size(), QImage() };
}

QRect findPaper(const QImage &gray)
{
    const Pix pix = toPix(gray);
    return pix ? findPaperIn(pix.get()).inside : QRect(QPoint(0, 0), gray.size());
}

PreparedPage preparePage(const QImage &gray)
{
    PreparedPage page = unpreparedPage(gray);
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8)
        return page;
    Pix source = toPix(gray);
    if (!source)
        return page;
    const FoundPaper found = findPaperIn(source.get());
    page.paper = found.inside;
    Pix paper;
    if (std::abs(found.tiltDegrees) >= smallestPaperTilt)
        paper = uprightPaper(source.get(), found, page);
    if (!paper && page.paper != QRect(QPoint(0, 0), gray.size())) {
        paper = clipped(source.get(), page.paper);
    } else if (!paper) {
        paper.reset(pixClone(source.get()));
    }
    if (!paper)
        return page;

    // Uneven light and a grey or yellowed paper become white; then the grey between print and paper is
    // stretched, which also drops print showing through from the back.
    Pix even(pixBackgroundNormSimple(paper.get(), nullptr, nullptr));
    if (!even)
        even.reset(pixClone(paper.get()));
    Pix stretched(pixGammaTRC(nullptr, even.get(), 1.0f, blackAt, whiteAt));
    if (!stretched)
        return page;

    Pix plain(pixGammaTRC(nullptr, paper.get(), 1.0f, blackAt, whiteAt));

    const auto turned = [](PIX *pix, float angle) {
        return Pix(pixRotate(pix, float(angle * M_PI / 180.0), L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
    };
    Pix level;
    Pix plainLevel;
    if (Pix binary { pixThresholdToBinary(stretched.get(), 128) }) {
        page.textHeight = characterHeight(binary.get());
        float angle = 0;
        float confidence = 0;
        if (pixFindSkew(binary.get(), &angle, &confidence) == 0 && confidence >= skewConfidence
            && std::abs(angle) >= smallestSkew) {
            level = turned(stretched.get(), angle);
            if (level) {
                page.skewDegrees = angle;
                if (plain)
                    plainLevel = turned(plain.get(), angle);
            }
        }
    }
    const QImage prepared = toImage(level ? level.get() : stretched.get());
    if (prepared.isNull())
        return unpreparedPage(gray);
    page.image = prepared;
    if (PIX *plainPix = level ? plainLevel.get() : plain.get())
        page.plainImage = toImage(plainPix);
    if (page.plainImage.size() != page.image.size())
        page.plainImage = QImage();
    return page;
}

} // namespace Murello
