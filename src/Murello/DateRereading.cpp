// Lines of digits read again alone, smoothed and at several sizes, for the day they agree on.
#include "Murello/RecognitionPasses.h"

#include "Murello/DateLines.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Murello::RecognitionPasses {

namespace {

// Lines of digits are read again smoothed (thermal print's dots close into strokes) at several sizes; the
// day most of them agree on is taken, since any one size misreads a digit now and then ("02.09.20"). Sizes
// near the page's own read digits best and enlargements worst (a 5 becomes a 9 or a 6), so the views keep
// to them, the cheaper first among those that read alike well.
const BandView dateLineViews[] { { 0.75, 0.8 }, { 1.25, 0.8 }, { 1.0, 0.8 }, { 1.5, 0.8 } };
// At most this many lines are read again, those with a time of day first: the day stands beside it.
constexpr int mostDateLines = 4;
constexpr char digitCharacters[] = "0123456789.,:/- ";
// How far beside the page reading's day its line is read again, in heights of the line's print.
constexpr double dayReach = 1.0;

struct DateLine
{
    int64_t line;
    QRectF box;
    bool timed;
    // The line's words as the page reading gave them when they hold a day: that reading has a vote too.
    QStringList pageReading;
    // Where the page reading's day stands across the line, when it found one: only that needs reading again.
    std::optional<QRectF> dayBox;
};

// Where a day found in a line's words stands: the boxes of the words it stands in, together.
template <typename BoxOf> QRectF dayBoxOf(const DateLines::DayWords &day, BoxOf boxOf)
{
    QRectF box = boxOf(day.first);
    for (qsizetype i = day.first + 1; i <= day.last; ++i)
        box = box.united(boxOf(i));
    return box;
}

// The lines of digits of a page reading, those with a time of day first; when the reading holds a day, the
// line of digits it stands in alone, whose day the readings confirm or mend; none when it stands in words.
QList<DateLine> dateLineCandidates(const QList<ReadWord> &words)
{
    std::map<int64_t, QList<qsizetype>> lines;
    for (qsizetype i = 0; i < words.size(); ++i)
        lines[words[i].line].append(i);
    QList<DateLine> candidates;
    for (const auto &[line, indices] : lines) {
        QStringList texts;
        std::vector<double> tops;
        std::vector<double> bottoms;
        std::optional<QRectF> time;
        for (const qsizetype i : indices) {
            texts.append(words[i].text);
            tops.push_back(words[i].box.top());
            bottoms.push_back(words[i].box.bottom());
            if (!time && DateLines::isTime(words[i].text))
                time = words[i].box;
        }
        const bool holdsDay = DateLines::holdsDate(texts.join(u' '));
        if (!DateLines::isDigitLine(texts)) {
            if (holdsDay)
                return {};
            continue;
        }
        // The print's extent: a time of day is read well and stands as tall as the day beside it; else the
        // middle of the words', since a word merged with a barcode's bars above it stands taller.
        std::nth_element(tops.begin(), tops.begin() + qsizetype(tops.size() / 2), tops.end());
        std::nth_element(bottoms.begin(), bottoms.begin() + qsizetype(bottoms.size() / 2), bottoms.end());
        const double top = tops[tops.size() / 2];
        const QRectF box = time.value_or(QRectF(0, top, 1, std::max(1.0, bottoms[bottoms.size() / 2] - top)));
        if (holdsDay) {
            std::optional<QRectF> dayBox;
            if (const std::optional<DateLines::DayWords> day = DateLines::dayIn(texts))
                dayBox = dayBoxOf(*day, [&words, &inLine = indices](qsizetype i) { return words[inLine[i]].box; });
            return { { line, box, time.has_value(), texts, dayBox } };
        }
        candidates.append({ line, box, time.has_value(), {}, std::nullopt });
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const DateLine &a, const DateLine &b) { return a.timed && !b.timed; });
    if (candidates.size() > mostDateLines)
        candidates.resize(mostDateLines);
    return candidates;
}

// The day agreed on by the readings of the line at the dateLineViews and the page reading's, where the first
// reading of the line that gave it saw it; none when they do not agree. A view is read only while the votes
// could still agree.
std::optional<ReadWord> agreedDay(
    tesseract::TessBaseAPI &api, const QImage &gray, const DateLine &line, double grain, const Deadline &deadline)
{
    // The whole width: a day dropped from the reading has no word left to say where it stood. A day the page
    // reading gave is read alone with a little of the line either side, so that neither the letters nor the
    // numbers beside it are read as digits of it, and a narrower image is read sooner.
    const double margin = 0.25 * line.box.height();
    const double reach = dayReach * line.box.height();
    // The columns of a day with the reach either side.
    const auto aroundDay = [reach](const QRectF &day) {
        const int left = int(std::floor(day.left() - reach));
        return std::pair { left, int(std::ceil(day.right() + reach)) - left };
    };
    const auto [left, width] = line.dayBox ? aroundDay(*line.dayBox) : std::pair { 0, gray.width() };
    QRect band = DateLines::lineRows(gray,
        QRect(left, int(line.box.top() - margin), width, int(std::ceil(line.box.height() + 2 * margin)))
            .intersected(gray.rect()),
        int(std::lround(line.box.center().y())));
    if (band.height() < 4)
        return std::nullopt;
    QList<QStringList> readings;
    if (!line.pageReading.isEmpty())
        readings.append(line.pageReading);
    const qsizetype views = qsizetype(std::size(dateLineViews)) + readings.size();
    QList<QList<ReadWord>> wordsRead;
    std::optional<QString> agreed;
    bool narrowed = line.dayBox.has_value();
    for (BandView view : dateLineViews) {
        view.deviation *= grain;
        if (deadline.hasPassed() || agreed || !DateLines::canStillAgree(readings, views))
            break;
        std::optional<QList<ReadWord>> viewWords = readLineView(api, gray, band, view, line.line, deadline);
        if (!viewWords)
            break;
        const QStringList texts = textsOf(*viewWords);
        wordsRead.append(std::move(*viewWords));
        readings.append(texts);
        // The first view that finds a day across the width says where it stands: the further views read it
        // alone with a little of the line either side, as they read a day the page reading gave, and sooner.
        if (const std::optional<DateLines::DayWords> day = narrowed ? std::nullopt : DateLines::dayIn(texts)) {
            const QList<ReadWord> &read = wordsRead.last();
            const auto [dayLeft, dayWidth] = aroundDay(dayBoxOf(*day, [&read](qsizetype i) { return read[i].box; }));
            band = QRect(dayLeft, band.y(), dayWidth, band.height()).intersected(band);
            narrowed = true;
        }
        agreed = DateLines::agreedDate(readings, views);
        // The page reading's day read alike from the line's own image stands while no view read another: the
        // further views are there to settle a day the readings disagree on. A view that read no day at all
        // does not disagree.
        if (!agreed && !line.pageReading.isEmpty())
            agreed = DateLines::unopposedDate(readings);
    }
    if (!agreed)
        return std::nullopt;
    // The views' readings follow the page reading's, when it had one.
    const qsizetype firstView = readings.size() - wordsRead.size();
    for (qsizetype view = 0; view < wordsRead.size(); ++view) {
        const QList<ReadWord> &read = wordsRead[view];
        const std::optional<DateLines::DayWords> day = DateLines::dayIn(readings[firstView + view]);
        if (!day || day->day != *agreed)
            continue;
        ReadWord word = read[day->first];
        // A day the page reading saw stays where it saw it, and any day stands as tall as its line: the view's
        // box may take in a stroke of the lines beside, and the day would stand in two lines.
        const QRectF seen = dayBoxOf(*day, [&read](qsizetype i) { return read[i].box; });
        word.box = line.dayBox ? *line.dayBox : QRectF(seen.left(), line.box.top(), seen.width(), line.box.height());
        word.text = *agreed;
        word.line = line.line;
        word.confidence = std::max(word.confidence, agreedConfidence);
        return word;
    }
    return std::nullopt;
}

// The day takes the place of the words of its line it covers, in its line's order: after the last of the
// line's other words to its left, else where the line begins.
void placeDay(QList<ReadWord> &words, const ReadWord &day)
{
    const auto covered = [&day](const ReadWord &word) {
        return word.line == day.line && word.box.center().x() >= day.box.left()
            && word.box.center().x() <= day.box.right();
    };
    qsizetype at = std::find_if(words.cbegin(), words.cend(), [&day](const ReadWord &word) { return word.line == day.line; })
        - words.cbegin();
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].line == day.line && !covered(words[i]) && words[i].box.left() < day.box.left())
            at = i + 1;
    }
    at -= std::count_if(words.cbegin(), words.cbegin() + at, covered);
    words.removeIf(covered);
    words.insert(at, day);
}

} // namespace

void rereadDateLines(
    tesseract::TessBaseAPI &api, const QImage &gray, QList<ReadWord> &words, double grain, const Deadline &deadline)
{
    if (gray.isNull() || words.isEmpty())
        return;
    const QList<DateLine> candidates = dateLineCandidates(words);
    if (candidates.isEmpty())
        return;
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    api.SetVariable("tessedit_char_whitelist", digitCharacters);
    for (const DateLine &candidate : candidates) {
        if (const std::optional<ReadWord> day = agreedDay(api, gray, candidate, grain, deadline)) {
            placeDay(words, *day);
            break;
        }
    }
    api.SetVariable("tessedit_char_whitelist", "");
}

} // namespace Murello::RecognitionPasses
