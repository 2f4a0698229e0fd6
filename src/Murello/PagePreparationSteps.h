// The steps that make a page ready for recognition, each in a file of its own: the page's images as
// Leptonica holds them (PageImages), finding the paper on its background (PaperSearch, PaperEdges),
// evening out its light (LightEvening), straightening it (PageStraightening) and telling its print in black
// and white (PageBinarisation). PagePreparation runs them in turn.
#pragma once

#include "Murello/PagePreparation.h"

#include <leptonica/allheaders.h>

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSizeF>

#include <array>
#include <memory>
#include <optional>

namespace Murello::PageSteps {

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

// How much darker than the paper's white the background must be.
constexpr int paperContrast = 30;
// Paper lying this much askew on the background is stood upright before it is cropped: its bounding box would
// take in wedges of background, and a crop inside its edges would cut off the print at its corners.
constexpr double smallestPaperTilt = 0.5;

// The page's images: Leptonica's pixels and Qt's, and the grey measures the steps share.
Pix toPix(const QImage &gray);
QImage toImage(PIX *pix);
// The part of the image inside the rectangle, in pixels of the image; null when nothing of it lies inside.
Pix clipped(PIX *pix, const QRect &rect);
// The background's shadowed border would be read as bars and dashes before every line; a crop keeps this
// many pixels inside the paper's edges in an image of the size.
int cropInset(int width, int height);
// A box of the reduced search image in pixels of the image it was reduced from by the scale.
QRect unreduced(const QRect &box, double scale);
// The grey of a column (or row) between from and to, of every step-th pixel, that a part of them lies at or
// below: the middle for 2, the darkest twentieth for 20.
int rankedGrey(PIX *gray, bool column, int at, int from, int to, int step, int part);
// The middle grey of every fourth pixel of a column (or row) between from and to.
int middleGrey(PIX *gray, bool column, int at, int from, int to);

// Finding the paper.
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

// The bright paper on a darker background, as the reduced search and the edges in full resolution find it.
FoundPaper findPaperIn(PIX *gray);

// The bright part of a reduced image, as `brightMask` finds it, with the box of its largest piece.
struct BrightArea
{
    Pix mask;
    QRect box;
};

// The part of a reduced image at least as bright as the threshold, speckles opened away and rules printed across
// it bridged; null when Leptonica fails.
Pix brightMask(PIX *smooth, int threshold);
// The box of a mask's largest piece; none when the pieces cannot be found.
std::optional<QRect> largestPiece(PIX *mask);

// The paper's edges near those of the coarse box, reach pixels in either direction: on each side, the first
// column or row from the outside inwards whose middle grey, and that of the two after it, is paper. Paper is
// as light as paperGrey; without it, where the light falls off across the paper, as light as the paper's own
// line inside the coarse edge, less the contrast of what lies beside it.
QRect refinedEdges(PIX *gray, const QRect &coarse, int reach, std::optional<int> paperGrey, int contrast);
// The slope (columns per row) of a side of the paper in the mask, fitted through the first (or last) paper
// pixel of each row of its middle part; none when the side is too ragged to be a cut edge.
std::optional<double> sideSlope(PIX *mask, int x0, int y0, int w, int h, bool left);
// The corners of paper photographed at a slant (top left, top right, bottom right, bottom left, in source
// pixels), found as the meeting points of its four sides; none when a side is not found as a straight line or
// the corners form a rectangle, which the upright turn serves.
std::optional<std::array<QPointF, 4>> slantedCorners(PIX *gray, PIX *mask, const QRect &box, double scale);

// Evening out the light.
// The smoothed search image with the paper's light, as far as the mask found it, evened out over the image.
Pix evenedLight(PIX *smooth, PIX *mask, const QRect &box, int white);
// The bright area grown into the dimmer paper beside it; none where it grows into nothing but a card or board.
std::optional<BrightArea> grownArea(PIX *smooth, const BrightArea &area, int white);
// The paper with its light evened out and its contrast stretched, and the same stretched as it is lit.
struct EvenedPaper
{
    Pix stretched;
    Pix plain;
};
EvenedPaper evenedPaper(PIX *paper);

// Straightening.
// The size of the rectangle that, turned by the angle, has a bounding box of this size; none when no such
// rectangle fits.
std::optional<QSizeF> turnedRectangleSize(QSizeF box, double degrees);
// The paper cut from the source and stood upright: warped where it was photographed at a slant, turned where
// it lies askew, cut out where it lies level; the page learns the way back. Null when that fails.
Pix straightenedPaper(PIX *source, const FoundPaper &found, PreparedPage &page);
// The evened paper and its plain twin turned so that the print of the binary lies level; null ones where it
// lies level already. The page learns the turn.
struct LevelledPaper
{
    Pix image;
    Pix plain;
};
LevelledPaper levelledPaper(PIX *binary, const EvenedPaper &evened, PreparedPage &page);

// Telling print in black and white.

// The prepared page in black and white with the height of its characters. Print is thresholded in the middle
// of the grey; faded thermal print, whose strokes stretch no darker than a light grey, falls apart there into
// specks, and is thresholded again a little lighter than its darkest hundredth. middlePrint tells whether the
// middle threshold found characters; characters learns how many blobs stand about as tall as the print's characters.
Pix printBinary(PIX *gray, double &textHeight, bool *middlePrint = nullptr, PrintedCharacters *characters = nullptr);
// Whether what a cut leaves beside the paper holds no print, so that it is a board.
bool holdsNoPrint(PIX *gray, const QRect &away, const QRect &kept, bool bilevel);
// The boxes of the blobs shaped like characters in the part, its light evened out first, in pixels of the image.
QList<QRect> printBoxes(PIX *gray, const QRect &part);

} // namespace Murello::PageSteps
