// The passes of a page's text recognition that read parts of it again: the engine's words as it gives them,
// and the head's name lines and the lines of digits read again alone, band by band (WordReading,
// HeadRereading, DateRereading). TextRecognizer runs them in turn.
#pragma once

#include "Murello/Deadline.h"

#include <tesseract/baseapi.h>

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace Murello::RecognitionPasses {

// The resolution of scans that state none.
constexpr double assumedDotsPerInch = 300;

struct ReadWord
{
    QString text;
    QRectF box;
    float confidence = 0;
    int64_t line = 0;
};


// The engine's words after a recognition of an image that shows the prepared page's pixels from origin at
// scale, lines numbered from firstLine on.
QList<ReadWord> readResults(tesseract::TessBaseAPI &api, QPointF origin, double scale, int64_t firstLine);
// Whether the engine read the image before the deadline (or the deadline passed while it read, leaving the words
// it had).
bool recognizeImage(
    tesseract::TessBaseAPI &api, const QImage &gray, const Deadline &deadline, double dotsPerInch = assumedDotsPerInch);

// A line the page reading is sure of: read with confidence and holding a word's worth of letters.
constexpr float sureLineConfidence = 0.8f;

// A line of a reading: the engine's confidence in it and the letters it holds.
struct ReadLine
{
    float confidence = 0;
    int letters = 0;

    bool isSure() const { return confidence >= sureLineConfidence && letters >= 4; }
};


// The number a line read after these words takes: one past the highest of theirs.
int64_t lineAfter(const QList<ReadWord> &words);
QHash<int64_t, ReadLine> linesOf(const QList<ReadWord> &words);

// Band images are read in these sizes and smoothings; what most of them, and at least two, read alike is
// taken.
struct BandView
{
    double scale;
    double deviation;
};

// A line's band of the grey page read alone at a view (DateLines::lineImage), its words in the page's pixels
// and numbered as the line; none when the engine read nothing in time.
std::optional<QList<ReadWord>> readLineView(tesseract::TessBaseAPI &api, const QImage &gray, const QRect &band,
    const BandView &view, int64_t line, const Deadline &deadline);
QStringList textsOf(const QList<ReadWord> &words);
// Readings that agree with this confidence at least are taken.
constexpr float agreedConfidence = 0.9f;

// The head above the page's first sure line is read again band by band: a shop's name printed only as a
// logo or in heavy type is taken by the page analysis for a picture, or its strokes for other letters.
// A band's reading replaces the page reading's words there only when images of different sizes and
// smoothings agree on it; the smoothings are scaled by the grain (see recognizeWords).
void rereadHead(
    tesseract::TessBaseAPI &api, const QImage &gray, QList<ReadWord> &words, double grain, const Deadline &deadline);
// The first sure lines of a till receipt's page reading, top first; the head's lines read again (numbered from
// readBefore on) have had their vote.
void rereadNameLines(
    tesseract::TessBaseAPI &api, const QImage &gray, QList<ReadWord> &words, int64_t readBefore, const Deadline &deadline);
// A page reading without any day has its lines of digits read again across the page's width, digits and
// their separators only, until one gives a day its readings agree on; a day read in a line of digits is read
// again alike, since the page reading misreads one of its digits now and then ("02.06.2020" for "02.05.2020").
void rereadDateLines(
    tesseract::TessBaseAPI &api, const QImage &gray, QList<ReadWord> &words, double grain, const Deadline &deadline);

} // namespace Murello::RecognitionPasses
