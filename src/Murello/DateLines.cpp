// Days are judged by the analysis's own date forms, so that a line read again counts as holding a day
// exactly when the analysis would find one in it.
#include "Murello/DateLines.h"

#include "Murello/HeadLines.h"
#include "Murello/ReceiptDay.h"
#include "Murello/TextFolding.h"
#include "Murello/ValueParsers.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace Murello::DateLines {

namespace {

int64_t thisYear()
{
    return QDate::currentDate().year();
}

constexpr int whiteMargin = 20;
// Darker than this is ink when following a barcode's bars down into the line.
constexpr int inkBelow = 160;

// Ink that runs down into the band from its top edge is a barcode's bars or the line above reaching in:
// each column's run of ink from the top is wiped, so that the bars' ends are not read as digits. Print
// that a bar touches loses at most the column under it.
void withoutInkFromAbove(QImage &band)
{
    // On faded paper the bars are grey: ink is what stands darker than halfway from the band's darkest to
    // its paper, when that is lighter than the usual mark.
    std::array<int, 256> counts {};
    for (int y = 0; y < band.height(); ++y) {
        const uchar *row = band.constScanLine(y);
        for (int x = 0; x < band.width(); ++x)
            ++counts[row[x]];
    }
    const qint64 pixels = qint64(band.width()) * band.height();
    int darkest = 0;
    while (darkest < 255 && counts[size_t(darkest)] == 0)
        ++darkest;
    int paper = 0;
    for (qint64 seen = 0; paper < 255 && (seen += counts[size_t(paper)]) < pixels / 2;)
        ++paper;
    const int ink = std::max(inkBelow, (darkest + paper) / 2);
    for (int x = 0; x < band.width(); ++x) {
        for (int y = 0; y < band.height() && band.scanLine(y)[x] < ink; ++y)
            band.scanLine(y)[x] = 255;
    }
}

} // namespace

QImage lineImage(const QImage &gray, const QRect &band, double scale, double deviation)
{
    QImage cut = gray.copy(band);
    withoutInkFromAbove(cut);
    cut = HeadLines::smoothed(cut, deviation);
    const QSize size(std::max(1, int(std::lround(cut.width() * scale))), std::max(1, int(std::lround(cut.height() * scale))));
    const QImage scaled = scale == 1 ? cut : cut.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image(scaled.width() + 2 * whiteMargin, scaled.height() + 2 * whiteMargin, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < scaled.height(); ++y)
        std::copy_n(scaled.constScanLine(y), scaled.width(), image.scanLine(y + whiteMargin) + whiteMargin);
    return image;
}

int lineMargin()
{
    return whiteMargin;
}

QRect lineRows(const QImage &gray, const QRect &band, int middle)
{
    const QRect inside = band.intersected(gray.rect());
    // A speck of grain is not a line's ink.
    const auto inked = [&gray, &inside](int y) {
        const uchar *row = gray.constScanLine(y);
        return std::count_if(row + inside.left(), row + inside.right() + 1, [](uchar value) { return value < inkBelow; })
            >= 2;
    };
    if (inside.isEmpty() || middle < inside.top() || middle > inside.bottom() || !inked(middle))
        return band;
    int top = middle;
    int bottom = middle;
    while (top > inside.top() && inked(top - 1))
        --top;
    while (bottom < inside.bottom() && inked(bottom + 1))
        ++bottom;
    while (top > inside.top() && !inked(top - 1))
        --top;
    while (bottom < inside.bottom() && !inked(bottom + 1))
        ++bottom;
    return QRect(inside.left(), top, inside.width(), bottom - top + 1);
}

bool holdsDate(const QString &text)
{
    return !ValueParsers::dates(fold(text), thisYear()).isEmpty();
}

bool isDigitLine(const QStringList &words)
{
    static const QRegularExpression amount(u"^[-+]?\\d+[.,]\\d{2}[^\\d]?$"_qs);
    // Beside a time of day, what looks like an amount is what the reading left of the day ("4.20" of
    // "30.04.20 09:58"): an item's or a total's line prints no time.
    const bool timed = std::any_of(words.cbegin(), words.cend(), isTime);
    int digits = 0;
    int letters = 0;
    for (const QString &word : words) {
        if (!timed && amount.match(word).hasMatch())
            return false;
        for (const QChar c : word) {
            digits += c.isDigit();
            letters += c.isLetter();
        }
    }
    return digits >= 3 && digits > letters;
}

bool isTime(const QString &word)
{
    static const QRegularExpression time(u"^([01]?\\d|2[0-3]):[0-5]\\d(:[0-5]\\d)?$"_qs);
    return time.match(word).hasMatch();
}

std::optional<QString> dateWord(const QString &word)
{
    // Either separator may be read as the other; a trailing one, or a separator, colon or quotation mark read
    // before the day, is the reading's, not the day's (".14,05,2020" beside "Datum:", "„04.").
    static const QRegularExpression form(
        u"^[.,:\"'\u201E\u201C\u201D\u201A\u2018\u2019]*(\\d{1,2})[.,](\\d{1,2})[.,](\\d{4}|\\d{2})[.,]?$"_qs);
    const QRegularExpressionMatch match = form.match(word);
    if (!match.hasMatch())
        return std::nullopt;
    const int day = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const QString year = match.captured(3);
    const int64_t fullYear = ValueParsers::expandedYear(year.toInt(), thisYear());
    if (!ReceiptDay { fullYear, month, day }.isValid())
        return std::nullopt;
    // One day, one writing: a reading that drops a leading zero ("2.03.20") votes for the same day.
    return QString::number(day).rightJustified(2, u'0') + u'.' + QString::number(month).rightJustified(2, u'0')
        + u'.' + year;
}

std::optional<DayWords> dayIn(const QStringList &words)
{
    const auto isSeparator = [](QChar c) { return c == u'.' || c == u','; };
    for (qsizetype first = 0; first < words.size(); ++first) {
        QString text = words[first];
        for (qsizetype last = first;; ++last) {
            // A digits-only reading puts a space beside a separator now and then ("06,05 ,2020"); words
            // apart without one stay apart.
            const bool joins = last + 1 < words.size() && !words[last + 1].isEmpty() && !text.isEmpty()
                && (isSeparator(text.back()) || isSeparator(words[last + 1].front()));
            // After a separator, the digits that follow are still the day's: "1.04.04," before "2020" is
            // no day of its own.
            const bool continues = joins && isSeparator(text.back())
                && std::all_of(words[last + 1].cbegin(), words[last + 1].cend(), [](QChar c) { return c.isDigit(); });
            if (!continues) {
                if (const std::optional<QString> day = dateWord(text))
                    return DayWords { *day, first, last };
            }
            if (!joins)
                break;
            text += words[last + 1];
        }
    }
    return std::nullopt;
}

namespace {

QHash<QString, int> dayVotes(const QList<QStringList> &readings)
{
    QHash<QString, int> votes;
    for (const QStringList &reading : readings) {
        if (const std::optional<DayWords> day = dayIn(reading))
            ++votes[day->day];
    }
    return votes;
}

} // namespace

std::optional<QString> agreedDate(const QList<QStringList> &readings, qsizetype views)
{
    const QHash<QString, int> votes = dayVotes(readings);
    std::optional<QString> best;
    int most = 0;
    bool tied = false;
    for (auto it = votes.cbegin(); it != votes.cend(); ++it) {
        if (2 * it.value() > views)
            return it.key();
        if (it.value() > most) {
            best = it.key();
            most = it.value();
            tied = false;
        } else if (it.value() == most) {
            tied = true;
        }
    }
    if (readings.size() < views || most < 2 || tied)
        return std::nullopt;
    return best;
}

std::optional<QString> unopposedDate(const QList<QStringList> &readings)
{
    const std::optional<DayWords> first = readings.isEmpty() ? std::nullopt : dayIn(readings.first());
    const QHash<QString, int> votes = dayVotes(readings);
    if (!first || votes.size() != 1 || votes.value(first->day) < 2)
        return std::nullopt;
    return first->day;
}

bool canStillAgree(const QList<QStringList> &readings, qsizetype views)
{
    const QHash<QString, int> votes = dayVotes(readings);
    const int most = votes.isEmpty() ? 0 : *std::max_element(votes.cbegin(), votes.cend());
    return most + std::max<qsizetype>(0, views - readings.size()) >= 2;
}

} // namespace Murello::DateLines
