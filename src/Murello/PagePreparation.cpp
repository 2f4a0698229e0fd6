// Leptonica does the image work: reduction, smoothing, connected components, skew search, rotation and
// background normalisation; the page stays grey, since thresholding breaks the thin dotted strokes of
// thermal print, which the recogniser reads better in grey.
#include "Murello/PagePreparation.h"

#include <leptonica/allheaders.h>

#include <QLineF>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

struct NumaDeleter
{
    void operator()(NUMA *numbers) const { numaDestroy(&numbers); }
};

// The paper is looked for on a reduction of about this many pixels along the longer side.
constexpr int paperSearchSide = 400;
// How much darker than the paper's white the background must be.
constexpr int paperContrast = 30;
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
// Paper lying this much askew on the background is stood upright before it is cropped: its bounding box would
// take in wedges of background, and a crop inside its edges would cut off the print at its corners.
constexpr double smallestPaperTilt = 0.5;
// The sides of the paper agree on its tilt when their slopes differ by less than this (about half a degree).
constexpr double paperSidesAgree = 0.01;
// Paper whose corners stray from a rectangle by less than this share of its longer side (and at least
// perspectiveLeastPixels) is left as it is: a flat scan keeps its pixels, and a receipt's slightly uneven cut
// edges do not warp it.
constexpr double perspectiveLeastShare = 0.01;
constexpr double perspectiveLeastPixels = 8;
// The paper's sides are looked for at most this many times along each side.
constexpr int edgeSamples = 160;
// After evening out the light, grey at or above this becomes white (paper, print showing through from the
// back, pale logos) and at or below the lower bound black; between the two the grey is stretched.
constexpr int blackAt = 40;
constexpr int whiteAt = 200;
// Leptonica weighs a page's letters that rise above their line against those that reach below it. On the
// receipts measured, print standing upright gave no less than -4.3, and print upside down no more than -7.9
// where it told at all: print is taken as upside down from this on.
constexpr float upsideDownConfidence = -7.0f;
// Print lying sideways tells its two quarter turns apart by this much at least, where it tells at all, and by
// more than twice what it tells as it lies.
constexpr float sidewaysTell = 14.0f;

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

// The grey of a column (or row) between from and to, of every step-th pixel, that a part of them lies at or
// below: the middle for 2, the darkest twentieth for 20.
int rankedGrey(PIX *gray, bool column, int at, int from, int to, int step, int part)
{
    std::vector<int> values;
    const l_uint32 *data = pixGetData(gray);
    const int wordsPerLine = pixGetWpl(gray);
    for (int i = from; i < to; i += step) {
        const int x = column ? at : i;
        const int y = column ? i : at;
        values.push_back(int(GET_DATA_BYTE(data + qsizetype(y) * wordsPerLine, x)));
    }
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / size_t(part)), values.end());
    return values[values.size() / size_t(part)];
}

// The middle grey of every fourth pixel of a column (or row) between from and to.
int middleGrey(PIX *gray, bool column, int at, int from, int to)
{
    return rankedGrey(gray, column, at, from, to, 4, 2);
}

// The paper's edges near those of the coarse box, reach pixels in either direction: on each side, the first
// column or row from the outside inwards whose middle grey, and that of the two after it, is paper. Paper is
// as light as paperGrey; without it, where the light falls off across the paper, as light as the paper's own
// line inside the coarse edge, less the contrast of what lies beside it.
QRect refinedEdges(PIX *gray, const QRect &coarse, int reach, std::optional<int> paperGrey, int contrast)
{
    const int width = int(pixGetWidth(gray));
    const int height = int(pixGetHeight(gray));
    // The middle of each line is taken over the paper's inner part, away from its corners.
    const auto inner = [](int start, int length) { return std::pair { start + length / 10, start + length - length / 10 }; };
    const auto [rowFrom, rowTo] = inner(coarse.top(), coarse.height());
    const auto edge = [&](bool column, int coarseEdge, int inward, int limit, int from, int to) {
        const int start = std::clamp(coarseEdge - inward * reach, 0, limit - 1);
        const int stop = std::clamp(coarseEdge + inward * reach, 0, limit - 1);
        // The paper's own line lies reach inside the edge, and at most halfway across, where paper lying askew
        // and stood upright lies beyond the wedges of background beside it.
        const int length = column ? coarse.width() : coarse.height();
        const int inside = std::clamp(coarseEdge + inward * std::min(reach, length / 2), 0, limit - 1);
        const int paper = paperGrey ? *paperGrey : middleGrey(gray, column, inside, from, to) - contrast;
        int run = 0;
        for (int at = start; at != stop + inward; at += inward) {
            run = middleGrey(gray, column, at, from, to) >= paper ? run + 1 : 0;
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

// A straight side of the paper: across = offset + slope * along, where along runs down the rows for the
// left and right sides and along the columns for the top and bottom.
struct Edge
{
    double offset = 0;
    double slope = 0;
    double at(double along) const { return offset + slope * along; }
};

// The least-squares line through the points, each taken as (along, across); none when they all share one along.
template <typename Point, typename Along, typename Across>
std::optional<Edge> leastSquaresEdge(const std::vector<Point> &points, Along along, Across across)
{
    double su = 0, sv = 0, suu = 0, suv = 0;
    for (const Point &p : points) {
        su += along(p);
        sv += across(p);
        suu += along(p) * along(p);
        suv += along(p) * across(p);
    }
    const double n = double(points.size());
    const double spread = n * suu - su * su;
    if (spread <= 0)
        return std::nullopt;
    Edge edge;
    edge.slope = (n * suv - su * sv) / spread;
    edge.offset = (sv - edge.slope * su) / n;
    return edge;
}

// The middle distance of the points, each taken as (along, across), from the line across them.
template <typename Point, typename Along, typename Across>
double middleDistance(const std::vector<Point> &points, const Edge &edge, Along along, Across across)
{
    if (points.empty())
        return 0;
    std::vector<double> distances;
    distances.reserve(points.size());
    for (const Point &p : points)
        distances.push_back(std::abs(across(p) - edge.at(along(p))));
    std::nth_element(distances.begin(), distances.begin() + qsizetype(distances.size() / 2), distances.end());
    return distances[distances.size() / 2];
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
    // A least-squares line, fitted again without the rows that stray from it (a notch, a fold, a shadow). Paper
    // lying well askew puts a stretch of its top or bottom edge among the rows, which pulls the first line
    // away from the side: the rows far off it go first, then those more than a pixel and a half off.
    double slope = 0;
    const auto along = [](const auto &p) { return p.first; };
    const auto across = [](const auto &p) { return p.second; };
    constexpr int rounds = 4;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<Edge> line = leastSquaresEdge(points, along, across);
        if (!line)
            return std::nullopt;
        const Edge edge = *line;
        slope = edge.slope;
        if (round == rounds - 1)
            break;
        const double tolerance
            = round == rounds - 2 ? 1.5 : std::max(1.5, 3 * middleDistance(points, edge, along, across));
        std::erase_if(points, [&](const auto &p) { return std::abs(across(p) - edge.at(along(p))) > tolerance; });
        if (points.size() < 2)
            return std::nullopt;
    }
    if (points.size() < found * 6 / 10)
        return std::nullopt;
    return slope;
}

enum class Side { left, right, top, bottom };

bool runsDown(Side side)
{
    return side == Side::left || side == Side::right;
}

// Across a side, from the background into the paper: +1 where the coordinate grows, -1 where it falls.
int inward(Side side)
{
    return side == Side::left || side == Side::top ? 1 : -1;
}

// The least-squares line through the points (along, across) on the paper's edge, fitted again without the
// points that stray from it. Print touching the edge, a notch or a fold put points inside the paper, seldom
// outside it: after the far strays either way, the points lying inside the line go, which moves it out to the
// edge, and last every point off it. None when fewer than least points stay on the line, or when they bunch
// at one end of the side.
std::optional<Edge> fittedEdge(std::vector<QPointF> points, int inwards, double tolerance, std::size_t least)
{
    least = std::max<std::size_t>(least, 3);
    if (points.size() < least)
        return std::nullopt;
    const auto [first, last] = std::minmax_element(
        points.cbegin(), points.cend(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    const double middle = (first->x() + last->x()) / 2;
    Edge edge;
    constexpr int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        if (points.size() < least)
            return std::nullopt;
        const std::optional<Edge> line = leastSquaresEdge(
            points, [](const QPointF &p) { return p.x(); }, [](const QPointF &p) { return p.y(); });
        if (!line)
            return std::nullopt;
        edge = *line;
        if (round == rounds - 1)
            break;
        double far = tolerance;
        if (round == 0) {
            const double middle = middleDistance(
                points, edge, [](const QPointF &p) { return p.x(); }, [](const QPointF &p) { return p.y(); });
            far = std::max(4 * tolerance, 3 * middle);
        }
        const bool outsideToo = round == 0 || round == rounds - 2;
        std::erase_if(points, [&](const QPointF &p) {
            const double inside = (p.y() - edge.at(p.x())) * inwards;
            return inside > far || (outsideToo && inside < -far) || (round > 0 && inside > tolerance);
        });
    }
    const auto before
        = std::count_if(points.cbegin(), points.cend(), [middle](const QPointF &p) { return p.x() < middle; });
    const auto after = qsizetype(points.size()) - before;
    if (points.size() < least || std::min<qsizetype>(before, after) < qsizetype(least) / 4)
        return std::nullopt;
    return edge;
}

// Where two sides meet, one running down and one across; none when they run alike.
std::optional<QPointF> corner(const Edge &down, const Edge &across)
{
    const double determinant = 1 - down.slope * across.slope;
    if (std::abs(determinant) < 1e-6)
        return std::nullopt;
    const double x = (down.offset + down.slope * across.offset) / determinant;
    return QPointF(x, across.at(x));
}

// A side of the paper in the reduced mask, through the first paper pixel from the box's edge inwards on each
// row (or column) of the side's middle part, away from the corners.
std::optional<Edge> coarseEdge(PIX *mask, const QRect &box, Side side)
{
    const l_uint32 *data = pixGetData(mask);
    const int wordsPerLine = pixGetWpl(mask);
    const bool down = runsDown(side);
    const int length = down ? box.height() : box.width();
    const int depth = down ? box.width() : box.height();
    const int first = down ? box.top() : box.left();
    const int outer = inward(side) > 0 ? (down ? box.left() : box.top()) : (down ? box.right() : box.bottom());
    const int margin = length * 15 / 100;
    std::vector<QPointF> points;
    for (int along = first + margin; along < first + length - margin; ++along) {
        for (int i = 0; i < depth; ++i) {
            const int across = outer + inward(side) * i;
            const int x = down ? across : along;
            const int y = down ? along : across;
            if (GET_DATA_BIT(data + qsizetype(y) * wordsPerLine, x)) {
                points.emplace_back(along, across);
                break;
            }
        }
    }
    return fittedEdge(std::move(points), inward(side), 1.5, std::size_t(std::max(10, (length - 2 * margin) * 4 / 10)));
}

// A side found again in full resolution between along from and to: on short stretches across the coarse line,
// reach pixels either way, where the grey steps up from the background to the paper, and a line through those
// steps. None when too few of them lie on one line, as where the paper runs off the image or its edge is
// ragged: such paper is better left unwarped than warped by a guess.
std::optional<Edge> refinedEdge(PIX *gray, const Edge &coarse, Side side, double from, double to, int reach)
{
    const l_uint32 *data = pixGetData(gray);
    const int wordsPerLine = pixGetWpl(gray);
    const bool down = runsDown(side);
    const int alongLimit = int(down ? pixGetHeight(gray) : pixGetWidth(gray));
    const int acrossLimit = int(down ? pixGetWidth(gray) : pixGetHeight(gray));
    const int direction = inward(side);
    // The grey of each step across is the mean of a few pixels along the side: a grain of the paper or the
    // JPEG's blocks shift no step.
    constexpr int band = 2;
    const double span = to - from;
    const int samples = std::min(edgeSamples, int(span / 4));
    if (samples < 20 || reach < 2)
        return std::nullopt;
    std::vector<int> profile(std::size_t(2 * reach + 1));
    std::vector<QPointF> steps;
    for (int s = 0; s < samples; ++s) {
        const int along = int(std::lround(from + span * (s + 0.5) / samples));
        const double centre = coarse.at(along);
        if (!(centre > -reach && centre < acrossLimit + reach))
            continue;
        const int outer = int(std::lround(centre)) - direction * reach;
        const int inner = outer + 2 * direction * reach;
        if (along - band < 0 || along + band >= alongLimit || std::min(outer, inner) < 0
            || std::max(outer, inner) >= acrossLimit)
            continue;
        for (int i = 0; i <= 2 * reach; ++i) {
            const int across = outer + direction * i;
            int sum = 0;
            for (int a = along - band; a <= along + band; ++a) {
                const int x = down ? across : a;
                const int y = down ? a : across;
                sum += int(GET_DATA_BYTE(data + qsizetype(y) * wordsPerLine, x));
            }
            profile[std::size_t(i)] = sum / (2 * band + 1);
        }
        const double background = (profile[0] + profile[1] + profile[2]) / 3.0;
        const int paper = *std::max_element(profile.cbegin(), profile.cend());
        if (paper - background < paperContrast)
            continue;
        // The edge lies where the grey is halfway up from the background to the paper, between two pixels.
        const double half = (background + paper) / 2;
        for (int i = 1; i <= 2 * reach; ++i) {
            const double here = profile[std::size_t(i)];
            if (here < half)
                continue;
            const double before = profile[std::size_t(i - 1)];
            const double step = i - 1 + (here > before ? std::clamp((half - before) / (here - before), 0.0, 1.0) : 1.0);
            steps.emplace_back(along, outer + direction * step);
            break;
        }
    }
    return fittedEdge(std::move(steps), inward(side), 1.5, std::size_t(samples * 4 / 10));
}

// The corners of paper photographed at a slant (top left, top right, bottom right, bottom left, in source
// pixels), found as the meeting points of its four sides; none when a side is not found as a straight line or
// the corners form a rectangle, which the upright turn serves.
std::optional<std::array<QPointF, 4>> slantedCorners(PIX *gray, PIX *mask, const QRect &box, double scale)
{
    const int width = int(pixGetWidth(gray));
    const int height = int(pixGetHeight(gray));
    constexpr std::array sides { Side::left, Side::top, Side::right, Side::bottom };
    std::array<Edge, 4> edges;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const std::optional<Edge> found = coarseEdge(mask, box, sides[i]);
        if (!found)
            return std::nullopt;
        // In pixels of the source; a pixel of the reduction spans several of it.
        edges[i] = Edge { found->offset / scale, found->slope };
    }
    const auto corners = [&edges]() -> std::optional<std::array<QPointF, 4>> {
        const auto topLeft = corner(edges[0], edges[1]);
        const auto topRight = corner(edges[2], edges[1]);
        const auto bottomRight = corner(edges[2], edges[3]);
        const auto bottomLeft = corner(edges[0], edges[3]);
        if (!topLeft || !topRight || !bottomRight || !bottomLeft)
            return std::nullopt;
        return std::array { *topLeft, *topRight, *bottomRight, *bottomLeft };
    };
    const std::optional<std::array<QPointF, 4>> coarse = corners();
    if (!coarse)
        return std::nullopt;
    // Sides that meet far off the image belong to no paper lying on it.
    for (const QPointF &point : *coarse) {
        if (!(std::abs(point.x() - width / 2.0) < width && std::abs(point.y() - height / 2.0) < height))
            return std::nullopt;
    }
    // Each side between its two corners, less a tenth at either end, where the corners may be dog-eared.
    const std::array<std::pair<double, double>, 4> spans { std::pair { (*coarse)[0].y(), (*coarse)[3].y() },
        std::pair { (*coarse)[0].x(), (*coarse)[1].x() }, std::pair { (*coarse)[1].y(), (*coarse)[2].y() },
        std::pair { (*coarse)[3].x(), (*coarse)[2].x() } };
    const int reach = int(std::ceil(3 / scale)) + 4;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const auto [from, to] = spans[i];
        const double trim = (to - from) / 10;
        const std::optional<Edge> refined = refinedEdge(gray, edges[i], sides[i], from + trim, to - trim, reach);
        if (!refined)
            return std::nullopt;
        edges[i] = *refined;
    }
    const std::optional<std::array<QPointF, 4>> found = corners();
    if (!found)
        return std::nullopt;
    const std::array<QPointF, 4> &c = *found;
    for (const QPointF &point : c) {
        if (point.x() < -1 || point.y() < -1 || point.x() > width || point.y() > height)
            return std::nullopt;
    }
    // The corners go round clockwise, each turn the same way.
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF a = c[(i + 1) % 4] - c[i];
        const QPointF b = c[(i + 2) % 4] - c[(i + 1) % 4];
        if (a.x() * b.y() - a.y() * b.x() <= 0)
            return std::nullopt;
    }
    const double sideLength = (QLineF(c[0], c[3]).length() + QLineF(c[1], c[2]).length()) / 2;
    const double endLength = (QLineF(c[0], c[1]).length() + QLineF(c[3], c[2]).length()) / 2;
    // How far the corners stray from a rectangle: the left and right sides closing in towards one end, the top
    // and bottom doing so, and the sides leaning against the ends (a slant sideways).
    const double narrowing = std::abs(edges[0].slope - edges[2].slope) * sideLength;
    const double tapering = std::abs(edges[1].slope - edges[3].slope) * endLength;
    const double leaning
        = std::abs((edges[0].slope + edges[2].slope) + (edges[1].slope + edges[3].slope)) / 2 * sideLength;
    const double straying = std::max({ narrowing, tapering, leaning });
    if (straying < std::max(perspectiveLeastPixels, perspectiveLeastShare * std::max(sideLength, endLength)))
        return std::nullopt;
    return c;
}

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

// The bright part of a reduced image, as `brightMask` finds it, with the box of its largest piece.
struct BrightArea
{
    Pix mask;
    QRect box;
};

// The box of a mask's largest piece; none when the pieces cannot be found.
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

// The part of a reduced image at least as bright as the threshold, speckles opened away and rules printed across
// it bridged; null when Leptonica fails.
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

// Blobs of ink smaller than this are dots and dust, not characters; a page with fewer character blobs holds
// too little print to measure.
constexpr int smallestCharacter = 8;
constexpr int tallestCharacter = 200;
constexpr int leastCharacters = 20;
// The share of a page's pixels that its darkest ink fills at least; faded print is thresholded this far from
// that ink's grey towards white, where its strokes keep the heights they have in fresh print.
constexpr double faintestInkShare = 0.01;
constexpr double faintThreshold = 0.2;

// The heights of the blobs of ink shaped like characters: neither specks nor rules, bars or pictures, which
// stand wider than twice their height.
std::vector<int> characterHeights(PIX *binary)
{
    std::vector<int> heights;
    std::unique_ptr<BOXA, BoxaDeleter> boxes(pixConnCompBB(binary, 8));
    if (!boxes)
        return heights;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0 && h >= smallestCharacter && h <= tallestCharacter && w >= 2
            && w <= 2 * h)
            heights.push_back(h);
    }
    return heights;
}

// The middle height of the blobs shaped like characters; 0 when there are too few to be print.
double characterHeight(PIX *binary)
{
    std::vector<int> heights = characterHeights(binary);
    if (heights.size() < leastCharacters)
        return 0;
    std::nth_element(heights.begin(), heights.begin() + qsizetype(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
}

// The prepared page in black and white with the height of its characters. Print is thresholded in the middle
// of the grey; faded thermal print, whose strokes stretch no darker than a light grey, falls apart there into
// specks, and is thresholded again a little lighter than its darkest hundredth. middlePrint tells whether the
// middle threshold found characters.
Pix printBinary(PIX *gray, double &textHeight, bool *middlePrint = nullptr)
{
    textHeight = 0;
    Pix binary(pixThresholdToBinary(gray, 128));
    if (!binary)
        return binary;
    textHeight = characterHeight(binary.get());
    if (middlePrint)
        *middlePrint = textHeight > 0;
    if (textHeight > 0)
        return binary;
    std::unique_ptr<NUMA, NumaDeleter> histogram(pixGetGrayHistogram(gray, 1));
    if (!histogram || numaGetCount(histogram.get()) != 256)
        return binary;
    l_float32 total = 0;
    numaGetSum(histogram.get(), &total);
    l_float32 seen = 0;
    int darkest = 0;
    for (; darkest < 256; ++darkest) {
        l_float32 count = 0;
        numaGetFValue(histogram.get(), darkest, &count);
        seen += count;
        if (seen >= faintestInkShare * total)
            break;
    }
    const int faint = darkest + int(faintThreshold * (255 - darkest));
    if (faint <= 128)
        return binary;
    Pix lighter(pixThresholdToBinary(gray, faint));
    const double height = lighter ? characterHeight(lighter.get()) : 0;
    if (height == 0)
        return binary;
    textHeight = height;
    return lighter;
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

// The page's part in black and white, its light evened out first.
Pix evenedBinary(PIX *gray, const QRect &part)
{
    const Pix clip = clipped(gray, part);
    const Pix even(clip ? pixBackgroundNormSimple(clip.get(), nullptr, nullptr) : nullptr);
    return Pix(even ? pixThresholdToBinary(even.get(), 128) : nullptr);
}

// Whether what a cut leaves beside the paper holds no print, so that it is a board. A board in line-art is strewn
// with specks, and at the coarser resolutions of office scanners some clump as large as characters, a few dozen
// over a board; on paper with print, blobs of that size stand at least a few times as thick: in line-art the
// board holds no print while they stand at most a fifth as thick on it as on the paper.
bool holdsNoPrint(PIX *gray, const QRect &away, const QRect &kept, bool bilevel)
{
    const Pix board = evenedBinary(gray, away);
    if (!board)
        return false;
    const std::vector<int> onBoard = characterHeights(board.get());
    if (onBoard.size() < leastCharacters)
        return true;
    if (!bilevel)
        return false;
    // Either part, when clipped at all, holds pixels: neither area below is empty.
    const Pix paper = evenedBinary(gray, kept);
    if (!paper)
        return false;
    constexpr double boardShare = 0.2;
    const double onPaper = double(characterHeights(paper.get()).size());
    return double(onBoard.size()) / (double(away.width()) * away.height())
        <= boardShare * onPaper / (double(kept.width()) * kept.height());
}

struct FoundPaper
{
    // Just inside the paper's edges, in source pixels; the whole image when no paper stood out.
    QRect inside;
    // The bounding box of paper lying askew as the reduced search found it, in source pixels.
    QRect outline;
    // The turn that stands the paper upright, in degrees clockwise; 0 unless both long sides agree on it.
    double tiltDegrees = 0;
    // As light as paper is; none where the light falls off across it, and each edge judges by the paper beside it.
    std::optional<int> paperGrey;
    // How much darker than the paper what lies beside it is at least.
    int edgeContrast = paperContrast;
    double scale = 1;
    // The corners of paper photographed at a slant, clockwise from the top left, in source pixels.
    std::optional<std::array<QPointF, 4>> slantCorners;
};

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
    std::optional<BrightArea> area = brightestArea(smooth.get(), int(white) - paperContrast);
    // Light falling off across the paper darkens its far end below the threshold: the paper's light, as far as
    // it was found, is evened out over the image and the paper looked for again, twice, each time over more of it.
    bool lightEvened = false;
    for (int round = 0; round < 2 && area; ++round) {
        Pix evened = evenedLight(smooth.get(), area->mask.get(), area->box, int(white));
        if (!evened)
            break;
        std::optional<BrightArea> again = brightestArea(evened.get(), int(white) - paperContrast);
        if (!again)
            break;
        area = std::move(again);
        lightEvened = true;
    }
    // Light evened out by a plane has been followed across the paper already, and black and white holds no dimmer
    // grey to grow into.
    if (area && !lightEvened && !bilevel) {
        if (std::optional<BrightArea> grown = grownArea(smooth.get(), *area, int(white))) {
            area = std::move(grown);
            lightEvened = true;
        }
    }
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
            printBinary(pix.get(), turned.textHeight);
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

PreparedPage unpreparedPage(const QImage &gray)
{
    return PreparedPage { gray, QRect(QPoint(0, 0), gray.size()), 0, gray.size(), QImage() };
}

QRect findPaper(const QImage &gray)
{
    const Pix pix = toPix(gray);
    return pix ? findPaperIn(pix.get()).inside : QRect(QPoint(0, 0), gray.size());
}

namespace {

// The page made ready from the paper found on the source.
// middlePrint tells whether print showed thresholded in the middle of the grey.
PreparedPage preparedFrom(const QImage &gray, PIX *source, const FoundPaper &found, bool &middlePrint)
{
    middlePrint = false;
    PreparedPage page = unpreparedPage(gray);
    page.paper = found.inside;
    Pix paper;
    if (found.slantCorners)
        paper = warpedPaper(source, found, page);
    if (!paper && std::abs(found.tiltDegrees) >= smallestPaperTilt)
        paper = uprightPaper(source, found, page);
    if (!paper && page.paper != QRect(QPoint(0, 0), gray.size())) {
        paper = clipped(source, page.paper);
    } else if (!paper) {
        paper.reset(pixClone(source));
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

    // Print turned further than the usual search reaches is turned in a larger image, so that none of it is cut
    // off at the corners; the way back learns where the image was put in it.
    const auto turned = [](PIX *pix, float angle, bool inLarger) {
        const int width = inLarger ? int(pixGetWidth(pix)) : 0;
        const int height = inLarger ? int(pixGetHeight(pix)) : 0;
        return Pix(pixRotate(pix, float(angle * M_PI / 180.0), L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, width, height));
    };
    bool widened = false;
    Pix level;
    Pix plainLevel;
    if (Pix binary = printBinary(stretched.get(), page.textHeight, &middlePrint)) {
        float angle = 0;
        float confidence = 0;
        const bool searched = pixFindSkew(binary.get(), &angle, &confidence) == 0;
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
                                   binary.get(), &wide, &wideConfidence, 4, 2, float(widestSkewSearch), 1.0f, 0.01f)
                == 0;
            if (found && wideConfidence >= clearSkewConfidence && std::abs(wide) > usualSkewSearch) {
                angle = wide;
                askew = true;
                widened = true;
            }
        }
        if (askew) {
            level = turned(stretched.get(), angle, widened);
            if (level) {
                page.skewDegrees = angle;
                if (widened) {
                    const int grownWidth = int(pixGetWidth(level.get())) - int(pixGetWidth(stretched.get()));
                    const int grownHeight = int(pixGetHeight(level.get())) - int(pixGetHeight(stretched.get()));
                    page.uprightOffset -= QPoint(grownWidth / 2, grownHeight / 2);
                }
                if (plain)
                    plainLevel = turned(plain.get(), angle, widened);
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

// A scan whose lid let no light onto a strip along one of its sides shows a dark band there, down the whole of
// that side: no part of the page, and read with it, its edge is a stroke before every line and the page's print
// no longer stands in a column of its own. The image within such bands, each at most a tenth of the image
// across, with every column or row of a band more than half dark; the whole image when it has none.
QRect withinDarkBands(const QImage &gray)
{
    const int width = gray.width();
    const int height = gray.height();
    const auto darkColumn = [&gray, height](int x) {
        int dark = 0;
        for (int y = 0; y < height; ++y)
            dark += gray.constScanLine(y)[x] < 128;
        return 2 * dark > height;
    };
    const auto darkRow = [&gray, width](int y) {
        const uchar *row = gray.constScanLine(y);
        return 2 * int(std::count_if(row, row + width, [](uchar grey) { return grey < 128; })) > width;
    };
    const int widest = width / 10;
    const int tallest = height / 10;
    int left = 0, right = width - 1, top = 0, bottom = height - 1;
    while (left < widest && darkColumn(left))
        ++left;
    while (width - 1 - right < widest && right > left && darkColumn(right))
        --right;
    while (top < tallest && darkRow(top))
        ++top;
    while (height - 1 - bottom < tallest && bottom > top && darkRow(bottom))
        --bottom;
    // A band as wide as a tenth of the image is more than a band: what lies beyond it is no page of its own.
    if (left >= widest || width - 1 - right >= widest || top >= tallest || height - 1 - bottom >= tallest)
        return QRect(0, 0, width, height);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

PreparedPage preparePage(const QImage &gray)
{
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8)
        return unpreparedPage(gray);
    Pix source = toPix(gray);
    if (!source)
        return unpreparedPage(gray);
    const FoundPaper found = findPaperIn(source.get());
    const QRect whole(QPoint(0, 0), gray.size());
    bool middlePrint = false;
    if (found.inside == whole) {
        // A page that is all the image but for a dark band along a side is read with the band whitened, so that
        // its print keeps its place in the image.
        if (const QRect lit = withinDarkBands(gray); lit != whole && !lit.isEmpty()) {
            QImage whitened(gray.size(), QImage::Format_Grayscale8);
            whitened.setDotsPerMeterX(gray.dotsPerMeterX());
            whitened.setDotsPerMeterY(gray.dotsPerMeterY());
            whitened.fill(255);
            for (int y = lit.top(); y <= lit.bottom(); ++y)
                std::copy_n(gray.constScanLine(y) + lit.left(), lit.width(), whitened.scanLine(y) + lit.left());
            if (const Pix lighter = toPix(whitened))
                return preparedFrom(whitened, lighter.get(), found, middlePrint);
        }
    }
    PreparedPage page = preparedFrom(gray, source.get(), found, middlePrint);
    // A bright board beside the paper, lit better than the paper itself, is taken for it and holds no print;
    // read as it is, its grain keeps the recogniser busy for most of a minute and gives nothing. The whole
    // image is read instead when it holds print. Thresholded lighter, as faded print is, a board's grain looks
    // like characters: print is judged in the middle of the grey here.
    if (!middlePrint && found.inside != whole) {
        FoundPaper all;
        all.inside = whole;
        all.outline = whole;
        bool wholePrint = false;
        PreparedPage again = preparedFrom(gray, source.get(), all, wholePrint);
        if (wholePrint)
            return again;
    }
    return page;
}

namespace {

// A bar code's bars: dark in the same columns, many of them side by side, over a height no line of print
// reaches. Read as text they give nothing but scraps, the page analysis runs them into the lines beside them,
// and their lines are among the dearest of a receipt to read: too unsure for the first model, each is read
// again by every other. The digits printed under the bars stay.
constexpr double leastBarsHeightMillimetres = 4;
constexpr double leastBarsWidthMillimetres = 15;
constexpr int leastBars = 20;
// Thermal print's bars come out grey, grainy and striped across by the rows of the print head: a pixel darker
// than this is ink, and a column is a bar where this share of the rows is ink.
constexpr int barInk = 192;
constexpr double barRowsShare = 0.5;
// The widest space between two bars, and the least share of the code's width its bars cover.
constexpr double widestBarSpaceMillimetres = 3;
constexpr double leastBarsCover = 0.2;
// A row above or below belongs to the bars where this share of their columns is ink, and less than the other
// share of the columns between them; the print head leaves rows of white across the bars up to this height.
constexpr double barRowInk = 0.6;
constexpr double barRowSpaceInk = 0.3;
constexpr double widestBarsBreakMillimetres = 1;
// The bars' ends waver more than their middle and go with them as far as this.
constexpr double barsEndsMillimetres = 0.4;

} // namespace

QImage withoutBars(const QImage &gray, double dotsPerInch)
{
    const int width = gray.width();
    const int height = gray.height();
    const double pixelsPerMillimetre = dotsPerInch / 25.4;
    const int leastHeight = std::max(8, int(std::lround(leastBarsHeightMillimetres * pixelsPerMillimetre)));
    const int leastWidth = int(std::lround(leastBarsWidthMillimetres * pixelsPerMillimetre));
    if (height < leastHeight || width < leastWidth)
        return gray;
    // Rows crossing as many stretches of ink as a code has bars, in runs as tall as its bars at least.
    QList<std::pair<int, int>> bands;
    int runTop = -1;
    for (int y = 0; y <= height; ++y) {
        int crossed = 0;
        if (y < height) {
            const uchar *line = gray.constScanLine(y);
            for (int x = 1; x < width; ++x)
                crossed += line[x] < barInk && line[x - 1] >= barInk;
        }
        if (crossed >= leastBars && runTop < 0) {
            runTop = y;
        } else if (crossed < leastBars && runTop >= 0) {
            if (y - runTop >= leastHeight)
                bands.append({ runTop, y });
            runTop = -1;
        }
    }
    QImage blanked;
    std::vector<int> inked(size_t(width), 0);
    std::vector<uint8_t> bar(size_t(width), 0);
    for (const auto &[bandTop, bandBottom] : std::as_const(bands)) {
        // Its columns as the band's middle shows them: in a line of print, or several, no column is ink from
        // top to bottom of that height.
        const int windowTop = (bandTop + bandBottom - leastHeight) / 2;
        std::fill(inked.begin(), inked.end(), 0);
        for (int y = windowTop; y < windowTop + leastHeight; ++y) {
            const uchar *line = gray.constScanLine(y);
            for (int x = 0; x < width; ++x)
                inked[size_t(x)] += line[x] < barInk;
        }
        int bars = 0, left = -1, right = -1, covered = 0, widestSpace = 0;
        for (int x = 0; x < width; ++x) {
            bar[size_t(x)] = inked[size_t(x)] >= barRowsShare * leastHeight;
            if (!bar[size_t(x)])
                continue;
            ++covered;
            if (x == 0 || !bar[size_t(x) - 1]) {
                ++bars;
                if (right >= 0)
                    widestSpace = std::max(widestSpace, x - right - 1);
                if (left < 0)
                    left = x;
            }
            right = x;
        }
        if (bars < leastBars || right - left + 1 < leastWidth || covered < leastBarsCover * (right - left + 1)
            || widestSpace > widestBarSpaceMillimetres * pixelsPerMillimetre)
            continue;
        const auto belongs = [&](int y) {
            const uchar *line = gray.constScanLine(y);
            int barInked = 0, spaceInked = 0;
            for (int x = left; x <= right; ++x) {
                const bool ink = line[x] < barInk;
                (bar[size_t(x)] ? barInked : spaceInked) += ink;
            }
            return barInked >= barRowInk * covered && spaceInked < barRowSpaceInk * (right - left + 1 - covered);
        };
        // From the middle up and down, over a row of white the print head left across the bars.
        const int widestBreak = int(std::lround(widestBarsBreakMillimetres * pixelsPerMillimetre));
        const auto reach = [&](int from, int step, int end) {
            int last = from;
            for (int y = from + step, white = 0; y != end && white <= widestBreak; y += step) {
                if (belongs(y)) {
                    last = y;
                    white = 0;
                } else {
                    ++white;
                }
            }
            return last;
        };
        const int top = reach(windowTop, -1, -1);
        const int bottom = reach(windowTop + leastHeight - 1, 1, height) + 1;
        if (blanked.isNull())
            blanked = gray;
        const int margin = std::max(1, int(std::lround(barsEndsMillimetres * pixelsPerMillimetre)));
        for (int y = std::max(0, top - margin); y < std::min(height, bottom + margin); ++y) {
            uchar *line = blanked.scanLine(y);
            std::fill(line + std::max(0, left - margin), line + std::min(width, right + margin + 1), uchar(255));
        }
    }
    return blanked.isNull() ? gray : blanked;
}

} // namespace Murello
