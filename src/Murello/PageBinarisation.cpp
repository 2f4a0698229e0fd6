// Telling a page's print in black and white: thresholded in the middle of its grey or, where thermal print has
// faded, lighter; and the heights of its characters measured on the result.
#include "Murello/PagePreparationSteps.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Murello::PageSteps {

namespace {

// Blobs of ink smaller than this are dots and dust, not characters; a page with fewer character blobs holds
// too little print to measure.
constexpr int smallestCharacter = 8;
constexpr int tallestCharacter = 200;
constexpr int leastCharacters = 20;
// The share of a page's pixels that its darkest ink fills at least; faded print is thresholded this far from
// that ink's grey towards white, where its strokes keep the heights they have in fresh print.
constexpr double faintestInkShare = 0.01;
constexpr double faintThreshold = 0.2;

// The boxes of the blobs of ink shaped like characters: neither specks nor rules, bars or pictures, which stand
// wider than twice their height.
std::vector<QRect> characterBoxes(PIX *binary)
{
    std::vector<QRect> found;
    std::unique_ptr<BOXA, BoxaDeleter> boxes(pixConnCompBB(binary, 8));
    if (!boxes)
        return found;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0 && h >= smallestCharacter && h <= tallestCharacter && w >= 2
            && w <= 2 * h)
            found.push_back(QRect(x, y, w, h));
    }
    return found;
}

// Blobs this near the middle height count as the print's characters: larger type, rules and specks stay out. A
// character of a line of print stands beside two others at least, no further off than a character's height and a
// half and level with them within a third of it; a photo's grain, of a character's size as it may be, rarely does.
constexpr double characterHeightSpread = 1.6;
constexpr double neighbourGap = 1.5;
constexpr double neighbourLevel = 1.0 / 3;
constexpr int leastNeighbours = 2;

// How many of the blobs stand in lines of print: of about the middle height, each beside its neighbours; blobs learns
// how many are of about the middle height.
PrintedCharacters charactersInLines(const std::vector<QRect> &boxes, double middle)
{
    std::vector<QRect> kept;
    for (const QRect &box : boxes) {
        if (box.height() >= middle / characterHeightSpread && box.height() <= middle * characterHeightSpread)
            kept.push_back(box);
    }
    // Neighbours lie in the same cell of a grid this coarse or in one beside it. Cells are counted from the image's
    // corner, so that the cells beside the first row and column are cells of their own, holding nothing.
    const int cell = std::max(1, int(std::ceil(4 * middle)));
    const auto cellOf = [cell](QPoint centre) { return QPoint(centre.x() / cell, centre.y() / cell); };
    const auto key = [](QPoint at) { return (qint64(at.x()) << 32) | quint32(at.y()); };
    QHash<qint64, QList<int>> grid;
    for (int i = 0; i < int(kept.size()); ++i)
        grid[key(cellOf(kept[size_t(i)].center()))].append(i);
    int inLines = 0;
    for (int i = 0; i < int(kept.size()); ++i) {
        const QRect &box = kept[size_t(i)];
        const QPoint at = cellOf(box.center());
        int neighbours = 0;
        for (int dx = -1; dx <= 1 && neighbours < leastNeighbours; ++dx) {
            for (int dy = -1; dy <= 1 && neighbours < leastNeighbours; ++dy) {
                const auto found = grid.constFind(key(at + QPoint(dx, dy)));
                if (found == grid.cend())
                    continue;
                for (const int j : *found) {
                    const QRect &other = kept[size_t(j)];
                    const int gap = std::max(box.left(), other.left()) - std::min(box.right(), other.right());
                    if (j != i && gap <= neighbourGap * middle
                        && std::abs(box.center().y() - other.center().y()) <= neighbourLevel * middle)
                        ++neighbours;
                }
            }
        }
        inLines += neighbours >= leastNeighbours;
    }
    return { inLines, int(kept.size()) };
}

// The middle height of the blobs shaped like characters, and how many of them stand in lines of print; 0 when there
// are too few to be print.
double characterHeight(PIX *binary, PrintedCharacters *characters = nullptr)
{
    const std::vector<QRect> boxes = characterBoxes(binary);
    if (characters)
        *characters = {};
    if (boxes.size() < leastCharacters)
        return 0;
    std::vector<int> heights;
    heights.reserve(boxes.size());
    for (const QRect &box : boxes)
        heights.push_back(box.height());
    std::nth_element(heights.begin(), heights.begin() + qsizetype(heights.size() / 2), heights.end());
    const double middle = heights[heights.size() / 2];
    if (characters)
        *characters = charactersInLines(boxes, middle);
    return middle;
}

// The page's part in black and white, its light evened out first.
Pix evenedBinary(PIX *gray, const QRect &part)
{
    const Pix clip = clipped(gray, part);
    const Pix even(clip ? pixBackgroundNormSimple(clip.get(), nullptr, nullptr) : nullptr);
    return Pix(even ? pixThresholdToBinary(even.get(), 128) : nullptr);
}

} // namespace


Pix printBinary(PIX *gray, double &textHeight, bool *middlePrint, PrintedCharacters *characters)
{
    textHeight = 0;
    if (characters)
        *characters = {};
    Pix binary(pixThresholdToBinary(gray, 128));
    if (!binary)
        return binary;
    textHeight = characterHeight(binary.get(), characters);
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
    PrintedCharacters lighterCharacters;
    const double height = lighter ? characterHeight(lighter.get(), &lighterCharacters) : 0;
    if (height == 0)
        return binary;
    if (characters)
        *characters = lighterCharacters;
    textHeight = height;
    return lighter;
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
    const std::vector<QRect> onBoard = characterBoxes(board.get());
    if (onBoard.size() < leastCharacters)
        return true;
    if (!bilevel)
        return false;
    // Either part, when clipped at all, holds pixels: neither area below is empty.
    const Pix paper = evenedBinary(gray, kept);
    if (!paper)
        return false;
    constexpr double boardShare = 0.2;
    const double onPaper = double(characterBoxes(paper.get()).size());
    return double(onBoard.size()) / (double(away.width()) * away.height())
        <= boardShare * onPaper / (double(kept.width()) * kept.height());
}

QList<QRect> printBoxes(PIX *gray, const QRect &part)
{
    QList<QRect> found;
    const Pix binary = part.isEmpty() ? Pix() : evenedBinary(gray, part);
    std::unique_ptr<BOXA, BoxaDeleter> boxes(binary ? pixConnCompBB(binary.get(), 8) : nullptr);
    if (!boxes)
        return found;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0 && h >= smallestCharacter && h <= tallestCharacter
            && w >= 2 && w <= 2 * h)
            found.append(QRect(part.x() + x, part.y() + y, w, h));
    }
    return found;
}

} // namespace Murello::PageSteps
