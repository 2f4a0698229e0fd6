// Building a segment's texts and ranges, and mapping ranges back to word boxes.
#include "Murello/TextSegment.h"

#include "Murello/TextFolding.h"
#include "Murello/Lookalikes.h"

#include <algorithm>

namespace Murello {

// Walks the words once and adds one entry per word to wordReadings, wordRanges and foldedRanges,
// so the same index means the same word in all of them and in words. wordBoxes and textSuffix rely
// on that. quarterTurns keeps its default of 0 here.
TextSegment TextSegment::build(int64_t id, int64_t page, int64_t row, const QList<TextWord> &words)
{
    TextSegment segment;
    segment.id = id;
    segment.page = page;
    segment.row = row;
    segment.words = words;
    QList<double> heights;
    QList<Rect> boxes;
    float confidenceSum = 0;
    for (const TextWord &word : words) {
        // The blank goes in before the ranges are taken, so it belongs to no word: "ab" and "cd"
        // get the ranges 0 to 2 and 3 to 5.
        if (!segment.text.isEmpty()) {
            segment.text.append(u' ');
            segment.folded.append(u' ');
        }
        const QString foldedAsRead = fold(word.text);
        const QString folded = correctKeyword(foldedAsRead);
        segment.wordReadings.append(Lookalikes::asWords(foldedAsRead));
        segment.wordRanges.append(TextRange { segment.text.size(), word.text.size() });
        // Folding and keyword correction can change a word's length, so positions in folded need
        // ranges of their own.
        segment.foldedRanges.append(TextRange { segment.folded.size(), folded.size() });
        segment.text.append(word.text);
        segment.folded.append(folded);
        heights.append(word.box.standardized().height);
        boxes.append(word.box);
        confidenceSum += word.confidence;
    }
    segment.wordsReading = segment.wordReadings.join(u' ');
    segment.box = unionOf(boxes).value_or(Rect {});
    segment.confidence = words.isEmpty() ? 0.0f : confidenceSum / float(words.size());
    segment.height = median(heights);
    return segment;
}

QList<Rect> TextSegment::wordBoxes(TextRange range, const QList<TextRange> &ranges) const
{
    QList<Rect> taken;
    const qsizetype count = std::min(ranges.size(), words.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A range that merely touches a word meets it with length 0 and does not take its box.
        if (ranges[i].intersection(range).length > 0)
            taken.append(words[i].box);
    }
    const auto united = unionOf(taken);
    return united ? QList<Rect> { *united } : QList<Rect> {};
}

namespace {

// Boxes of the segment's page as evidence, turned back to the page as displayed.
QList<ReceiptEvidence> shownAsEvidence(const TextSegment &segment, const QList<Rect> &boxes)
{
    QList<ReceiptEvidence> result;
    // The negative turn undoes the segment's own turn.
    for (const Rect &box : boxes)
        result.append(ReceiptEvidence { segment.page, box.turnedClockwise(-segment.quarterTurns) });
    return result;
}

} // namespace

QList<ReceiptEvidence> TextSegment::textEvidence(TextRange range) const
{
    return shownAsEvidence(*this, wordBoxes(range, wordRanges));
}

QList<ReceiptEvidence> TextSegment::foldedEvidence(TextRange range) const
{
    return shownAsEvidence(*this, wordBoxes(range, foldedRanges));
}

QList<ReceiptEvidence> TextSegment::evidence() const
{
    return shownAsEvidence(*this, { box });
}

std::optional<std::pair<QString, TextRange>> TextSegment::textSuffix(qsizetype foldedPosition) const
{
    const qsizetype count = std::min(foldedRanges.size(), wordRanges.size());
    for (qsizetype i = 0; i < count; ++i) {
        const TextRange &foldedRange = foldedRanges[i];
        if (foldedPosition >= foldedRange.end())
            continue;
        // A position on the blank before a word counts as the word's start. Where the folded word
        // is longer than the printed one, the offset stops at the printed word's end: offset 6 of
        // a folded 7 against 5 printed characters becomes 5.
        const qsizetype offset
            = std::min(std::max(foldedPosition - foldedRange.location, qsizetype(0)), wordRanges[i].length);
        const qsizetype q = wordRanges[i].location + offset;
        const qsizetype rest = text.size() - q;
        if (rest <= 0)
            return std::nullopt;
        return std::make_pair(text.mid(q, rest), TextRange { q, rest });
    }
    return std::nullopt;
}

} // namespace Murello
