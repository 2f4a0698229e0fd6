// Evening out the light: on the reduced search image, where it falls off across the paper, so that the paper is
// told from its background as a whole; and on the paper found, so that a grey or yellowed paper becomes white
// and the grey between print and paper is stretched.
#include "Murello/PagePreparationSteps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Murello::PageSteps {

namespace {

// Light that falls off across the paper by more than this many grey levels (a photo lit from one side) is
// evened out before the paper is told from its background.
constexpr int lightFalloff = 24;
// Paper found dim beyond its bright middle is taken only where it makes the paper this much longer or wider.
constexpr double grownPaperShare = 0.1;
// Paper grown into the grey beside it by no more than this share of its length, into a grey whose middle and ninth
// tenth lie fewer than evenGreySpread levels apart, has grown into a card or board under it, not into its dim part.
constexpr double evenGreyLengthShare = 0.02;
constexpr int evenGreySpread = 8;
// Paper this near an edge of the image, as a share of the image's side, reaches it.
constexpr double nearEdgeShare = 0.02;
// After evening out the light, grey at or above this becomes white (paper, print showing through from the
// back, pale logos) and at or below the lower bound black; between the two the grey is stretched.
constexpr int blackAt = 40;
constexpr int whiteAt = 200;

// The grey levels of the pixels of the reduced image that `counts` takes, by (x, y).
struct GreyCounts
{
    std::array<qint64, 256> counts {};
    qint64 total = 0;

    // The grey at a rank from the darkest (0 is the darkest pixel taken): the least grey with more than `rank`
    // pixels at or below it.
    int greyAt(qint64 rank) const
    {
        int grey = 0;
        for (qint64 seen = counts[0]; grey < 255 && seen <= rank; seen += counts[size_t(++grey)]) { }
        return grey;
    }
};

template <typename Takes> GreyCounts greyCounts(PIX *smooth, Takes takes)
{
    const int width = int(pixGetWidth(smooth));
    const int height = int(pixGetHeight(smooth));
    const l_uint32 *data = pixGetData(smooth);
    const int wordsPerLine = pixGetWpl(smooth);
    GreyCounts grey;
    for (int y = 0; y < height; ++y) {
        const l_uint32 *line = data + qsizetype(y) * wordsPerLine;
        for (int x = 0; x < width; ++x) {
            if (takes(x, y)) {
                ++grey.counts[GET_DATA_BYTE(line, x)];
                ++grey.total;
            }
        }
    }
    return grey;
}

// Whether the grey of the pixels in the grown mask but not in the first is even: its middle and its ninth tenth lie
// fewer than evenGreySpread levels apart.
bool isEvenGrey(PIX *smooth, PIX *grown, PIX *first)
{
    const l_uint32 *grownData = pixGetData(grown);
    const int grownWordsPerLine = pixGetWpl(grown);
    const l_uint32 *firstData = pixGetData(first);
    const int firstWordsPerLine = pixGetWpl(first);
    const GreyCounts added = greyCounts(smooth, [&](int x, int y) {
        return GET_DATA_BIT(grownData + qsizetype(y) * grownWordsPerLine, x)
            && !GET_DATA_BIT(firstData + qsizetype(y) * firstWordsPerLine, x);
    });
    if (added.total == 0)
        return false;
    return added.greyAt(added.total * 9 / 10) - added.greyAt(added.total / 2) < evenGreySpread;
}

} // namespace

// Paper lit brighter in its middle than at its ends (a lamp above a photo on a table) keeps only its middle above
// the threshold, and light so falling off both ways fits no plane. On a background far darker than the paper, the
// paper goes on where the grey stays closer to the paper's white than to the background's: the area is grown into
// that grey as far as it is connected with it. None when the background is not so dark, when the area grows by less
// than grownPaperShare along its length and across, or when it grows to an edge of the image that it did not reach
// before: that is the light grey of a board or lid beyond the paper, which runs on under the image's edge. None
// either when it grows across alone into an even grey: a card lying under a receipt on a scanner's bed, which the
// receipt crosses where it lies askew; light falling off dims the paper by degrees, and along its length.
std::optional<BrightArea> grownArea(PIX *smooth, const BrightArea &area, int white)
{
    const int width = int(pixGetWidth(smooth));
    const int height = int(pixGetHeight(smooth));
    const GreyCounts outside = greyCounts(smooth, [&area](int x, int y) { return !area.box.contains(x, y); });
    if (outside.total < qint64(width) * height / 10)
        return std::nullopt;
    // The background's grey: its median (the least grey with half of the pixels at or below it), for the rest of the
    // paper lies outside the box as well.
    const int backgroundGrey = outside.greyAt(outside.total / 2 - 1);
    // Light falling off dims paper and background alike, by a factor: on a background at most a quarter as light
    // as the paper's white, the grey between them is judged by its ratio to both (and kept the paper's contrast
    // above the background). On a lighter background its brighter grain comes that near the paper, and the grey
    // is judged by its distance from both instead.
    const int threshold = 4 * backgroundGrey <= white
        ? std::max(backgroundGrey + paperContrast, int(std::lround(std::sqrt(double(white) * backgroundGrey))))
        : (white + backgroundGrey) / 2;
    if (backgroundGrey > white - 3 * paperContrast || threshold >= white - paperContrast)
        return std::nullopt;
    const Pix lenient = brightMask(smooth, threshold);
    if (!lenient)
        return std::nullopt;
    Pix grown(pixSeedfillBinary(nullptr, area.mask.get(), lenient.get(), 4));
    if (!grown)
        return std::nullopt;
    const std::optional<QRect> largest = largestPiece(grown.get());
    if (!largest)
        return std::nullopt;
    const QRect &after = *largest;
    const QRect &before = area.box;
    if (after.height() < before.height() * (1 + grownPaperShare) && after.width() < before.width() * (1 + grownPaperShare))
        return std::nullopt;
    // The edges of the image a box reaches, or nearly: the opening of the masks keeps them a few pixels off.
    const int nearX = int(std::lround(width * nearEdgeShare));
    const int nearY = int(std::lround(height * nearEdgeShare));
    const auto edges = [=](const QRect &box) {
        return (box.left() <= nearX ? 1 : 0) | (box.right() >= width - 1 - nearX ? 2 : 0) | (box.top() <= nearY ? 4 : 0)
            | (box.bottom() >= height - 1 - nearY ? 8 : 0);
    };
    if ((edges(after) & ~edges(before)) != 0)
        return std::nullopt;
    const bool upright = before.height() >= before.width();
    const int lengthBefore = upright ? before.height() : before.width();
    const int lengthAfter = upright ? after.height() : after.width();
    if (lengthAfter <= lengthBefore * (1 + evenGreyLengthShare) && isEvenGrey(smooth, grown.get(), area.mask.get()))
        return std::nullopt;
    return BrightArea { std::move(grown), after };
}

// The reduced image with its light evened out: the grey of the paper found so far (the mask's pixels in the
// box) is fitted by a plane, and each pixel is brightened by as much as the plane falls short of the white
// there. None when the light falls off across the box by less than lightFalloff, or the fit fails.
Pix evenedLight(PIX *smooth, PIX *mask, const QRect &box, int white)
{
    if (box.width() < 8 || box.height() < 8)
        return nullptr;
    const l_uint32 *data = pixGetData(smooth);
    const int wordsPerLine = pixGetWpl(smooth);
    const l_uint32 *maskData = pixGetData(mask);
    const int maskWordsPerLine = pixGetWpl(mask);
    // The least-squares plane grey = a + b x + c y, about the box's centre.
    const double centreX = box.center().x();
    const double centreY = box.center().y();
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sv = 0, sxv = 0, syv = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!GET_DATA_BIT(maskData + qsizetype(y) * maskWordsPerLine, x))
                continue;
            const double dx = x - centreX;
            const double dy = y - centreY;
            const double v = GET_DATA_BYTE(data + qsizetype(y) * wordsPerLine, x);
            n += 1;
            sx += dx;
            sy += dy;
            sxx += dx * dx;
            syy += dy * dy;
            sxy += dx * dy;
            sv += v;
            sxv += dx * v;
            syv += dy * v;
        }
    }
    if (n < 64)
        return nullptr;
    // The normal equations, solved by Cramer's rule.
    const double m[3][3] = { { n, sx, sy }, { sx, sxx, sxy }, { sy, sxy, syy } };
    const double r[3] = { sv, sxv, syv };
    const auto determinant = [](const double (&k)[3][3]) {
        return k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) - k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0])
            + k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
    };
    const double d = determinant(m);
    if (std::abs(d) < 1e-9)
        return nullptr;
    double solved[3];
    for (int column = 0; column < 3; ++column) {
        double k[3][3];
        for (int row = 0; row < 3; ++row) {
            for (int c = 0; c < 3; ++c)
                k[row][c] = c == column ? r[row] : m[row][c];
        }
        solved[column] = determinant(k) / d;
    }
    const auto plane = [&](double x, double y) { return solved[0] + solved[1] * (x - centreX) + solved[2] * (y - centreY); };
    const double corners[] = { plane(box.left(), box.top()), plane(box.right(), box.top()),
        plane(box.left(), box.bottom()), plane(box.right(), box.bottom()) };
    const auto [darkest, brightest] = std::minmax_element(std::begin(corners), std::end(corners));
    if (*brightest - *darkest < lightFalloff)
        return nullptr;
    const int width = int(pixGetWidth(smooth));
    const int height = int(pixGetHeight(smooth));
    Pix evened(pixCreate(width, height, 8));
    if (!evened)
        return nullptr;
    l_uint32 *out = pixGetData(evened.get());
    const int outWordsPerLine = pixGetWpl(evened.get());
    // Beyond the paper the plane goes on as the light does, but it is not trusted to fall below a third of the
    // white, where a little grey would be brightened into paper.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double light = std::clamp(plane(x, y), white / 3.0, double(white));
            const double v = GET_DATA_BYTE(data + qsizetype(y) * wordsPerLine, x) * white / light;
            SET_DATA_BYTE(out + qsizetype(y) * outWordsPerLine, x, int(std::min(255.0, v + 0.5)));
        }
    }
    return evened;
}

EvenedPaper evenedPaper(PIX *paper)
{
    // Uneven light and a grey or yellowed paper become white; then the grey between print and paper is
    // stretched, which also drops print showing through from the back.
    Pix even(pixBackgroundNormSimple(paper, nullptr, nullptr));
    if (!even)
        even.reset(pixClone(paper));
    EvenedPaper evened;
    evened.stretched.reset(pixGammaTRC(nullptr, even.get(), 1.0f, blackAt, whiteAt));
    if (evened.stretched)
        evened.plain.reset(pixGammaTRC(nullptr, paper, 1.0f, blackAt, whiteAt));
    return evened;
}

} // namespace Murello::PageSteps
