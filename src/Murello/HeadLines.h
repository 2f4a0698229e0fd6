// The head of a receipt above its first well-read line, where a shop often prints its name only as a logo:
// the bands of ink there that stand taller than the print, the images a second reading takes of them, and
// the vote that keeps a reading only when images of different sizes agree on it.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace Murello {

namespace HeadLines {

// The bands of rows above headBottom (pixels of the prepared grey page) that hold dark ink and stand at
// least 1.4 and at most 8 times the print's line height, top first, each cut to the columns its ink
// spans. At most three, the tallest kept.
QList<QRect> tallBands(const QImage &gray, int headBottom, double lineHeight);

// The image smoothed with a Gaussian of the deviation in pixels (edges repeated); the image itself at 0.
QImage smoothed(const QImage &gray, double deviation);

// The band smoothed with a Gaussian of the deviation (in pixels of the page; none at 0), at the scale, with a
// white margin, as black ink on white: heavy and stylised type reads better without the grey of its edges
// and the grain of its strokes.
QImage bandImage(const QImage &gray, const QRect &band, double scale, double deviation);
// The white margin bandImage puts around the band, in pixels of its image.
int bandMargin();

// The reading that most of the readings give alike, and at least two (compared by their letters and digits,
// case apart; readings of fewer than three letters have no vote), the first of them as read; on a tie the one
// that reached its count first. None when no two agree.
std::optional<QString> agreedReading(const QStringList &readings);
// Whether agreedReading of these readings and of any further ones, up to views in all, gives the same.
bool readingIsSettled(const QStringList &readings, qsizetype views);

} // namespace HeadLines

} // namespace Murello
