// The words of all pages grouped into visual rows and, within a row, into segments, with the
// neighbour queries the analyses use. Built once per document, then only read.
#pragma once

#include "Murello/Rect.h"
#include "Murello/TextPage.h"
#include "Murello/TextSegment.h"

#include <QList>

#include <cstdint>
#include <optional>
#include <utility>

namespace Murello {

struct TextRow
{
    int64_t id = 0;
    int64_t page = 0;
    // Left to right.
    QList<int64_t> segmentIDs;
    Rect box;

    friend bool operator==(const TextRow &, const TextRow &) = default;
};

// A visual line of one page while it is being formed.
struct RowCluster
{
    double midY = 0;
    double height = 0;
    QList<TextWord> words;
};

class TextLayout
{
public:
    QList<TextPage> pages;
    // Segment i has id i and row i has id i; the ids run on across pages.
    QList<TextSegment> segments;
    QList<TextRow> rows;

    static TextLayout build(const QList<TextPage> &pages);
    // Appends the rows and segments of one page (the page itself is not added to pages).
    void appendPage(const TextPage &page);
    // Height divided by width of the page turned so that its print stands upright.
    static double uprightAspectRatio(const TextPage &page);
    // Moves the words of rows that hold only right-hand amounts into the label rows they face, and drops
    // the emptied rows; the clusters come and go in ascending midY order.
    static QList<RowCluster> joinAmountRows(const QList<RowCluster> &clusters);
    // In the rows of a tax table from firstRow on (a head naming net or gross, the row above it and three
    // under it), a word misread from "MwSt" is folded as "mwst".
    void readTaxWordsInTaxTables(qsizetype firstRow);

    // ---- Queries ----------------------------------------------------------------------------------
    // Indexes come from this layout; any other index gives an empty answer rather than a fault.
    QList<TextSegment> segmentsInRow(int64_t rowIndex) const;
    // The folded texts of the row's segments in row order, each followed by one space.
    QString foldedRowText(int64_t rowIndex) const;
    std::optional<TextRow> previousRow(int64_t rowIndex) const;
    // The segments of the segment's row that start at or right of its right edge, in row order.
    QList<TextSegment> segmentsRight(const TextSegment &segment) const;
    // The segments beneath the segment within rowCount rows and a vertical reach, that overlap the horizontal
    // interval (the segment's own when absent), nearest row first.
    QList<TextSegment> segmentsBelow(const TextSegment &segment, int rowCount,
        std::optional<std::pair<double, double>> interval = std::nullopt) const;
};

// A number with no letters but a currency code, or a bare currency sign or code.
bool isAmountLike(const TextWord &word);

} // namespace Murello
