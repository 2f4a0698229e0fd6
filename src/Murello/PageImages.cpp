// A page's image as Leptonica holds it and as Qt does, and the grey measures of its columns and rows that the
// steps of its preparation share.
#include "Murello/PagePreparationSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Murello::PageSteps {

// Expects one byte per pixel, as Grayscale8 has, and checks neither format nor size; the result is
// a copy that owns its pixels, or null when Leptonica cannot make it.
Pix toPix(const QImage &gray)
{
    Pix pix(pixCreate(gray.width(), gray.height(), 8));
    if (!pix)
        return pix;
    l_uint32 *data = pixGetData(pix.get());
    const int wordsPerLine = pixGetWpl(pix.get());
    // A row 10 pixels wide has 2 whole words, which move pixels 0 to 7; the loop after them sets
    // pixels 8 and 9 singly.
    const int wholeWords = gray.width() / 4;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *source = gray.constScanLine(y);
        // Widened before multiplying, so that the offset of a late row in a huge image does not
        // overflow an int.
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
    // Set whatever resolution the source states.
    pixSetResolution(pix.get(), 300, 300);
    return pix;
}

QImage toImage(PIX *pix)
{
    const int width = int(pixGetWidth(pix));
    const int height = int(pixGetHeight(pix));
    QImage image(width, height, QImage::Format_Grayscale8);
    // Qt gives a null image for an empty size or when memory runs out; its rows must not be
    // written.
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
            // Shifts undo the packing of toPix whatever the machine's byte order.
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

Pix clipped(PIX *pix, const QRect &rect)
{
    BOX *region = boxCreate(rect.x(), rect.y(), rect.width(), rect.height());
    Pix part(pixClipRectangle(pix, region, nullptr));
    // The box serves only the clipping and is freed here; the part belongs to the caller.
    boxDestroy(&region);
    return part;
}

int cropInset(int width, int height)
{
    // A longest side of 4200 pixels gives 5, one of 2000 gives the least, 3.
    return std::max(3, int(std::ceil(0.001 * std::max(width, height))));
}

QRect unreduced(const QRect &box, double scale)
{
    // With a scale of 0.3, x 10 becomes 33 and width 10 becomes 34. The scale must not be 0.
    return QRect(int(std::floor(box.x() / scale)), int(std::floor(box.y() / scale)), int(std::ceil(box.width() / scale)),
        int(std::ceil(box.height() / scale)));
}

// The range excludes `to` and must lie inside the image, step must be positive, and part at least
// 2, since 1 would index past the last value.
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
    // An empty range reads as black.
    if (values.empty())
        return 0;
    // Orders only as far as the wanted rank: of ten values, part 2 takes the sixth smallest; part
    // 20 takes the darkest of any fewer than twenty.
    std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / size_t(part)), values.end());
    return values[values.size() / size_t(part)];
}

int middleGrey(PIX *gray, bool column, int at, int from, int to)
{
    return rankedGrey(gray, column, at, from, to, 4, 2);
}

} // namespace Murello::PageSteps
