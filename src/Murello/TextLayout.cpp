// Rows by vertical overlap, segments by horizontal gaps, and the neighbour queries.
#include "Murello/TextLayout.h"

#include "Murello/TextFolding.h"
#include "Murello/ValueParsers.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace Murello {

namespace {

// Foundation's whitespace set: the space separators and the tab, not line breaks.
bool isLayoutBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool hasVisibleText(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !isLayoutBlank(c); });
}

// The overlap of a word with a cluster, relative to the smaller of the two heights.
double overlapRatio(const RowCluster &cluster, const Rect &word)
{
    const double overlap = std::min(cluster.midY + cluster.height / 2, word.maxY())
        - std::max(word.minY(), cluster.midY - cluster.height / 2);
    double d = std::min(cluster.height, word.height);
    if (d <= 0.0001)
        d = 0.0001;
    return overlap / d;
}

// The rise of the page's lines across their run, both in page widths: the middle slope of the lines a
// producer read as one, from the centre of a line's first word to that of its last. A photo's words keep
// their places in the photo, so on paper lying askew every line runs up or down across the page.
double lineSlope(const QList<TextWord> &words, double aspectRatio)
{
    // Each line's run across, from its first word's centre to its last's, with its rise.
    std::vector<std::pair<double, double>> runs;
    qsizetype first = 0;
    for (qsizetype i = 1; i <= words.size(); ++i) {
        if (i < words.size() && words[i].group && words[i].group == words[first].group)
            continue;
        const Rect start = words[first].box.standardized();
        const Rect end = words[i - 1].box.standardized();
        if (words[first].group)
            runs.emplace_back(end.midX() - start.midX(), end.midY() - start.midY());
        first = i;
    }
    // Lines of a fifth of the page's width and more, or of half the widest line where the print is narrower,
    // as a till roll on a large scan is; a short one's slope is mostly its words' heights.
    double widest = 0;
    for (const auto &[across, rise] : runs)
        widest = std::max(widest, across);
    const double shortest = std::min(0.2, widest / 2);
    std::vector<double> slopes;
    for (const auto &[across, rise] : runs) {
        if (across > 0 && across >= shortest)
            slopes.push_back(rise * aspectRatio / across);
    }
    if (slopes.size() < 3)
        return 0;
    std::nth_element(slopes.begin(), slopes.begin() + qsizetype(slopes.size() / 2), slopes.end());
    return slopes[slopes.size() / 2];
}

// Lines rising this much or less across the page are taken as level (about half a degree).
constexpr double levelSlope = 0.01;

// Where the word would stand on the page turned level about its middle, and as tall as its print: the box
// of a word on a slope also takes in the rise across its width.
Rect levelled(const Rect &box, double slope, double aspectRatio)
{
    const Rect word = box.standardized();
    if (slope == 0)
        return word;
    const double scale = std::max(aspectRatio, 0.1);
    const double height = std::max(word.height - std::abs(slope) * word.width / scale, word.height / 2);
    const double midY = word.midY() - slope * (word.midX() - 0.5) / scale;
    return Rect { word.x, midY - height / 2, word.width, height };
}

// Rows by the words' levelled boxes, the words sorted by them; the rows keep the words as they are.
QList<RowCluster> clusterRows(const QList<std::pair<Rect, TextWord>> &placed)
{
    QList<RowCluster> clusters;
    std::vector<QList<Rect>> memberBoxes;
    for (const auto &[box, word] : placed) {
        qsizetype best = -1;
        double bestRatio = 0;
        for (qsizetype i = clusters.size() - 1; i >= 0; --i) {
            const RowCluster &cluster = clusters[i];
            if (box.minY() - 2 * cluster.height > cluster.midY)
                break;
            const double ratio = overlapRatio(cluster, box);
            if (ratio >= 0.5 && (best < 0 || ratio > bestRatio)) {
                best = i;
                bestRatio = ratio;
            }
        }
        if (best < 0) {
            clusters.append(RowCluster { box.midY(), box.height, { word } });
            memberBoxes.push_back({ box });
            continue;
        }
        RowCluster &cluster = clusters[best];
        cluster.words.append(word);
        memberBoxes[std::size_t(best)].append(box);
        double midSum = 0;
        QList<double> heights;
        for (const Rect &member : memberBoxes[std::size_t(best)]) {
            midSum += member.midY();
            heights.append(member.height);
        }
        cluster.midY = midSum / double(heights.size());
        cluster.height = median(heights);
    }
    return clusters;
}

// Cuts a row's words, sorted left to right, at gaps wider than the words' height allows.
QList<QList<TextWord>> cutIntoRuns(const QList<TextWord> &words, double aspectRatio)
{
    QList<QList<TextWord>> runs;
    const double scale = std::max(aspectRatio, 0.1);
    for (const TextWord &word : words) {
        if (runs.isEmpty()) {
            runs.append({ word });
            continue;
        }
        const TextWord &previous = runs.last().last();
        const double ref = std::max(previous.box.standardized().height, word.box.standardized().height) * scale;
        const double gap = word.box.minX() - previous.box.maxX();
        const bool otherLine = previous.group && word.group && *previous.group != *word.group;
        // A percent sign read apart belongs to the number before it ("MwSt 19 %"): its narrow mark leaves a
        // wider gap than the space printed.
        const bool percentOfNumber = !otherLine && word.text == u"%"_qs && !previous.text.isEmpty()
            && previous.text.back().isDigit() && gap <= 2.5 * ref;
        // So does a month's name to the day before it ("15. Februar 2019"), after the day's narrow full stop.
        static const QRegularExpression dayWithStop { u"^\\d{1,2}\\.$"_qs };
        const bool monthOfDay = !otherLine && gap <= 2.5 * ref && dayWithStop.match(previous.text).hasMatch()
            && ValueParsers::monthNumbers().contains(fold(word.text).remove(u'.'));
        if (!percentOfNumber && !monthOfDay && (gap > 1.2 * ref || (otherLine && gap > 0.5 * ref)))
            runs.append({ word });
        else
            runs.last().append(word);
    }
    return runs;
}

// The words, sorted left to right, that the recogniser read as a line of their own within two neighbours of one
// other line, over the first of them or in the gap after it, and lower than their print: the top of a large
// total's digits, read once more as a word of its own, would otherwise part its euros from its cents
// ("SUMME EUR 36, ar 20").
QList<qsizetype> wordsInsideAnotherLine(const QList<TextWord> &words)
{
    QList<qsizetype> inside;
    for (qsizetype i = 1; i + 1 < words.size(); ++i) {
        const TextWord &before = words[i - 1];
        const TextWord &word = words[i];
        const TextWord &after = words[i + 1];
        if (!before.group || !after.group || !word.group || *before.group != *after.group || *word.group == *before.group)
            continue;
        const Rect box = word.box.standardized();
        const double lineHeight = std::min(before.box.standardized().height, after.box.standardized().height);
        if (box.midX() > before.box.minX() && box.midX() < after.box.minX() && box.height < 0.8 * lineHeight)
            inside.append(i);
    }
    return inside;
}

} // namespace

TextLayout TextLayout::build(const QList<TextPage> &pages)
{
    TextLayout layout;
    layout.pages = pages;
    for (const TextPage &page : pages)
        layout.appendPage(page);
    return layout;
}

double TextLayout::uprightAspectRatio(const TextPage &page)
{
    return page.quarterTurns % 2 ? 1 / std::max(page.aspectRatio, 0.001) : page.aspectRatio;
}

void TextLayout::appendPage(const TextPage &page)
{
    // Print lying sideways or upside down is laid out as it reads, upright: its rows, their order and every
    // place the analyses compare. Evidence turns back to the page as displayed.
    const double aspectRatio = uprightAspectRatio(page);
    QList<TextWord> kept;
    for (TextWord word : page.words) {
        if (hasVisibleText(word.text) && word.box.standardized().height > 0) {
            word.box = word.box.turnedClockwise(page.quarterTurns);
            if (word.box.standardized().height > 0)
                kept.append(word);
        }
    }
    // Rows are found on the page turned level; the words keep their places on the page as it is shown.
    const double slope = lineSlope(kept, aspectRatio);
    const double rowSlope = std::abs(slope) > levelSlope ? slope : 0;
    QList<std::pair<Rect, TextWord>> placed;
    placed.reserve(kept.size());
    for (const TextWord &word : kept)
        placed.append({ levelled(word.box, rowSlope, aspectRatio), word });
    std::stable_sort(placed.begin(), placed.end(),
        [](const auto &a, const auto &b) { return a.first.midY() < b.first.midY(); });
    QList<RowCluster> clusters = clusterRows(placed);
    std::stable_sort(
        clusters.begin(), clusters.end(), [](const RowCluster &a, const RowCluster &b) { return a.midY < b.midY; });
    clusters = joinAmountRows(clusters);
    const auto leftToRight = [](const TextWord &a, const TextWord &b) { return a.box.minX() < b.box.minX(); };
    // Words recognised as a line of their own within another line make a row of their own, right under it; a
    // text layer says what is printed.
    for (qsizetype at = 0; at < clusters.size(); ++at) {
        std::stable_sort(clusters[at].words.begin(), clusters[at].words.end(), leftToRight);
        const QList<qsizetype> inside
            = page.source == ReceiptTextSource::ocr ? wordsInsideAnotherLine(clusters[at].words) : QList<qsizetype>();
        if (inside.isEmpty())
            continue;
        RowCluster apart { clusters[at].midY, 0, {} };
        for (auto index = inside.crbegin(); index != inside.crend(); ++index)
            apart.words.prepend(clusters[at].words.takeAt(*index));
        apart.height = apart.words.first().box.standardized().height;
        clusters.insert(at + 1, apart);
        ++at;
    }
    for (RowCluster &cluster : clusters) {
        const int64_t rowID = rows.size();
        TextRow row { rowID, page.index, {}, {} };
        QList<Rect> boxes;
        for (const QList<TextWord> &run : cutIntoRuns(cluster.words, aspectRatio)) {
            const int64_t segmentID = segments.size();
            segments.append(TextSegment::build(segmentID, page.index, rowID, run));
            segments.last().quarterTurns = page.quarterTurns;
            row.segmentIDs.append(segmentID);
            boxes.append(segments.last().box);
        }
        row.box = unionOf(boxes).value_or(Rect {});
        rows.append(row);
    }
    readTaxWordsInTaxTables(rows.size() - clusters.size());
}

void TextLayout::readTaxWordsInTaxTables(qsizetype firstRow)
{
    // A till receipt's tax table: a head naming net and gross, the rate rows under it, and the line of an
    // inclusive rate ("incl. 19,00% MwSt") that may stand just above its net.
    static const QRegularExpression tableHead(
        u"(?<![\\p{L}])(?:netto|brutto|umsatz|netto-?entgelt|netto-?warenwert|nettobetrag)(?![\\p{L}])"_qs);
    constexpr qsizetype rowsUnderTheHead = 3;
    const qsizetype first = std::max<qsizetype>(firstRow, 0);
    QList<bool> inTable(rows.size() - first, false);
    for (qsizetype r = first; r < rows.size(); ++r) {
        const bool head = std::any_of(rows[r].segmentIDs.cbegin(), rows[r].segmentIDs.cend(),
            [this](int64_t id) { return tableHead.match(segments[id].folded).hasMatch(); });
        if (!head)
            continue;
        for (qsizetype t = std::max(first, r - 1); t <= std::min(rows.size() - 1, r + rowsUnderTheHead); ++t)
            inTable[t - first] = true;
    }
    for (qsizetype r = first; r < rows.size(); ++r) {
        if (!inTable[r - first])
            continue;
        for (const int64_t id : rows[r].segmentIDs) {
            TextSegment &segment = segments[id];
            for (const TextRange &range : segment.foldedRanges) {
                if (const std::optional<qsizetype> at = misreadTaxWord(segment.folded.mid(range.location, range.length)))
                    segment.folded.replace(range.location + *at, 4, u"mwst"_qs);
            }
        }
    }
}

QList<TextSegment> TextLayout::segmentsInRow(int64_t rowIndex) const
{
    QList<TextSegment> result;
    if (rowIndex < 0 || rowIndex >= rows.size())
        return result;
    for (int64_t id : rows[rowIndex].segmentIDs) {
        if (id >= 0 && id < segments.size())
            result.append(segments[id]);
    }
    return result;
}

QString TextLayout::foldedRowText(int64_t rowIndex) const
{
    QString text;
    for (const TextSegment &segment : segmentsInRow(rowIndex))
        text += segment.folded + u' ';
    return text;
}

std::optional<TextRow> TextLayout::previousRow(int64_t rowIndex) const
{
    if (rowIndex <= 0 || rowIndex >= rows.size())
        return std::nullopt;
    if (rows[rowIndex - 1].page != rows[rowIndex].page)
        return std::nullopt;
    return rows[rowIndex - 1];
}

QList<TextSegment> TextLayout::segmentsRight(const TextSegment &segment) const
{
    QList<TextSegment> result;
    for (const TextSegment &candidate : segmentsInRow(segment.row)) {
        if (candidate.box.minX() >= segment.box.maxX() - 0.001)
            result.append(candidate);
    }
    return result;
}

QList<TextSegment> TextLayout::segmentsBelow(
    const TextSegment &segment, int rowCount, std::optional<std::pair<double, double>> interval) const
{
    QList<TextSegment> result;
    const auto [a, b] = interval.value_or(std::make_pair(segment.box.minX(), segment.box.maxX()));
    if (rowCount < 1 || segment.row < 0 || segment.row >= rows.size() - 1)
        return result;
    const double limit = segment.box.maxY() + rowCount * (std::max(segment.height, 0.008) * 3.2);
    const double lo = a - 0.01;
    const double hi = b + 0.01;
    const int64_t last = std::min<int64_t>(segment.row + rowCount, rows.size() - 1);
    for (int64_t r = segment.row + 1; r <= last; ++r) {
        const TextRow &row = rows[r];
        if (row.page != segment.page || row.box.minY() > limit)
            break;
        for (const TextSegment &candidate : segmentsInRow(r)) {
            if (candidate.box.maxX() >= lo && candidate.box.minX() <= hi)
                result.append(candidate);
        }
    }
    return result;
}

} // namespace Murello
