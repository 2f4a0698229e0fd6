// The package's ground: the exact decimal, the rectangle, ICU regular expressions and folding.
#include "Murello/Decimal.h"
#include "Murello/MurelloRegex.h"
#include "Murello/Rect.h"
#include "Murello/TextFolding.h"

#include "MurelloTestSupport.h"

#include <gtest/gtest.h>

using namespace Murello;

namespace {

// EXPECT does not stop the test, so text that fails to parse is reported and the caller goes on
// with a default Decimal.
Decimal decimal(const char16_t *text)
{
    const auto value = Decimal::parse(QString::fromUtf16(text));
    EXPECT_TRUE(value.has_value()) << QString::fromUtf16(text).toStdString();
    return value.value_or(Decimal());
}

} // namespace

TEST(DecimalTest, SumsAreExactWhereDoublesAreNot)
{
    // In doubles this sum is 0.30000000000000004 and the comparison would fail.
    EXPECT_EQ(decimal(u"0.1") + decimal(u"0.2"), decimal(u"0.3"));
    EXPECT_EQ(decimal(u"84.03") + decimal(u"15.97"), Decimal(100));
    EXPECT_EQ(decimal(u"1.10").toString(), u"1.1"_qs);
    EXPECT_EQ((decimal(u"0.05") - decimal(u"0.10")).toString(), u"-0.05"_qs);
    EXPECT_EQ(decimal(u"19.00"), decimal(u"19"));
    EXPECT_LT(decimal(u"-0.01"), Decimal(0));
    // Values that compare equal must hash equal however many zeros they were written with, or
    // lookups in a QHash would miss them.
    EXPECT_EQ(qHash(decimal(u"2.50")), qHash(decimal(u"2.5")));
}

TEST(DecimalTest, RoundingToCentsGoesHalfAwayFromZero)
{
    // 2.674999 must be rounded in one step: going through three places would make it 2.675 and
    // then 2.68. As a double, 2.675 lies just below the half and would come out as 2.67.
    const struct
    {
        const char16_t *value;
        const char16_t *cents;
    } cases[] = {
        { u"2.675", u"2.68" },
        { u"-2.675", u"-2.68" },
        { u"2.674999", u"2.67" },
        { u"0.005", u"0.01" },
        { u"-0.005", u"-0.01" },
        { u"15.965", u"15.97" },
        { u"1", u"1" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(decimal(c.value).rounded(2), decimal(c.cents)) << QString::fromUtf16(c.value).toStdString();
}

TEST(DecimalTest, ProductsAndQuotients)
{
    // 84.03 * 0.19 = 15.9657, and the way back gives 0.19005..., so the rate comes out as 0.1901
    // at four places, not as exactly 0.19.
    EXPECT_EQ((decimal(u"84.03") * decimal(u"0.19")).rounded(2), decimal(u"15.97"));
    EXPECT_EQ((decimal(u"15.97") / decimal(u"84.03")).rounded(4), decimal(u"0.1901"));
    EXPECT_EQ((Decimal(1) / Decimal(3)).toString(), u"0.33333333333333333333"_qs);
    // Division by zero gives zero instead of failing, so a caller that must tell the two apart has
    // to look at the divisor first.
    EXPECT_EQ(Decimal(10) / Decimal(0), Decimal(0));
    // Large values keep their leading digits instead of overflowing.
    const Decimal big = decimal(u"123456789012345678901234567890");
    EXPECT_GT(big * big, big);
    EXPECT_LT((-big) * big, Decimal(0));
}

TEST(DecimalTest, ParsingTakesOnlyPlainPointNumbers)
{
    // The last entry has 31 digits and is refused, while the 30 digits of the test above are
    // accepted. Decimal commas, exponents and surrounding spaces have to be dealt with before
    // parsing.
    for (const char16_t *bad : { u"", u"-", u".", u"1,5", u"1.2.3", u"1e5", u" 1", u"1234567890123456789012345678901" })
        EXPECT_FALSE(Decimal::parse(QString::fromUtf16(bad)).has_value()) << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(decimal(u"+3"), Decimal(3));
    EXPECT_EQ(decimal(u".5").toString(), u"0.5"_qs);
    // Zero carries no sign, so it never prints as "-0".
    EXPECT_EQ(decimal(u"-0").toString(), u"0"_qs);
}

TEST(RectTest, UnionKeepsZeroSizeBoxes)
{
    const Rect point { 0.5, 0.5, 0, 0 };
    const Rect box { 0.1, 0.1, 0.1, 0.1 };
    // A box without area still stretches the union: from 0.1 to the point at 0.5 makes a side of
    // 0.4.
    EXPECT_THAT(box.united(point), IsNearRect(Rect { 0.1, 0.1, 0.4, 0.4 }));
    const QList<Rect> rects { { 0.3, 0.2, 0, 0.1 }, { 0.1, 0.25, 0.05, 0 } };
    ASSERT_TRUE(unionOf(rects).has_value());
    // Left is 0.1 from the second box and right is 0.3 from the first, so the width is 0.2; the
    // height runs from 0.2 to 0.3.
    EXPECT_THAT(*unionOf(rects), IsNearRect(Rect { 0.1, 0.2, 0.2, 0.1 }));
    EXPECT_FALSE(unionOf(QList<Rect> {}).has_value());
}

TEST(RectTest, IntersectionAndStandardForm)
{
    // A negative size moves the origin: 0.5 - 0.2 = 0.3 and 0.5 - 0.1 = 0.4.
    EXPECT_THAT((Rect { 0.5, 0.5, -0.2, -0.1 }).standardized(), IsNearRect(Rect { 0.3, 0.4, 0.2, 0.1 }));
    EXPECT_TRUE((Rect { 0, 0, 0.1, 0.1 }).intersects(Rect { 0.05, 0.05, 0.1, 0.1 }));
    // Boxes that share only an edge do not intersect. The outset below closes small gaps: the
    // right edge moves to 0.102, past 0.101 but short of 0.11.
    EXPECT_FALSE((Rect { 0, 0, 0.1, 0.1 }).intersects(Rect { 0.1, 0, 0.1, 0.1 }));
    EXPECT_TRUE((Rect { 0, 0, 0.1, 0.1 }).outset(0.002, 0.002).intersects(Rect { 0.101, 0, 0.1, 0.1 }));
    EXPECT_FALSE((Rect { 0, 0, 0.1, 0.1 }).outset(0.002, 0.002).intersects(Rect { 0.11, 0, 0.1, 0.1 }));
}

TEST(MurelloRegexTest, IcuSyntaxWithUtf16Ranges)
{
    const MurelloRegex amount(u"(?<!\\d)(?<euro>\\d+),(?<cent>\\d{2})\\b"_qs);
    // "𝐀" is a surrogate pair: the match after it starts at code unit 4, not at character 3.
    const QString text = u"a 𝐀 12,50 und 3,99"_qs;
    const auto matches = amount.matches(text);
    ASSERT_EQ(matches.size(), 2);
    // "a" is unit 0, a space 1, the pair 2 and 3, another space 4, so "12,50" starts at 5 and its
    // cents at 8. Ranges in code units fit QString::mid directly.
    EXPECT_EQ(matches[0].range(), (TextRange { 5, 5 }));
    EXPECT_EQ(matches[0].group(amount.groupNumber(u"cent"_qs)), (TextRange { 8, 2 }));
    EXPECT_EQ(text.mid(matches[1].range().location, matches[1].range().length), u"3,99"_qs);
    EXPECT_EQ(amount.groupNumber(u"missing"_qs), -1);

    const MurelloRegex letters(u"^\\p{Lu}\\p{L}+(x)?"_qs);
    const auto firstMatch = letters.firstMatch(u"Ärger"_qs);
    ASSERT_TRUE(firstMatch.has_value());
    // The optional group took no part in the match, which is reported as not found instead of as
    // an empty range.
    EXPECT_FALSE(firstMatch->group(1).isFound());
    EXPECT_FALSE(letters.isMatchedIn(u"ärger"_qs));
    // Matching is case-sensitive: patterns are written for folded text.
    EXPECT_FALSE(MurelloRegex(u"summe"_qs).isMatchedIn(u"SUMME"_qs));
}

TEST(MurelloRegexTest, CatastrophicBacktrackingEndsWithoutAMatch)
{
    // Nested quantifiers over a long run without the final letter backtrack exponentially.
    const MurelloRegex pattern(u"^(a+)+b"_qs);
    const QString hostile = QString(40, u'a') + u'c';
    // A search that is given up looks the same to the caller as one without a match, and the
    // pattern object still works afterwards.
    EXPECT_FALSE(pattern.firstMatch(hostile).has_value());
    EXPECT_TRUE(pattern.matches(hostile).isEmpty());
    EXPECT_TRUE(pattern.isMatchedIn(u"aaab"_qs));
}

TEST(MurelloRegexTest, PatternThatDoesNotCompileStopsTheProgram)
{
    // A broken pattern ends the process while the regex is being constructed, so there is no error
    // state to check for later. The second argument is matched against what the dying process
    // writes to stderr.
    EXPECT_DEATH(MurelloRegex(u"(unclosed"_qs), "does not compile");
}

TEST(FoldingTest, FoldsCaseDiacriticsWidthAndTypography)
{
    // Folding can change the length: "Straße" has 6 letters and "strasse" 7, so a position in
    // folded text need not fit the original. "ä" becomes "a", not "ae", and keywords have to be
    // spelled that way.
    const struct
    {
        const char16_t *text;
        const char16_t *folded;
    } cases[] = {
        { u"Straße", u"strasse" },
        { u"GROẞ", u"gross" },
        { u"Netto–Betrag", u"netto-betrag" },
        { u"Fälligkeit", u"falligkeit" },
        { u"ＴＯＴＡＬ１２", u"total12" },
        { u"a\u00A0b\u202Fc\u2009d", u"a b c d" },
        { u"„Zitat“ ‚x‘ «y»", u"\"zitat\" 'x' \"y\"" },
        { u"−5", u"-5" },
        { u"Crème Brûlée", u"creme brulee" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(fold(QString::fromUtf16(c.text)), QString::fromUtf16(c.folded))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(FoldingTest, KeywordCorrection)
{
    // Corrections mend a wrong or a missing letter and keep punctuation around the word. A
    // trailing "s" is dropped from "rechnungs" or "invoices", but "rechnungen" stays as it is, and
    // so do digits.
    const struct
    {
        const char16_t *word;
        const char16_t *corrected;
    } cases[] = {
        { u"rechnungsdatun", u"rechnungsdatum" },
        { u"(gesamtbetraq:", u"(gesamtbetrag:" },
        { u"summe", u"summe" },
        { u"rechnungs-datum", u"rechnungs-datum" },
        { u"rechnungsnumme", u"rechnungsnumme" },
        { u"rechnungs", u"rechnung" },
        { u"invoices", u"invoice" },
        { u"receipts", u"receipt" },
        { u"payments", u"payment" },
        { u"rechnungen", u"rechnungen" },
        { u"12345678", u"12345678" },
        { u"zahlungsbedingungn", u"zahlungsbedingungen" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(correctKeyword(QString::fromUtf16(c.word)), QString::fromUtf16(c.corrected))
            << QString::fromUtf16(c.word).toStdString();
    // Pins the size of the vocabulary, so adding or removing a keyword means changing this number
    // too.
    EXPECT_EQ(keywordVocabulary().size(), 46);
}

TEST(FoldingTest, MedianAndEditDistance)
{
    EXPECT_EQ(median({}), 0);
    // With an even count the upper of the two middle values is taken, not their mean of 0.015.
    EXPECT_EQ(median({ 0.010, 0.020 }), 0.020);
    EXPECT_EQ(median({ 0.030, 0.010, 0.012 }), 0.012);
    EXPECT_EQ(editDistance(graphemes(u"kitten"_qs), graphemes(u"sitting"_qs)), 3);
    EXPECT_EQ(editDistance(graphemes(u"e\u0301x"_qs), graphemes(u"ex"_qs)), 1);
    // Five code units but three graphemes: the surrogate pair and the letter with its combining
    // accent count once each.
    EXPECT_EQ(graphemes(u"a𝐀e\u0301"_qs).size(), 3);
}
