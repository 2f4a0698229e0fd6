// A photo or scan made ready for text recognition as a document recogniser does it: the paper found on the
// scanner's or table's background and cropped, its skew corrected, its light evened out and its contrast
// stretched, so that print showing through from the back and a grey background fade to white. Keeps the way
// back from the prepared image to the source image's normalised coordinates.
#pragma once

#include "Murello/Rect.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <optional>

namespace Murello {

// What a page's print promises a reading of it, in letters and digits: its blobs of ink about as tall as its
// characters (touching characters make one blob, broken ones two), those that stand in lines of print, and all.
struct PrintedCharacters
{
    int inLines = 0;
    int blobs = 0;
};

struct PreparedPage
{
    // Grayscale8; the paper, upright, dark print on white.
    QImage image;
    // The paper's part of the source image, in source pixels (the whole image when no paper stood out).
    QRect paper;
    // The rotation that made the paper's lines level, in degrees clockwise, about the image's centre.
    double skewDegrees = 0;
    QSize sourceSize;
    // The same paper turned alike, its contrast stretched but its light not evened out: evening out takes
    // the solid strokes of heavy type and logos for background and hollows them. Null when the page was not
    // prepared.
    QImage plainImage;
    // The middle height of the print's characters in pixels of the image, 0 when none were found.
    double textHeight = 0;
    PrintedCharacters printedCharacters;
    // Paper lying askew on the background is turned upright first, by this many degrees clockwise about the
    // centre of the paper's part of the source, and then cut at uprightOffset to the size the image has
    // before its lines are levelled.
    double paperTurnDegrees = 0;
    QPoint uprightOffset {};
    // Paper photographed at a slant shows as a trapezoid; it is warped to an upright rectangle instead of
    // turned, and this maps the rectangle's pixels back to the source's, relative to the paper's corner.
    bool perspectiveCorrected = false;
    QTransform warpedToPaper {};
    // Print lying sideways or upside down is read from the image turned by this many quarter turns clockwise
    // last of all, from an image of unturnedSize.
    int quarterTurns = 0;
    QSize unturnedSize {};
    // Paper was found, but what lies beside it holds print more densely than it does: what was taken for the
    // paper may be a bright part of the background (a white lid beside a greyish receipt). Then the part of the
    // source where the scan's print lies, in source pixels, which is read first.
    std::optional<QRect> printElsewhere;

    // The same page turned by quarter turns clockwise, its character height measured again when it now
    // stands the other way.
    PreparedPage turnedClockwise(int quarters) const;

    // A box of the prepared image, in its pixels, in normalised coordinates of the source image: the
    // bounding box of its corners turned back by the skew and the paper's turn or warp.
    Rect sourceBox(double left, double top, double right, double bottom) const;
};

// The source image as it is, with the identity mapping.
PreparedPage unpreparedPage(const QImage &gray);
// gray must be Grayscale8.
PreparedPage preparePage(const QImage &gray);
// The whole image made ready as a page, without looking for paper on it: for a scan whose paper, as found, held
// nothing to read. gray must be Grayscale8.
PreparedPage prepareWholePage(const QImage &gray);
// The part of the image, in its pixels, made ready as a page without looking for paper in it.
PreparedPage preparePart(const QImage &gray, const QRect &part);
// The quarter turns clockwise that stand the page's print upright, as the shapes of its letters tell it (their
// ascenders and descenders): 2 for print clearly upside down, 1 or 3 for print clearly lying sideways on a page
// wider than tall, 0 when it stands upright or the letters do not tell. gray must be Grayscale8, dark print on
// white.
int uprightTurnsByLetters(const QImage &gray);
// The bright paper on a darker background in source pixels, or the whole image when none stands out.
QRect findPaper(const QImage &gray);
// The page with the bars of its bar codes painted over in the paper's white, the print around them left as it
// is; the page itself when it has none. gray must be Grayscale8, at the resolution given.
QImage withoutBars(const QImage &gray, double dotsPerInch);

} // namespace Murello
