// Finding the paper on a scanner's or table's background: the brightest large area of a reduced, smoothed image,
// its light evened out where it falls off, trimmed of what lies beside it and grown into the shadow at its ends,
// and its edges found again in full resolution.
#include "Murello/PagePreparationSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Murello::PageSteps {

namespace {

// The paper is looked for on a reduction of about this many pixels along the longer side.
constexpr int paperSearchSide = 400;
// The sides of the paper agree on its tilt when their slopes differ by less than this (about half a degree).
constexpr double paperSidesAgree = 0.01;

// A page of black and white alone, as a scanner's line-art mode writes it: at least this share of its pixels
// is near black or near white.
constexpr double bilevelShare = 0.99;
// Print's strokes run at least this many pixels down; a scanner lid's grain in line-art is specks and short
// dashes across, one or two pixels high.
constexpr int strokeRun = 5;
// The specks' cover is counted this many times over, so that a lid strewn with them stands as dark against
// the paper as a grey one would: a tenth covered gives a mid grey, a fiftieth the paper's contrast.
constexpr int speckGain = 6;

bool isBilevel(PIX *gray)
{
    std::unique_ptr<NUMA, NumaDeleter> histogram(pixGetGrayHistogram(gray, 4));
    if (!histogram || numaGetCount(histogram.get()) != 256)
        return false;
    double all = 0;
    double sharp = 0;
    for (int value = 0; value < 256; ++value) {
        l_float32 count = 0;
        numaGetFValue(histogram.get(), value, &count);
        all += count;
        if (value < 32 || value >= 224)
            sharp += count;
    }
    return all > 0 && sharp >= bilevelShare * all;
}

// The reduction of a black-and-white page, darkened where specks are strewn: a grey scanner lid comes out of
// line-art as white strewn with specks, no darker on average than paper with print, but the paper is clean
// between its strokes. Print, rules and solid black are left as the reduction has them. Null when it fails.
Pix speckShaded(PIX *gray, PIX *reduced, float scale)
{
    const Pix binary(pixThresholdToBinary(gray, 128));
    const Pix strokes(binary ? pixOpenBrick(nullptr, binary.get(), 1, strokeRun) : nullptr);
    // Everything joined to a stroke is print; what is left is specks.
    const Pix print(strokes ? pixSeedfillBinary(nullptr, strokes.get(), binary.get(), 8) : nullptr);
    const Pix specks(print ? pixSubtract(nullptr, binary.get(), print.get()) : nullptr);
    const Pix speckGrey(specks ? pixConvert1To8(nullptr, specks.get(), 255, 0) : nullptr);
    Pix cover(speckGrey ? pixScaleAreaMap(speckGrey.get(), scale, scale) : nullptr);
    if (!cover || pixGetWidth(cover.get()) != pixGetWidth(reduced) || pixGetHeight(cover.get()) != pixGetHeight(reduced))
        return nullptr;
    const int width = int(pixGetWidth(cover.get()));
    const int height = int(pixGetHeight(cover.get()));
    l_uint32 *data = pixGetData(cover.get());
    const int wordsPerLine = int(pixGetWpl(cover.get()));
    for (int y = 0; y < height; ++y) {
        l_uint32 *line = data + qsizetype(y) * wordsPerLine;
        for (int x = 0; x < width; ++x) {
            const int covered = 255 - int(GET_DATA_BYTE(line, x));
            SET_DATA_BYTE(line, x, 255 - std::min(255, speckGain * covered));
        }
    }
    return Pix(pixMinOrMax(nullptr, reduced, cover.get(), L_CHOOSE_MIN));
}

// Paper partly in a shadow (a hand or a phone held over it) is darker there than the threshold that found
// it, and the box ends where the shadow begins. Shade darkens the paper and what lies beside it alike: a row
// beyond the box's top or bottom still belongs to the paper while the paper's sides still stand out there as
// they do along the box, and the paper's light changes little from the row before, as it does across a
// shadow's soft edge. Past the paper's cut end the sides are gone. The rows so found above and below the box.
struct ShadedRows
{
    int above = 0;
    int below = 0;
};

ShadedRows shadedRows(PIX *smooth, const QRect &box, bool printTells)
{
    ShadedRows rows;
    const int width = int(pixGetWidth(smooth));
    const int height = int(pixGetHeight(smooth));
    // Each side is judged by a few pixels just inside and just outside it, in one row, where shade falls alike.
    constexpr int gap = 2;
    constexpr int strip = 3;
    const bool hasLeft = box.left() - gap - strip >= 0;
    const bool hasRight = box.right() + gap + strip < width;
    // Paper running off the image at both sides (a receipt longer than the scan, seen across) has no side to
    // compare: its rows show print instead, which a bare board beside it does not. A speckled lid in black and
    // white shows specks alike.
    const bool bySides = hasLeft || hasRight;
    if ((!bySides && !printTells) || box.height() < 20 || box.width() < 4 * (gap + strip))
        return rows;
    // The middle grey of every pixel of row y from one column to another, both included.
    const auto middle = [smooth](int y, int from, int to) { return std::max(1, rankedGrey(smooth, false, y, from, to + 1, 1, 2)); };
    const int spanFrom = box.left() + box.width() / 10;
    const int spanTo = box.right() - box.width() / 10;
    const auto paperLight = [&](int y) { return middle(y, spanFrom, spanTo); };
    // One in twenty of the row's pixels well below its paper's light: print, even in the reduction and in a
    // column of prices alone.
    constexpr double printedBelow = 0.9;
    const auto holdsPrint = [&](int y) {
        return rankedGrey(smooth, false, y, spanFrom, spanTo + 1, 1, 20) < printedBelow * paperLight(y);
    };
    // How much lighter than just outside the paper is just inside each side it has in the image; the weaker side.
    const auto standingOut = [&](int y) {
        double weaker = std::numeric_limits<double>::max();
        if (hasLeft)
            weaker = std::min(weaker, double(middle(y, box.left() + gap, box.left() + gap + strip - 1))
                    / middle(y, box.left() - gap - strip + 1, box.left() - gap));
        if (hasRight)
            weaker = std::min(weaker, double(middle(y, box.right() - gap - strip + 1, box.right() - gap))
                    / middle(y, box.right() + gap, box.right() + gap + strip - 1));
        return weaker;
    };
    // A side stands out by at least this, and by this share of what it does along the box; the paper's light
    // changes by less than this (in its logarithm) from one row to the next.
    constexpr double leastStandingOut = 1.08;
    constexpr double shareOfOwnContrast = 0.7;
    constexpr double steadyLight = 0.08;
    // Print leaves gaps between its columns that a row across the paper finds bare.
    const int lookAhead = std::max(2, box.height() / (bySides ? 50 : 8));
    // A few rows more are the paper's cut edge or its run off the image, which the edges found in full
    // resolution settle; a shadow covers more of it.
    const int least = std::max(8, box.height() / 12);
    const auto reach = [&](int edge, int outward) {
        double wanted = 0;
        if (bySides) {
            std::vector<double> own;
            for (int i = 2; i < 12; ++i)
                own.push_back(standingOut(edge - outward * i));
            std::nth_element(own.begin(), own.begin() + qsizetype(own.size() / 2), own.end());
            if (own[own.size() / 2] < leastStandingOut)
                return 0;
            wanted = std::max(leastStandingOut, shareOfOwnContrast * own[own.size() / 2]);
        } else {
            int printed = 0;
            for (int i = 2; i < 12; ++i)
                printed += holdsPrint(edge - outward * i) ? 1 : 0;
            if (printed < 5)
                return 0;
        }
        const auto isPaper = [&](int y) { return bySides ? standingOut(y) >= wanted : holdsPrint(y); };
        double last = std::log(paperLight(edge));
        int taken = 0;
        int missed = 0;
        for (int y = edge + outward; y >= 0 && y < height; y += outward) {
            const double light = std::log(paperLight(y));
            if (isPaper(y) && std::abs(light - last) <= steadyLight * (missed + 1)) {
                taken += missed + 1;
                missed = 0;
                last = light;
            } else if (++missed > lookAhead) {
                break;
            }
        }
        return taken >= least ? taken : 0;
    };
    rows.above = reach(box.top(), -1);
    rows.below = reach(box.bottom(), 1);
    return rows;
}

// The same across: the columns of paper in a shadow beyond the box's left side (above) and right side (below),
// judged on the reduction turned a quarter clockwise, where they are rows.
ShadedRows shadedColumns(PIX *smooth, const QRect &box, bool printTells)
{
    const Pix turned(pixRotate90(smooth, 1));
    if (!turned)
        return {};
    const int height = int(pixGetHeight(smooth));
    return shadedRows(turned.get(), QRect(height - 1 - box.bottom(), box.left(), box.height(), box.width()), printTells);
}

// A box that took in a board or a sheet beside the paper, lit as well as the paper or better, holds the
// paper's side as a step of light that runs down most of its rows at one column: lighter on the paper's side,
// for paper is whiter than what it lies on, whatever the light. The box cut at that side to the paper's part;
// the box itself when no such step runs through it.
QRect cutAtInnerSide(PIX *smooth, const QRect &box)
{
    const l_uint32 *data = pixGetData(smooth);
    const int wordsPerLine = pixGetWpl(smooth);
    constexpr int across = 2;
    const int rowFrom = box.top() + box.height() / 10;
    const int rowTo = box.bottom() - box.height() / 10;
    const int columnFrom = box.left() + std::max(across + 1, box.width() / 10);
    const int columnTo = box.right() - std::max(across + 1, box.width() / 10);
    // Only along paper standing upright, taller than wide: the lines of print lying sideways run down the rows,
    // and the side of a long one steps down most of them as well.
    if (box.height() <= box.width() || rowTo - rowFrom < 20 || columnTo <= columnFrom)
        return box;
    std::vector<double> steps;
    double strongest = 0;
    int at = -1;
    for (int x = columnFrom; x <= columnTo; ++x) {
        steps.clear();
        for (int y = rowFrom; y <= rowTo; ++y) {
            const l_uint32 *line = data + qsizetype(y) * wordsPerLine;
            steps.push_back(std::log(std::max(1, int(GET_DATA_BYTE(line, x + across))))
                - std::log(std::max(1, int(GET_DATA_BYTE(line, x - across)))));
        }
        std::nth_element(steps.begin(), steps.begin() + qsizetype(steps.size() / 2), steps.end());
        const double middle = steps[steps.size() / 2];
        if (std::abs(middle) > std::abs(strongest)) {
            strongest = middle;
            at = x;
        }
    }
    // The side of a receipt on a grey board steps by a quarter and more, in the logarithm of its light, and that
    // of a receipt faded grey by a little over a tenth; print and a sheet's own grain, taken down the rows, by a
    // few hundredths.
    constexpr double sideStep = 0.10;
    if (std::abs(strongest) < sideStep || at < 0)
        return box;
    // The paper goes on past the box's far side where the board's better light let the threshold take in the
    // board and leave the paper's darker part out: on while the light of its columns changes as little as light
    // does across a page, up to a step (the paper's side) or the image's edge.
    const int width = int(pixGetWidth(smooth));
    const auto columnLight = [&](int x) { return std::log(std::max(1, rankedGrey(smooth, true, x, rowFrom, rowTo + 1, 1, 2))); };
    constexpr double steadyColumns = 0.04;
    const int outward = strongest > 0 ? 1 : -1;
    int far = strongest > 0 ? box.right() : box.left();
    for (double last = columnLight(far); far + outward >= 0 && far + outward < width; far += outward) {
        const double light = columnLight(far + outward);
        if (std::abs(light - last) > steadyColumns)
            break;
        last = light;
    }
    return strongest > 0 ? QRect(QPoint(at, box.top()), QPoint(far, box.bottom()))
                         : QRect(QPoint(far, box.top()), QPoint(at, box.bottom()));
}

} // namespace

std::optional<QRect> largestPiece(PIX *mask)
{
    std::unique_ptr<BOXA, BoxaDeleter> boxes(pixConnCompBB(mask, 4));
    if (!boxes)
        return std::nullopt;
    QRect best;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0
            && qint64(w) * h > qint64(best.width()) * best.height())
            best = QRect(x, y, w, h);
    }
    return best;
}

Pix brightMask(PIX *smooth, int threshold)
{
    // Set where darker than the paper; inverted, the paper is the set part, speckles opened away.
    Pix dark(pixThresholdToBinary(smooth, threshold));
    if (!dark)
        return nullptr;
    Pix bright(pixInvert(nullptr, dark.get()));
    Pix opened(bright ? pixOpenBrick(nullptr, bright.get(), 3, 3) : nullptr);
    // Rules and bold lines printed across the paper would cut it into pieces; closing bridges them.
    return Pix(opened ? pixCloseBrick(nullptr, opened.get(), 3, 9) : nullptr);
}

std::optional<BrightArea> brightestArea(PIX *smooth, int threshold)
{
    Pix mask = brightMask(smooth, threshold);
    if (!mask)
        return std::nullopt;
    const std::optional<QRect> best = largestPiece(mask.get());
    if (!best)
        return std::nullopt;
    return BrightArea { std::move(mask), *best };
}

namespace {

// The paper's bright area on the smoothed search image, its light evened out where it falls off across the
// paper or grown into the dimmer paper beside it; lightEvened tells whether either was done.
std::optional<BrightArea> litArea(PIX *smooth, int white, bool bilevel, bool &lightEvened)
{
    std::optional<BrightArea> area = brightestArea(smooth, white - paperContrast);
    // Light falling off across the paper darkens its far end below the threshold: the paper's light, as far as
    // it was found, is evened out over the image and the paper looked for again, twice, each time over more of it.
    lightEvened = false;
    for (int round = 0; round < 2 && area; ++round) {
        Pix evened = evenedLight(smooth, area->mask.get(), area->box, white);
        if (!evened)
            break;
        std::optional<BrightArea> again = brightestArea(evened.get(), white - paperContrast);
        if (!again)
            break;
        area = std::move(again);
        lightEvened = true;
    }
    // Light evened out by a plane has been followed across the paper already, and black and white holds no dimmer
    // grey to grow into.
    if (area && !lightEvened && !bilevel) {
        if (std::optional<BrightArea> grown = grownArea(smooth, *area, white)) {
            area = std::move(grown);
            lightEvened = true;
        }
    }
    return area;
}

// The share of the box's pixels that the mask sets.
double maskShare(PIX *mask, int x0, int y0, int w, int h)
{
    BOX *strip = boxCreate(x0, y0, w, h);
    int set = 0;
    pixCountPixelsInRect(mask, strip, &set, nullptr);
    boxDestroy(&strip);
    return double(set) / std::max(1, w * h);
}

// A bright strip that touches the paper (a sheet's edge under it) widens the box; edge columns and rows that are
// mostly not paper are trimmed away.
void trimToPaper(PIX *mask, int &bestX, int &bestY, int &bestWidth, int &bestHeight)
{
    const auto paperShare = [mask](int x0, int y0, int w, int h) { return maskShare(mask, x0, y0, w, h); };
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
}

} // namespace

FoundPaper findPaperIn(PIX *gray)
{
    const int width = int(pixGetWidth(gray));
    const int height = int(pixGetHeight(gray));
    const QRect whole(0, 0, width, height);
    FoundPaper found;
    found.inside = whole;
    found.outline = whole;
    const double scale = std::min(1.0, double(paperSearchSide) / std::max(width, height));
    found.scale = scale;
    Pix reduced(scale < 1 ? pixScaleAreaMap(gray, float(scale), float(scale)) : pixClone(gray));
    if (!reduced)
        return found;
    const bool bilevel = isBilevel(gray);
    if (scale < 1 && bilevel) {
        if (Pix shaded = speckShaded(gray, reduced.get(), float(scale)))
            reduced = std::move(shaded);
    }
    Pix smooth(pixBlockconvGray(reduced.get(), nullptr, 1, 1));
    if (!smooth)
        return found;
    l_uint32 white = 0;
    if (pixGetRankValue(smooth.get(), 1, 0.98f, &white) != 0 || int(white) < 2 * paperContrast)
        return found;
    bool lightEvened = false;
    std::optional<BrightArea> area = litArea(smooth.get(), int(white), bilevel, lightEvened);
    if (!area)
        return found;
    const Pix paperMask = std::move(area->mask);
    int bestX = area->box.x(), bestY = area->box.y(), bestWidth = area->box.width(), bestHeight = area->box.height();
    // The sides of paper lying askew run across the box's edge columns, which the trimming below takes away.
    const std::optional<double> left = sideSlope(paperMask.get(), bestX, bestY, bestWidth, bestHeight, true);
    const std::optional<double> right = sideSlope(paperMask.get(), bestX, bestY, bestWidth, bestHeight, false);
    const QRect untrimmed(bestX, bestY, bestWidth, bestHeight);
    // The paper's tilt, in degrees clockwise, when both sides agree on it; 0 when they do not.
    const bool sidesAgree = left && right && std::abs(*left - *right) < paperSidesAgree;
    const double tilt = sidesAgree ? std::atan((*left + *right) / 2) * 180 / M_PI : 0;
    const auto paperShare = [&paperMask](int x0, int y0, int w, int h) {
        return maskShare(paperMask.get(), x0, y0, w, h);
    };
    trimToPaper(paperMask.get(), bestX, bestY, bestWidth, bestHeight);
    const int reducedWidth = int(pixGetWidth(paperMask.get()));
    const int reducedHeight = int(pixGetHeight(paperMask.get()));
    const double imageArea = double(reducedWidth) * reducedHeight;
    // Paper that fills nearly all of the image is the image; a small bright patch is no paper. Paper is mostly
    // paper: a box that is mostly background belongs to some bright shape across it.
    const auto isPaper = [&paperShare, imageArea](const QRect &box, double paperArea) {
        const double share = paperArea / imageArea;
        return share >= 0.03 && share <= 0.85
            && paperShare(box.x(), box.y(), box.width(), box.height()) * box.width() * box.height() >= 0.6 * paperArea;
    };
    if (!isPaper(QRect(bestX, bestY, bestWidth, bestHeight), double(bestWidth) * bestHeight)) {
        // Paper lying well askew (a till roll at 30°) is less than half of every edge column of its box, which
        // the trimming leaves next to nothing of: when both sides agree on its tilt, the paper is the rectangle
        // that, so turned, has the untrimmed box.
        const std::optional<QSizeF> turned = std::abs(tilt) >= smallestPaperTilt
            ? turnedRectangleSize(QSizeF(untrimmed.size()), tilt)
            : std::nullopt;
        if (!turned || !isPaper(untrimmed, turned->width() * turned->height()))
            return found;
        bestX = untrimmed.x();
        bestY = untrimmed.y();
        bestWidth = untrimmed.width();
        bestHeight = untrimmed.height();
    }
    // Paper lying level may have a board beside it in the box, or go on into a shadow beyond it at its ends or
    // along its sides; its mask then holds more or less than the paper, and its corners and sides are not the
    // paper's.
    bool reshaped = false;
    // The grey of a board cut away beside the paper, when nothing else reshaped the box.
    std::optional<int> boardGrey;
    if (!(sidesAgree && std::abs(tilt) >= smallestPaperTilt)) {
        const QRect box(bestX, bestY, bestWidth, bestHeight);
        const QRect cut = cutAtInnerSide(smooth.get(), box);
        // What is cut away is a board only when it holds no print: a page's coloured band or a table's rule
        // beside its text stays.
        const QRect away = cut.left() > box.left() ? QRect(QPoint(box.left(), box.top()), QPoint(cut.left() - 1, box.bottom()))
                                                   : QRect(QPoint(cut.right() + 1, box.top()), QPoint(box.right(), box.bottom()));
        if (cut != box && !away.isEmpty() && holdsNoPrint(gray, unreduced(away, scale).intersected(whole),
                                                 unreduced(cut, scale).intersected(whole), bilevel)) {
            bestX = cut.x();
            bestWidth = cut.width();
            reshaped = true;
            boardGrey = rankedGrey(smooth.get(), true, away.left() + away.width() / 2, away.top(), away.bottom() + 1, 1, 2);
        }
        const ShadedRows beyond = shadedRows(smooth.get(), QRect(bestX, bestY, bestWidth, bestHeight), !bilevel);
        if (beyond.above + beyond.below > 0) {
            bestY -= beyond.above;
            bestHeight += beyond.above + beyond.below;
            reshaped = true;
            boardGrey.reset();
        }
        const ShadedRows beside = shadedColumns(smooth.get(), QRect(bestX, bestY, bestWidth, bestHeight), !bilevel);
        if (beside.above + beside.below > 0) {
            bestX -= beside.above;
            bestWidth += beside.above + beside.below;
            reshaped = true;
            boardGrey.reset();
        }
    }
    const QRect coarse = unreduced(QRect(bestX, bestY, bestWidth, bestHeight), scale);
    // A board cut away within the paper's contrast of its white would pass for paper where the edges are found
    // again: the paper there is lighter than halfway between the two.
    if (boardGrey && *boardGrey < int(white))
        found.edgeContrast = std::clamp((int(white) - *boardGrey) / 2, 1, paperContrast);
    if (!lightEvened && !reshaped)
        found.paperGrey = int(white) - paperContrast;
    if (!reshaped)
        found.slantCorners = slantedCorners(gray, paperMask.get(), untrimmed, scale);
    if (sidesAgree && !reshaped) {
        found.tiltDegrees = tilt;
        found.outline = unreduced(untrimmed, scale).intersected(whole);
    }
    // A pixel of the reduction spans several of the image, and till print runs to within a millimetre of the
    // paper's edge: the edges are found again in full resolution, where the paper's white begins.
    const QRect paper
        = refinedEdges(gray, coarse.intersected(whole), int(std::ceil(2 / scale)), found.paperGrey, found.edgeContrast);
    const int inset = cropInset(width, height);
    const QRect inside = paper.adjusted(inset, inset, -inset, -inset).intersected(whole);
    if (!inside.isEmpty())
        found.inside = inside;
    return found;
}

} // namespace Murello::PageSteps
