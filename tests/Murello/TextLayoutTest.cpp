// Rows, segments, their texts and ranges, the neighbour queries, and the joining of amount rows.
#include "Murello/TextLayout.h"

#include "MurelloTestSupport.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

using namespace Murello;

namespace {

TextWord word(const QString &text, double x, double y, double width, double height = 0.01,
    std::optional<int64_t> group = std::nullopt)
{
    return TextWord { text, Rect { x, y, width, height }, 1.0f, group };
}

TextPage page(int64_t index, QList<TextWord> words, double aspectRatio = 1.414)
{
    return TextPage { index, std::move(words), ReceiptTextSource::pdfText, aspectRatio };
}

QStringList segmentTexts(const TextLayout &layout)
{
    QStringList texts;
    for (const TextSegment &segment : layout.segments)
        texts.append(segment.text);
    return texts;
}

// Each row's segments, joined by "|".
QStringList rowTexts(const TextLayout &layout)
{
    QStringList rows;
    for (const TextRow &row : layout.rows) {
        QStringList texts;
        for (const TextSegment &segment : layout.segmentsInRow(row.id))
            texts.append(segment.text);
        rows.append(texts.join(u'|'));
    }
    return rows;
}

} // namespace

TEST(TextLayoutTest, OverlapOfHalfTheSmallerHeightJoinsTheRow)
{
    // The first word spans 0.100–0.110; the second is shifted down so that its overlap is the given part.
    const struct
    {
        double overlap;
        int rows;
    } cases[] = { { 0.005, 1 }, { 0.0049, 2 }, { 0.008, 1 }, { 0.0, 2 } };
    for (const auto &c : cases) {
        const double shift = 0.01 - c.overlap;
        const auto layout = TextLayout::build(
            { page(0, { word(u"Links"_qs, 0.1, 0.1, 0.1), word(u"Rechts"_qs, 0.6, 0.1 + shift, 0.1) }) });
        EXPECT_EQ(layout.rows.size(), c.rows) << "overlap " << c.overlap;
    }
}

TEST(TextLayoutTest, RowHeightIsTheUpperMedian)
{
    auto layout = TextLayout::build(
        { page(0, { word(u"a1"_qs, 0.1, 0.100, 0.05, 0.010), word(u"b1"_qs, 0.5, 0.095, 0.05, 0.020) }) });
    ASSERT_EQ(layout.rows.size(), 1);
    // Three words of heights 0.010, 0.012 and 0.030 in one row: the segment heights follow the median rule.
    layout = TextLayout::build({ page(0,
        { word(u"a"_qs, 0.1, 0.100, 0.02, 0.010), word(u"b"_qs, 0.12, 0.099, 0.02, 0.012),
            word(u"c"_qs, 0.14, 0.090, 0.02, 0.030) }) });
    ASSERT_EQ(layout.segments.size(), 1);
    EXPECT_DOUBLE_EQ(layout.segments[0].height, 0.012);
}

TEST(TextLayoutTest, GapLimitsCutSegments)
{
    // Aspect 1.414, heights 0.01: the limit is 1.2 × 0.01414 = 0.016968, with different groups 0.00707.
    const struct
    {
        double gap;
        std::optional<int64_t> g1, g2;
        double aspect;
        int segments;
    } cases[] = {
        { 0.0169, {}, {}, 1.414, 1 },
        { 0.0170, {}, {}, 1.414, 2 },
        { 0.0071, 1, 2, 1.414, 2 },
        { 0.0070, 1, 2, 1.414, 1 },
        { 0.0071, 1, {}, 1.414, 1 },
        { 0.0071, 1, 1, 1.414, 1 },
        { -0.02, {}, {}, 1.414, 1 },
        // An aspect of 0.05 counts as 0.1: the limit is 0.0012.
        { 0.0011, {}, {}, 0.05, 1 },
        { 0.0013, {}, {}, 0.05, 2 },
    };
    for (const auto &c : cases) {
        const auto layout = TextLayout::build({ page(0,
            { word(u"Netto"_qs, 0.1, 0.2, 0.1, 0.01, c.g1), word(u"Betrag"_qs, 0.2 + c.gap, 0.2, 0.1, 0.01, c.g2) },
            c.aspect) });
        EXPECT_EQ(layout.segments.size(), c.segments) << "gap " << c.gap << " aspect " << c.aspect;
    }
}

TEST(TextLayoutTest, APercentSignReadApartStaysWithItsNumber)
{
    // A rate read from a till receipt: the narrow "%" stands two character widths after its "19", though one
    // space was printed. Aspect 1.414, heights 0.01: the limit is 0.016968, for the sign 0.03535.
    const struct
    {
        QString before;
        QString after;
        double gap;
        std::optional<int64_t> group;
        QStringList segments;
    } cases[] = {
        { u"19"_qs, u"%"_qs, 0.02, {}, { u"MwSt 19 %"_qs } },
        { u"19"_qs, u"%"_qs, 0.035, {}, { u"MwSt 19 %"_qs } },
        { u"19"_qs, u"%"_qs, 0.036, {}, { u"MwSt 19"_qs, u"%"_qs } },
        { u"19"_qs, u"%"_qs, 0.02, 2, { u"MwSt 19"_qs, u"%"_qs } },
        { u"MwSt"_qs, u"%"_qs, 0.02, {}, { u"MwSt MwSt"_qs, u"%"_qs } },
        { u"19"_qs, u"%B"_qs, 0.02, {}, { u"MwSt 19"_qs, u"%B"_qs } },
    };
    for (const auto &c : cases) {
        const auto layout = TextLayout::build({ page(0,
            { word(u"MwSt"_qs, 0.1, 0.2, 0.04, 0.01, 1), word(c.before, 0.15, 0.2, 0.02, 0.01, 1),
                word(c.after, 0.17 + c.gap, 0.2, 0.005, 0.01, c.group.value_or(1)) }) });
        EXPECT_EQ(segmentTexts(layout), c.segments) << c.before.toStdString() << " " << c.gap;
    }
}

TEST(TextLayoutTest, AMonthsNameStaysWithTheDayBeforeIt)
{
    // A date written out on a till receipt ("Freitag, 15. Februar 2019"): the day's narrow full stop leaves a wider
    // gap before the month than the space printed, and the date was read in two pieces, neither a date.
    const struct
    {
        QString day;
        QString month;
        double gap;
        QStringList segments;
    } cases[] = {
        { u"15."_qs, u"Februar"_qs, 0.03, { u"Freitag, 15. Februar"_qs } },
        { u"15."_qs, u"Febr."_qs, 0.03, { u"Freitag, 15. Febr."_qs } },
        { u"15."_qs, u"Februar"_qs, 0.036, { u"Freitag, 15."_qs, u"Februar"_qs } },
        { u"15"_qs, u"Februar"_qs, 0.03, { u"Freitag, 15"_qs, u"Februar"_qs } },
        { u"15."_qs, u"Filiale"_qs, 0.03, { u"Freitag, 15."_qs, u"Filiale"_qs } },
    };
    for (const auto &c : cases) {
        const auto layout = TextLayout::build({ page(0,
            { word(u"Freitag,"_qs, 0.1, 0.2, 0.06, 0.01, 1), word(c.day, 0.165, 0.2, 0.02, 0.01, 1),
                word(c.month, 0.185 + c.gap, 0.2, 0.06, 0.01, 1) }) });
        EXPECT_EQ(segmentTexts(layout), c.segments) << c.month.toStdString() << " " << c.gap;
    }
}

TEST(TextLayoutTest, SegmentTextsFoldedTextsAndRanges)
{
    const auto layout
        = TextLayout::build({ page(0, { word(u"datum:"_qs, 0.21, 0.1, 0.05), word(u"Rechnungs"_qs, 0.1, 0.1, 0.1) }) });
    ASSERT_EQ(layout.segments.size(), 1);
    const TextSegment &segment = layout.segments[0];
    EXPECT_EQ(segment.text, u"Rechnungs datum:"_qs);
    EXPECT_EQ(segment.folded, u"rechnung datum:"_qs);
    EXPECT_EQ(segment.wordRanges, (QList<TextRange> { { 0, 9 }, { 10, 6 } }));
    EXPECT_EQ(segment.foldedRanges, (QList<TextRange> { { 0, 8 }, { 9, 6 } }));
    EXPECT_THAT(segment.box, IsNearRect(Rect { 0.1, 0.1, 0.16, 0.01 }));
}

TEST(TextLayoutTest, RangesCountUtf16UnitsAcrossSurrogatePairs)
{
    // "𝐀𝐁" is two characters but four UTF-16 code units; "Straße" folds to one unit longer.
    const auto layout = TextLayout::build({ page(0,
        { word(u"𝐀𝐁"_qs, 0.1, 0.1, 0.02), word(u"Straße"_qs, 0.125, 0.1, 0.05), word(u"7,50"_qs, 0.18, 0.1, 0.03) }) });
    ASSERT_EQ(layout.segments.size(), 1);
    const TextSegment &segment = layout.segments[0];
    EXPECT_EQ(segment.wordRanges, (QList<TextRange> { { 0, 4 }, { 5, 6 }, { 12, 4 } }));
    EXPECT_EQ(segment.foldedRanges, (QList<TextRange> { { 0, 4 }, { 5, 7 }, { 13, 4 } }));
    EXPECT_EQ(segment.text.mid(segment.wordRanges[2].location, 4), u"7,50"_qs);
    EXPECT_EQ(segment.folded.mid(segment.foldedRanges[1].location, 7), u"strasse"_qs);
    // A range covering the last folded letter "e" of strasse maps back to the second word's box.
    EXPECT_THAT(segment.foldedEvidence({ 11, 1 }), IsEvidenceNear(0, Rect { 0.125, 0.1, 0.05, 0.01 }));
}

TEST(TextLayoutTest, EvidenceAndSuffix)
{
    const auto layout
        = TextLayout::build({ page(2, { word(u"Summe"_qs, 0.1, 0.5, 0.1), word(u"12,00"_qs, 0.21, 0.5, 0.05) }) });
    const TextSegment &segment = layout.segments.at(0);
    EXPECT_TRUE(segment.textEvidence({ 5, 1 }).isEmpty());
    EXPECT_TRUE(segment.textEvidence({ 3, 0 }).isEmpty());
    EXPECT_THAT(segment.textEvidence({ 3, 4 }), IsEvidenceNear(2, Rect { 0.1, 0.5, 0.16, 0.01 }));
    const auto suffix = segment.textSuffix(6);
    ASSERT_TRUE(suffix.has_value());
    EXPECT_EQ(suffix->first, u"12,00"_qs);
    EXPECT_EQ(suffix->second, (TextRange { 6, 5 }));
    EXPECT_FALSE(segment.textSuffix(segment.folded.size()).has_value());
}

TEST(TextLayoutTest, BlankPagesAddNothingAndIdsRunOn)
{
    const auto layout = TextLayout::build({ page(0, { word(u"Eins"_qs, 0.1, 0.1, 0.1) }),
        page(1, { word(u"  "_qs, 0.1, 0.1, 0.1), word(u"flach"_qs, 0.1, 0.2, 0.1, 0.0) }),
        page(2, { word(u"Zwei"_qs, 0.1, 0.3, 0.1), word(u"Drei"_qs, 0.1, 0.1, 0.1) }) });
    EXPECT_EQ(segmentTexts(layout), (QStringList { u"Eins"_qs, u"Drei"_qs, u"Zwei"_qs }));
    ASSERT_EQ(layout.rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.rows[i].id, i);
        EXPECT_EQ(layout.segments[i].id, i);
        EXPECT_EQ(layout.segments[i].row, i);
    }
    EXPECT_EQ(layout.rows[1].page, 2);
    EXPECT_FALSE(layout.previousRow(1).has_value());
    EXPECT_EQ(layout.previousRow(2)->id, 1);
    EXPECT_EQ(layout.pages.size(), 3);
}

TEST(TextLayoutTest, IndexesOutsideTheLayoutGiveEmptyAnswers)
{
    const auto layout = TextLayout::build({ page(0, { word(u"Eins"_qs, 0.1, 0.1, 0.1) }) });
    EXPECT_TRUE(layout.segmentsInRow(-1).isEmpty());
    EXPECT_TRUE(layout.segmentsInRow(5).isEmpty());
    EXPECT_FALSE(layout.previousRow(7).has_value());
    TextSegment stranger = layout.segments[0];
    stranger.row = 42;
    EXPECT_TRUE(layout.segmentsRight(stranger).isEmpty());
    EXPECT_TRUE(layout.segmentsBelow(stranger, 3).isEmpty());
    stranger.row = -3;
    EXPECT_TRUE(layout.segmentsBelow(stranger, 3).isEmpty());
    EXPECT_TRUE(layout.segments[0].wordBoxes({ 0, 4 }, { { 0, 2 }, { 3, 1 }, { 5, 1 } }).size() == 1);
}

TEST(TextLayoutTest, SegmentsRightAndBelow)
{
    QList<TextWord> words { word(u"Datum"_qs, 0.1, 0.10, 0.1), word(u"01.02.2024"_qs, 0.5, 0.10, 0.15) };
    for (int i = 1; i <= 4; ++i)
        words.append(word(u"Zeile%1"_qs.arg(i), 0.1, 0.10 + i * 0.015, 0.1));
    const auto layout = TextLayout::build({ page(0, words) });
    ASSERT_EQ(layout.rows.size(), 5);
    const TextSegment &label = layout.segments[0];
    const auto right = layout.segmentsRight(label);
    ASSERT_EQ(right.size(), 1);
    EXPECT_EQ(right[0].text, u"01.02.2024"_qs);
    QStringList below;
    for (const TextSegment &segment : layout.segmentsBelow(label, 2))
        below.append(segment.text);
    EXPECT_EQ(below, (QStringList { u"Zeile1"_qs, u"Zeile2"_qs }));
    EXPECT_TRUE(layout.segmentsBelow(label, 0).isEmpty());
    EXPECT_TRUE(layout.segmentsBelow(layout.segments.last(), 2).isEmpty());
    // An interval away from the column finds nothing.
    EXPECT_TRUE(layout.segmentsBelow(label, 2, std::make_pair(0.6, 0.9)).isEmpty());
}

TEST(TextLayoutTest, RowsOfPaperLyingAskewFollowItsLines)
{
    // A photo's words keep their places in the photo: on a receipt lying askew each line's amount stands
    // higher or lower than its label, by about a line at 3°, and each word's box takes in the rise across it.
    // A till roll 900 pixels wide lying 20° askew on a scan four times as wide: its lines span less than a
    // fifth of the page, and their slope was not measured, so that each row took words of several lines.
    const struct
    {
        double degrees;
        double width;
    } cases[] = { { 0.0, 900 }, { 1.5, 900 }, { -3.0, 900 }, { 3.0, 900 }, { 20.0, 3600 }, { -20.0, 3600 } };
    for (const auto &[degrees, width] : cases) {
        const double height = 2700;
        const double angle = degrees * M_PI / 180;
        // The receipt lies in the middle of the page.
        const double left = (width - 900) / 2;
        const auto turned = [&](double x, double y, double w, double h, const QString &text, int64_t line) {
            double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
            for (const auto &[cx, cy] :
                { std::pair { left + x, y }, { left + x + w, y }, { left + x, y + h }, { left + x + w, y + h } }) {
                const double dx = cx - width / 2;
                const double dy = cy - height / 2;
                const double tx = width / 2 + dx * std::cos(angle) - dy * std::sin(angle);
                const double ty = height / 2 + dx * std::sin(angle) + dy * std::cos(angle);
                minX = std::min(minX, tx);
                maxX = std::max(maxX, tx);
                minY = std::min(minY, ty);
                maxY = std::max(maxY, ty);
            }
            return word(text, minX / width, minY / height, (maxX - minX) / width, (maxY - minY) / height, line);
        };
        QList<TextWord> words;
        QStringList expected;
        for (int line = 0; line < 10; ++line) {
            const double y = 1000 + line * 45;
            const QString label = u"Artikel%1"_qs.arg(line);
            const QString amount = u"%1,99"_qs.arg(line + 1);
            words.append(turned(45, y, 315, 30, label, line));
            words.append(turned(675, y, 135, 30, amount, line));
            expected.append(label + u'|' + amount);
        }
        EXPECT_EQ(rowTexts(TextLayout::build({ page(0, words, height / width) })), expected) << degrees;
    }
}

TEST(AmountRowsTest, AmountLikeWords)
{
    const struct
    {
        const char16_t *text;
        bool amountLike;
    } cases[] = {
        { u"100,00", true },
        { u"EUR", true },
        { u"€", true },
        { u"12,50EUR", true },
        { u"eur12", true },
        { u"eur", false },
        { u"19%", true },
        { u"Summe", false },
        { u"A1", false },
        { u" EUR", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(isAmountLike(TextWord { QString::fromUtf16(c.text), {}, 1, {} }), c.amountLike)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(AmountRowsTest, TotalsBlockJoinsEachAmountToItsLabel)
{
    QList<TextWord> words { word(u"Netto"_qs, 0.1, 0.694, 0.1, 0.012), word(u"MwSt"_qs, 0.1, 0.724, 0.05, 0.012),
        word(u"19"_qs, 0.16, 0.724, 0.02, 0.012), word(u"%"_qs, 0.185, 0.724, 0.01, 0.012),
        word(u"Gesamt"_qs, 0.1, 0.754, 0.1, 0.012), word(u"84,03"_qs, 0.7, 0.702, 0.08, 0.012),
        word(u"15,97"_qs, 0.7, 0.732, 0.08, 0.012), word(u"100,00"_qs, 0.7, 0.762, 0.08, 0.012) };
    const auto layout = TextLayout::build({ page(0, words) });
    ASSERT_EQ(layout.rows.size(), 3);
    EXPECT_EQ(rowTexts(layout), (QStringList { u"Netto|84,03"_qs, u"MwSt 19 %|15,97"_qs, u"Gesamt|100,00"_qs }));
}

TEST(AmountRowsTest, JoiningCases)
{
    const auto cluster = [](QList<TextWord> words) {
        double mid = 0;
        for (const TextWord &w : words)
            mid += w.box.midY();
        return RowCluster { mid / double(words.size()), words.value(0).box.height, words };
    };
    const auto texts = [](const QList<RowCluster> &clusters) {
        QStringList result;
        for (const RowCluster &c : clusters) {
            QStringList words;
            for (const TextWord &w : c.words)
                words.append(w.text);
            result.append(words.join(u' '));
        }
        return result;
    };
    // Two amount rows within reach of one label: the upper is paired, the lower stays.
    EXPECT_EQ(texts(TextLayout::joinAmountRows({ cluster({ word(u"9,99"_qs, 0.7, 0.490, 0.1) }),
                  cluster({ word(u"Summe"_qs, 0.1, 0.5, 0.1) }), cluster({ word(u"1,00"_qs, 0.7, 0.505, 0.1) }) })),
        (QStringList { u"Summe 9,99"_qs, u"1,00"_qs }));
    // Two and two in one group: top with top, bottom with bottom.
    EXPECT_EQ(texts(TextLayout::joinAmountRows({ cluster({ word(u"Netto"_qs, 0.1, 0.5, 0.1) }),
                  cluster({ word(u"1,00"_qs, 0.7, 0.505, 0.1) }), cluster({ word(u"Brutto"_qs, 0.1, 0.512, 0.1) }),
                  cluster({ word(u"2,00"_qs, 0.7, 0.517, 0.1) }) })),
        (QStringList { u"Netto 1,00"_qs, u"Brutto 2,00"_qs }));
    // A vertical distance of exactly 1.25 heights is still a candidate, a little more is not.
    // Heights of 2^-7 keep the sums exact in binary.
    const double h = 0.0078125;
    EXPECT_EQ(texts(TextLayout::joinAmountRows({ RowCluster { 0.5, h, { word(u"Summe"_qs, 0.1, 0.5, 0.1, h) } },
                  RowCluster { 0.5 + 1.25 * h, h, { word(u"9,99"_qs, 0.7, 0.5, 0.1, h) } } })),
        (QStringList { u"Summe 9,99"_qs }));
    EXPECT_EQ(texts(TextLayout::joinAmountRows({ RowCluster { 0.5, h, { word(u"Summe"_qs, 0.1, 0.5, 0.1, h) } },
                        RowCluster { 0.5 + 1.25 * h + 0.0001, h, { word(u"9,99"_qs, 0.7, 0.5, 0.1, h) } } }))
                  .size(),
        2);
    // A label whose right edge reaches the amount's left edge is no candidate.
    EXPECT_EQ(TextLayout::joinAmountRows(
                  { cluster({ word(u"Summe"_qs, 0.1, 0.5, 0.6) }), cluster({ word(u"9,99"_qs, 0.7, 0.505, 0.1) }) })
                  .size(),
        2);
    const struct
    {
        QList<TextWord> amountRow;
        bool joins;
    } amountRows[] = {
        { { word(u"EUR"_qs, 0.6, 0.505, 0.05), word(u"100,00"_qs, 0.7, 0.505, 0.1) }, true },
        { { word(u"eur"_qs, 0.6, 0.505, 0.05), word(u"100,00"_qs, 0.7, 0.505, 0.1) }, false },
        { { word(u"19%"_qs, 0.6, 0.505, 0.05), word(u"15,97"_qs, 0.7, 0.505, 0.1) }, true },
        { { word(u"12,5"_qs, 0.7, 0.505, 0.1) }, false },
        { { word(u"15.01.2024"_qs, 0.7, 0.505, 0.1) }, true },
        { { word(u"9,99"_qs, 0.45, 0.505, 0.1) }, false },
    };
    for (const auto &c : amountRows) {
        const auto joined
            = TextLayout::joinAmountRows({ cluster({ word(u"Summe"_qs, 0.1, 0.5, 0.1) }), cluster(c.amountRow) });
        EXPECT_EQ(joined.size(), c.joins ? 1 : 2) << c.amountRow.first().text.toStdString();
    }
    // A label row with its own amount at the right is no label row; at the left it still is one.
    EXPECT_EQ(
        TextLayout::joinAmountRows({ cluster({ word(u"Summe"_qs, 0.1, 0.5, 0.1), word(u"12,00"_qs, 0.6, 0.5, 0.05) }),
                                       cluster({ word(u"9,99"_qs, 0.8, 0.505, 0.1) }) })
            .size(),
        2);
    EXPECT_EQ(
        TextLayout::joinAmountRows({ cluster({ word(u"Summe"_qs, 0.05, 0.5, 0.1), word(u"12,00"_qs, 0.3, 0.5, 0.05) }),
                                       cluster({ word(u"9,99"_qs, 0.8, 0.505, 0.1) }) })
            .size(),
        1);
}

TEST(TextLayoutTest, AMisreadTaxWordIsReadAsSuchOnlyInATaxTable)
{
    // Thermal print's "MwSt" is often read "Must" or "HUST" (softmatic/vision-data, 2D/Receipts, CC-BY-4.0); in
    // a tax table's head and its rate rows it is the tax word, in any other line the English word stays.
    struct Case
    {
        QList<std::pair<QString, double>> lines;
        QStringList folded;
    };
    const QList<Case> cases {
        { { { u"Typ Netto Must Brutto"_qs, 0.1 }, { u"A HUST A 19% 1,64"_qs, 0.12 } },
            { u"typ netto mwst brutto"_qs, u"a mwst a 19% 1,64"_qs } },
        { { { u"Netto Must."_qs, 0.1 } }, { u"netto mwst."_qs } },
        { { { u"incl. 19,00% Must (b) 6,23"_qs, 0.1 }, { u"Netto-Warenwert: (b) 32,77"_qs, 0.12 } },
            { u"incl. 19,00% mwst (b) 6,23"_qs, u"netto-warenwert: (b) 32,77"_qs } },
        { { { u"You must pay"_qs, 0.1 }, { u"Rest 1,64"_qs, 0.12 } }, { u"you must pay"_qs, u"rest 1,64"_qs } },
        // Four rows on, the table has ended.
        { { { u"Netto Brutto"_qs, 0.1 }, { u"a"_qs, 0.12 }, { u"b"_qs, 0.14 }, { u"c"_qs, 0.16 },
              { u"must"_qs, 0.18 } },
            { u"netto brutto"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"must"_qs } },
    };
    for (const Case &c : cases) {
        QList<TextWord> words;
        for (const auto &[text, y] : c.lines) {
            double x = 0.05;
            for (const QString &piece : text.split(u' ')) {
                words.append(word(piece, x, y, 0.01 * double(piece.size())));
                x += 0.01 * double(piece.size()) + 0.008;
            }
        }
        const TextLayout layout = TextLayout::build({ page(0, words) });
        QStringList folded;
        for (const TextSegment &segment : layout.segments)
            folded.append(segment.folded);
        EXPECT_EQ(folded, c.folded) << c.lines.first().first.toStdString();
    }
}

TEST(TextLayoutTest, ALowerWordOfAnotherLineWithinALineMakesARowOfItsOwn)
{
    // The total of a real till receipt lying askew on the scanner, as recognition read it: besides its line
    // "SUMME EUR 36, 20" it read the top of the large "36," once more as a line of its own, "ar". Placed
    // between the euros and the cents, that word parted the total.
    const auto totalWith = [](const TextWord &other, ReceiptTextSource source = ReceiptTextSource::ocr) {
        TextPage read = page(0,
            { word(u"SUMME"_qs, 0.080, 0.5245, 0.170, 0.0195, 1), word(u"EUR"_qs, 0.290, 0.5245, 0.110, 0.0195, 1),
                word(u"36,"_qs, 0.5478, 0.5242, 0.0397, 0.0203, 1), other,
                word(u"20"_qs, 0.5926, 0.5268, 0.0292, 0.0177, 1) },
            3.216);
        read.source = source;
        return TextLayout::build({ read });
    };
    const struct
    {
        const char *what;
        TextWord other;
        QStringList rows;
    } cases[] = {
        { "over the euros", word(u"ar"_qs, 0.5488, 0.5242, 0.0277, 0.0080, 2),
            { u"SUMME EUR|36, 20"_qs, u"ar"_qs } },
        { "in the gap before the cents", word(u"."_qs, 0.5880, 0.5330, 0.0040, 0.0050, 2),
            { u"SUMME EUR|36, 20"_qs, u"."_qs } },
        // As tall as the line's print, a word of another line is read in the row as before.
        { "as tall as the print", word(u"ar"_qs, 0.5488, 0.5242, 0.0277, 0.0190, 2), { u"SUMME EUR|36, ar 20"_qs } },
        // A word the recogniser read in the same line stays where it is.
        { "of the same line", word(u"ar"_qs, 0.5488, 0.5242, 0.0277, 0.0080, 1), { u"SUMME EUR|36, ar 20"_qs } },
        // Left of the line's first word in the row, it is no word within the line.
        { "before the line", word(u"ar"_qs, 0.020, 0.5242, 0.0277, 0.0080, 2), { u"ar|SUMME EUR|36, 20"_qs } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(rowTexts(totalWith(c.other)), c.rows) << c.what;
    // A text layer says what is printed: its word stays in the row.
    EXPECT_EQ(rowTexts(totalWith(cases[0].other, ReceiptTextSource::pdfText)), QStringList { u"SUMME EUR|36, ar 20"_qs });
}
