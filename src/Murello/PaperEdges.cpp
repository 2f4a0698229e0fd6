// The paper's edges: found again in full resolution where the reduced search left them, and its sides fitted
// as straight lines, whose slopes tell the paper's tilt and whose meeting points its corners when it was
// photographed at a slant.
#include "Murello/PagePreparationSteps.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Murello::PageSteps {

namespace {

// Paper whose corners stray from a rectangle by less than this share of its longer side (and at least
// perspectiveLeastPixels) is left as it is: a flat scan keeps its pixels, and a receipt's slightly uneven cut
// edges do not warp it.
constexpr double perspectiveLeastShare = 0.01;
constexpr double perspectiveLeastPixels = 8;
// The paper's sides are looked for at most this many times along each side.
constexpr int edgeSamples = 160;

} // namespace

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

} // namespace Murello::PageSteps
