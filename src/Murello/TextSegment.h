// A run of words on one visual line that belong together, with its plain and folded text.
#pragma once

#include "Murello/ReceiptValue.h"
#include "Murello/TextPage.h"
#include "Murello/TextRange.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace Murello {

struct TextSegment
{
    int64_t id = 0;
    int64_t page = 0;
    int64_t row = 0;
    // Left to right, never empty.
    QList<TextWord> words;
    // The words' texts joined by one space.
    QString text;
    // Each word folded and keyword-corrected, joined by one space: what every pattern matches.
    QString folded;
    // Each word folded as read (no keyword corrected), with every digit inside it or beside a letter read as the
    // letter the look-alike table says it stands for ("kauf1and" as "kaufland"), and these joined by one space:
    // what the seller's rules read names, kinds and labels through.
    QList<QString> wordReadings;
    QString wordsReading;
    // Where each word stands in text and in folded, in UTF-16 code units.
    QList<TextRange> wordRanges;
    QList<TextRange> foldedRanges;
    Rect box;
    // The median word height.
    double height = 0;
    float confidence = 0;
    // The boxes here stand on the page turned so that its print is upright (see TextPage); evidence stands on
    // the page as displayed.
    int quarterTurns = 0;

    // Needs at least one word.
    static TextSegment build(int64_t id, int64_t page, int64_t row, const QList<TextWord> &words);

    // The union of the boxes of the words whose range meets the given one; empty when none does.
    // The range list is wordRanges or foldedRanges of this segment; extra entries are ignored.
    QList<Rect> wordBoxes(TextRange range, const QList<TextRange> &ranges) const;
    QList<ReceiptEvidence> textEvidence(TextRange range) const;
    QList<ReceiptEvidence> foldedEvidence(TextRange range) const;
    // The whole segment as evidence.
    QList<ReceiptEvidence> evidence() const;
    // The rest of text from the place that corresponds to a position in folded, with its range.
    std::optional<std::pair<QString, TextRange>> textSuffix(qsizetype foldedPosition) const;

    friend bool operator==(const TextSegment &, const TextSegment &) = default;
};

} // namespace Murello
