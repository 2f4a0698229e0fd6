// Leptonica does the image work: reduction, smoothing, connected components, skew search, rotation and
// background normalisation; the page stays grey, since thresholding breaks the thin dotted strokes of
// thermal print, which the recogniser reads better in grey.
#include "Murello/PagePreparation.h"
#include "Murello/PagePreparationSteps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Murello {

using namespace PageSteps;

PreparedPage unpreparedPage(const QImage &gray)
{
    PreparedPage page;
    page.image = gray;
    page.paper = QRect(QPoint(0, 0), gray.size());
    page.sourceSize = gray.size();
    return page;
}

QRect findPaper(const QImage &gray)
{
    const Pix pix = toPix(gray);
    return pix ? findPaperIn(pix.get()).inside : QRect(QPoint(0, 0), gray.size());
}

namespace {

// The page made ready from the paper found on the source: straightened, its light evened out, its print told
// in black and white to measure its characters and level its lines. middlePrint tells whether print showed
// thresholded in the middle of the grey.
PreparedPage preparedFrom(const QImage &gray, PIX *source, const FoundPaper &found, bool &middlePrint)
{
    middlePrint = false;
    PreparedPage page = unpreparedPage(gray);
    page.paper = found.inside;
    const Pix paper = straightenedPaper(source, found, page);
    if (!paper)
        return page;
    const EvenedPaper evened = evenedPaper(paper.get());
    if (!evened.stretched)
        return page;
    const Pix binary = printBinary(evened.stretched.get(), page.textHeight, &middlePrint, &page.printedCharacters);
    const LevelledPaper level = levelledPaper(binary.get(), evened, page);
    const QImage prepared = toImage(level.image ? level.image.get() : evened.stretched.get());
    if (prepared.isNull())
        return unpreparedPage(gray);
    page.image = prepared;
    if (PIX *plainPix = level.image ? level.plain.get() : evened.plain.get())
        page.plainImage = toImage(plainPix);
    if (page.plainImage.size() != page.image.size())
        page.plainImage = QImage();
    return page;
}


// Strips beside the paper narrower than this share of the image are its edges and shadows, not a place of print.
constexpr double narrowestStripShare = 0.05;

// Whether the strips of the image beside the paper hold print, blobs shaped like characters, more densely than
// the paper does: a scan's background holds none, a receipt lying beside a brighter part of the background does.
bool printBesideOutweighs(const QList<QRect> &print, const QRect &paper, const QSize &size)
{
    const int width = size.width();
    const int height = size.height();
    const QRect strips[] = {
        QRect(0, 0, paper.left(), height),
        QRect(paper.right() + 1, 0, width - paper.right() - 1, height),
        QRect(paper.left(), 0, paper.width(), paper.top()),
        QRect(paper.left(), paper.bottom() + 1, paper.width(), height - paper.bottom() - 1),
    };
    const auto within = [&print](const QRect &part) {
        return double(std::count_if(print.cbegin(), print.cend(), [&part](const QRect &box) { return part.contains(box.center()); }));
    };
    double besideBlobs = 0, besideArea = 0;
    for (const QRect &strip : strips) {
        if (strip.width() < narrowestStripShare * width || strip.height() < narrowestStripShare * height)
            continue;
        besideBlobs += within(strip);
        besideArea += double(strip.width()) * strip.height();
    }
    const double paperArea = double(paper.width()) * paper.height();
    return besideBlobs > 0 && paperArea > 0 && besideBlobs / besideArea > within(paper) / paperArea;
}

// Where print lies on a scan whose paper, as found, holds it less densely than what lies beside it: the bands
// of columns and of rows, each a fortieth of the image across, that hold at least twice as many blobs shaped like
// characters as the middle band of their kind (a lid's scratches, strewn evenly over the scan, stay below) and a
// fifth as many as the fullest, two bands more on either side, where the first and last characters of the lines
// stand; the whole image when no band stands out.
constexpr int printBands = 40;
constexpr int printBandMargin = 2;
constexpr double printBandFloor = 2;
constexpr double printBandShare = 0.2;

QRect printExtent(const QList<QRect> &boxes, const QSize &size)
{
    const QRect whole(QPoint(0, 0), size);
    const auto extent = [&boxes](int length, bool across) -> std::pair<int, int> {
        std::array<int, printBands> counts {};
        for (const QRect &box : boxes) {
            const int at = across ? box.center().x() : box.center().y();
            ++counts[size_t(std::clamp(at * printBands / std::max(length, 1), 0, printBands - 1))];
        }
        std::array<int, printBands> sorted = counts;
        std::nth_element(sorted.begin(), sorted.begin() + printBands / 2, sorted.end());
        const double least = std::max(printBandFloor * sorted[printBands / 2],
            printBandShare * *std::max_element(counts.cbegin(), counts.cend()));
        int first = 0, last = printBands - 1;
        while (first < last && counts[size_t(first)] < least)
            ++first;
        while (last > first && counts[size_t(last)] < least)
            --last;
        return { std::max(0, first - printBandMargin) * length / printBands,
            std::min(printBands, last + 1 + printBandMargin) * length / printBands };
    };
    if (boxes.isEmpty())
        return whole;
    const auto [left, right] = extent(size.width(), true);
    const auto [top, bottom] = extent(size.height(), false);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(whole);
}

// The whole image taken for the paper.
FoundPaper wholeImage(const QImage &gray)
{
    FoundPaper all;
    all.inside = QRect(QPoint(0, 0), gray.size());
    all.outline = all.inside;
    return all;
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
    if (found.inside != whole && middlePrint) {
        const QList<QRect> print = printBoxes(source.get(), whole);
        if (printBesideOutweighs(print, found.inside, gray.size()))
            page.printElsewhere = printExtent(print, gray.size());
    }
    // A bright board beside the paper, lit better than the paper itself, is taken for it and holds no print;
    // read as it is, its grain keeps the recogniser busy for most of a minute and gives nothing. The whole
    // image is read instead when it holds print. Thresholded lighter, as faded print is, a board's grain looks
    // like characters: print is judged in the middle of the grey here.
    if (!middlePrint && found.inside != whole) {
        bool wholePrint = false;
        PreparedPage again = preparedFrom(gray, source.get(), wholeImage(gray), wholePrint);
        if (wholePrint)
            return again;
    }
    return page;
}

PreparedPage prepareWholePage(const QImage &gray)
{
    return preparePart(gray, QRect(QPoint(0, 0), gray.size()));
}

PreparedPage preparePart(const QImage &gray, const QRect &part)
{
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8)
        return unpreparedPage(gray);
    const Pix source = toPix(gray);
    if (!source)
        return unpreparedPage(gray);
    FoundPaper found = wholeImage(gray);
    if (const QRect inside = part.intersected(found.inside); !inside.isEmpty()) {
        found.inside = inside;
        found.outline = inside;
    }
    bool middlePrint = false;
    return preparedFrom(gray, source.get(), found, middlePrint);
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
