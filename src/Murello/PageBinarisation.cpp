// Telling a page's print in black and white: thresholded in the middle of its grey or, where thermal print has
// faded, lighter; and the heights of its characters measured on the result.
#include "Murello/PagePreparationSteps.h"

#include <algorithm>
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

// The page's part in black and white, its light evened out first.
Pix evenedBinary(PIX *gray, const QRect &part)
{
    const Pix clip = clipped(gray, part);
    const Pix even(clip ? pixBackgroundNormSimple(clip.get(), nullptr, nullptr) : nullptr);
    return Pix(even ? pixThresholdToBinary(even.get(), 128) : nullptr);
}

} // namespace


Pix printBinary(PIX *gray, double &textHeight, bool *middlePrint)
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
