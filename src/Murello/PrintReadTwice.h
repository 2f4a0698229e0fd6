// Print that the page reading gives twice: type printed double height is now and then cut into a line of
// its own over its top half, which the engine reads as scraps it is unsure of ("ET IMAIMACT 7" over
// "SUMME EUR 28,81"). Such scraps take the place of nothing: the line read sure of the same pixels holds
// the print.
#pragma once

#include <QList>
#include <QRectF>

#include <cstdint>

namespace Murello::PrintReadTwice {

struct Word
{
    QRectF box;
    // The engine's confidence in the word's line.
    float lineConfidence = 0;
    int64_t line = 0;
};

// For each word, whether it is such a scrap: most of its box lies within a word of another line that stands
// taller, a line the engine is sure of and far surer of than of the word's own.
QList<bool> scraps(const QList<Word> &words);

} // namespace Murello::PrintReadTwice
