// The head of a page read again band by band, and a till receipt's first sure lines read again alone, for the
// shop's name.
#include "Murello/RecognitionPasses.h"

#include "Murello/DateLines.h"
#include "Murello/HeadLines.h"
#include "Murello/Lookalikes.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Murello::RecognitionPasses {

namespace {

// smoothed away instead of read as strokes. The heights that read names most often come first, the cheaper
// first among those that read alike well.
struct HeadView
{
    double height;
    double deviation;
};
const HeadView headViews[] { { 72, 1.0 }, { 40, 1.0 }, { 72, 0 }, { 0, 1.0 } };

// A shop whose logo holds no name prints it in one of the first well-read lines below the head ("Marktkauf
// Lehr"), often under a line of advertising, and read within the page one of its letters now and then comes
// out as another ("Marktkaut"). Those lines are read again alone, at the page's size and enlarged, and what
// two of the three readings give alike is taken; mostly the first view agrees with the page reading and
// settles it. The enlargement doubles the line: each pixel of a thermal print's dots becomes four alike, where
// one by half gives them uneven strokes, and read the "f" of that name as a "t" on scans at 200 dpi and on
// strongly compressed ones.
const BandView nameLineViews[] { { 1.0, 0 }, { 2.0, 0 } };
constexpr int nameLines = 2;

// The line's words read again alone, when the views and the page reading agree on another reading of them.
std::optional<QList<ReadWord>> agreedLine(tesseract::TessBaseAPI &api, const QImage &gray, const QList<ReadWord> &words,
    int64_t line, const Deadline &deadline)
{
    QRectF box;
    QStringList texts;
    for (const ReadWord &word : words) {
        if (word.line == line) {
            box = box.isNull() ? word.box : box.united(word.box);
            texts.append(word.text);
        }
    }
    const double margin = 0.25 * box.height();
    const QRect band = DateLines::lineRows(gray,
        QRect(0, int(std::floor(box.top() - margin)), gray.width(), int(std::ceil(box.height() + 2 * margin)))
            .intersected(gray.rect()),
        int(std::lround(box.center().y())));
    if (band.height() < 4)
        return std::nullopt;
    QStringList readings { texts.join(u' ') };
    const qsizetype views = qsizetype(std::size(nameLineViews)) + 1;
    QList<QList<ReadWord>> wordsRead;
    for (const BandView &view : nameLineViews) {
        if (deadline.hasPassed() || HeadLines::readingIsSettled(readings, views))
            break;
        std::optional<QList<ReadWord>> read = readLineView(api, gray, band, view, line, deadline);
        if (!read)
            break;
        readings.append(textsOf(*read).join(u' '));
        wordsRead.append(std::move(*read));
    }
    const std::optional<QString> agreed = HeadLines::agreedReading(readings);
    if (!agreed || *agreed == readings.first())
        return std::nullopt;
    const qsizetype chosen = readings.indexOf(*agreed) - 1;
    if (chosen < 0 || chosen >= wordsRead.size())
        return std::nullopt;
    QList<ReadWord> replacement = wordsRead[chosen];
    for (ReadWord &word : replacement) {
        word.line = line;
        word.confidence = std::max(word.confidence, agreedConfidence);
    }
    return replacement;
}

} // namespace


void rereadHead(
    tesseract::TessBaseAPI &api, const QImage &gray, QList<ReadWord> &words, double grain, const Deadline &deadline)
{
    if (gray.isNull())
        return;
    const QHash<int64_t, ReadLine> lines = linesOf(words);
    std::vector<double> heights;
    for (const ReadWord &word : words)
        heights.push_back(word.box.height());
    if (heights.empty())
        return;
    std::nth_element(heights.begin(), heights.begin() + qsizetype(heights.size() / 2), heights.end());
    const double lineHeight = heights[heights.size() / 2];
    double headBottom = gray.height() / 2.0;
    bool sure = false;
    for (const ReadWord &word : words) {
        if (lines.value(word.line).isSure() && word.box.top() < headBottom) {
            headBottom = word.box.top();
            sure = true;
        }
    }
    if (!sure)
        return;
    int64_t nextLine = lineAfter(words);
    QList<ReadWord> head;
    QList<QRect> reread;
    for (const QRect &band : HeadLines::tallBands(gray, int(headBottom), lineHeight)) {
        QStringList readings;
        QList<QList<ReadWord>> wordsRead;
        for (const auto &[height, deviation] : headViews) {
            if (deadline.hasPassed())
                return;
            // Once the vote cannot change, the other views would only confirm it.
            if (HeadLines::readingIsSettled(readings, qsizetype(std::size(headViews))))
                break;
            const double scale = height > 0 ? height / band.height() : 1.0;
            const QImage image = HeadLines::bandImage(gray, band, scale, deviation * grain);
            if (!recognizeImage(api, image, deadline))
                break;
            const double margin = HeadLines::bandMargin() / scale;
            QList<ReadWord> read = readResults(api, QPointF(band.x() - margin, band.y() - margin), scale, nextLine);
            QStringList texts;
            for (ReadWord &word : read) {
                word.text = Lookalikes::asName(word.text);
                texts.append(word.text);
            }
            readings.append(texts.join(u' '));
            wordsRead.append(read);
        }
        const std::optional<QString> agreed = HeadLines::agreedReading(readings);
        if (!agreed)
            continue;
        const qsizetype chosen = readings.indexOf(*agreed);
        for (ReadWord word : wordsRead[chosen]) {
            word.confidence = std::max(word.confidence, agreedConfidence);
            nextLine = std::max(nextLine, word.line + 1);
            head.append(word);
        }
        reread.append(band);
    }
    if (reread.isEmpty())
        return;
    words.removeIf([&reread](const ReadWord &word) {
        const double middle = word.box.center().y();
        return std::any_of(reread.cbegin(), reread.cend(),
            [middle](const QRect &band) { return middle >= band.top() && middle <= band.bottom(); });
    });
    words = head + words;
}

std::optional<QList<ReadWord>> readLineView(tesseract::TessBaseAPI &api, const QImage &gray, const QRect &band,
    const BandView &view, int64_t line, const Deadline &deadline)
{
    const QImage image = DateLines::lineImage(gray, band, view.scale, view.deviation);
    if (!recognizeImage(api, image, deadline))
        return std::nullopt;
    const double whiteMargin = DateLines::lineMargin() / view.scale;
    return readResults(api, QPointF(band.x() - whiteMargin, band.y() - whiteMargin), view.scale, line);
}

QStringList textsOf(const QList<ReadWord> &words)
{
    QStringList texts;
    for (const ReadWord &word : words)
        texts.append(word.text);
    return texts;
}

void rereadNameLines(
    tesseract::TessBaseAPI &api, const QImage &gray, QList<ReadWord> &words, int64_t readBefore, const Deadline &deadline)
{
    const QHash<int64_t, ReadLine> lines = linesOf(words);
    std::map<int64_t, double> tops;
    for (const ReadWord &word : words) {
        if (word.line >= readBefore || !lines.value(word.line).isSure())
            continue;
        const auto [it, added] = tops.try_emplace(word.line, word.box.top());
        if (!added)
            it->second = std::min(it->second, word.box.top());
    }
    std::vector<std::pair<double, int64_t>> sure;
    for (const auto &[line, top] : tops)
        sure.emplace_back(top, line);
    std::sort(sure.begin(), sure.end());
    if (sure.size() > size_t(nameLines))
        sure.resize(size_t(nameLines));
    for (const auto &[top, line] : sure) {
        const std::optional<QList<ReadWord>> replacement = agreedLine(api, gray, words, line, deadline);
        if (!replacement)
            continue;
        // The words read again stand where the line's first word stood.
        const qsizetype at
            = std::find_if(words.cbegin(), words.cend(), [line = line](const ReadWord &word) { return word.line == line; })
            - words.cbegin();
        words.removeIf([line = line](const ReadWord &word) { return word.line == line; });
        words = words.first(at) + *replacement + words.sliced(at);
    }
}

} // namespace Murello::RecognitionPasses
