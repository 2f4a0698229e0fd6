// A till receipt always prints its day, mostly in a line of digits beside the time and the till's numbers,
// which a barcode above it or faint thermal print can make the page reading drop or garble ("0.0420 09:58").
// When a page reading holds no day at all, its lines of digits are read again one at a time with only digits
// and their separators allowed; these are the rules that pick the lines and judge what the readings give.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace Murello::DateLines {

// The band of the grey page, smoothed by the deviation (none at 0) and enlarged by the scale, kept grey (thin
// thermal digits break apart under a threshold), ink reaching in from above wiped, with a white margin of
// lineMargin() pixels around it.
QImage lineImage(const QImage &gray, const QRect &band, double scale, double deviation);
int lineMargin();
// The rows of the band that the line through the middle row takes, with the white rows beside it up to the
// ink of the lines above and below: a single-line reading that sees the halves of a second line reads
// neither. The band itself when the middle row holds no ink.
QRect lineRows(const QImage &gray, const QRect &band, int middle);

// Whether the words of a read line hold a day in any of the forms the analysis reads.
bool holdsDate(const QString &text);
// A line of mostly digits (at least three, and more than its letters) that holds no amount: where a
// till's number, its day and its time stand. Item and total lines hold amounts and are not read again.
bool isDigitLine(const QStringList &words);
// Whether a word is a time of day ("09:58", "16:14:45").
bool isTime(const QString &word);
// A word of a digits-only reading that is a valid day, day first, written with dots and two-digit day and
// month ("30,04.20" gives "30.04.20", "2.3.2020" gives "02.03.2020"); none otherwise.
std::optional<QString> dateWord(const QString &word);
// The first valid day in a reading's words, as dateWord writes it, and the words it stands in: one word, or
// neighbours that a space beside a separator parted ("06,05" ",2020").
struct DayWords
{
    QString day;
    qsizetype first = 0;
    qsizetype last = 0;
};
std::optional<DayWords> dayIn(const QStringList &words);
// The day that the readings of a line agree on (each reading's words, the first day dayIn finds counted): the
// day more than half of all views give, as soon as it has that many; once every view is read, the day
// given most often and at least twice, when no other is given as often. None otherwise.
std::optional<QString> agreedDate(const QList<QStringList> &readings, qsizetype views);
// The day the first reading gives when another gives it too and none gives another day; none otherwise.
std::optional<QString> unopposedDate(const QList<QStringList> &readings);
// Whether reading the views still unread could yet give a day agreedDate takes: not when even all of them
// giving the day read most often so far would leave it with fewer than two votes.
bool canStillAgree(const QList<QStringList> &readings, qsizetype views);

} // namespace Murello::DateLines
