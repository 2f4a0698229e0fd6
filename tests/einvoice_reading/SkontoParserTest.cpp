// The discount tiers of "#SKONTO#" lines: reading, duplicates and order, removal, discount and last day.
#include "einvoice_reading/SkontoParser.h"

#include "ReadingTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One row of the table below. A row that expects no tier can stop after the absent days, because
// percent and base default to null and are then not looked at.
struct LineCase
{
    const char* name;
    QString line;
    // Days, percent and base as read; days absent when the line yields no tier.
    std::optional<qint64> days;
    const char* percent = nullptr;
    const char* base = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class SkontoLineTest : public testing::TestWithParam<LineCase>
{
};

// Absent days in the row mean that the line must be refused as a whole. Otherwise all three values
// are compared.
TEST_P(SkontoLineTest, ReadsTheLineAsTheConventionSays)
{
    const LineCase& c = GetParam();
    const std::optional<SkontoParser::Tier> tier = SkontoParser::parseLine(c.line);
    if (!c.days) {
        // The streamed message is evaluated only when the expectation fails, that is when a tier
        // exists, so reading its days here is valid.
        EXPECT_FALSE(tier.has_value()) << c.name << ": read " << tier->days << " days";
        return;
    }
    // ASSERT leaves the test here, before the lines below would dereference an absent tier.
    ASSERT_TRUE(tier.has_value()) << c.name;
    EXPECT_EQ(tier->days, *c.days) << c.name;
    // Text is compared rather than numeric value, so the spelling counts: "2.00" must not come
    // back as "2".
    EXPECT_EQ(tier->percent.toString(), QString::fromLatin1(c.percent)) << c.name;
    // A null QString equals an empty one, so a row with base "" matches a tier without a base.
    EXPECT_EQ(tier->baseAmount ? tier->baseAmount->toString() : QString(), QString::fromLatin1(c.base)) << c.name;
}

// The rows fix what is fatal and what is not. An unreadable base is dropped and the tier stays,
// while an unreadable, zero or negative percent or missing days lose the tier. A later value
// replaces an earlier one even when it can't be read: TAGE=10 followed by TAGE=zehn gives no tier.
// Only blanks may stand before the marker. Days may be negative and span the full 64-bit range, so
// 9223372036854775807 is read and one more is refused.
const LineCase lineCases[] = {
    { "plain", u"#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=100.00#"_qs, 14, "2.00", "100.00" },
    { "without base", u"#SKONTO#TAGE=30#PROZENT=1#"_qs, 30, "1", "" },
    { "lower case marker and keys", u"#skonto#tage=7#Prozent=3.5#basisBetrag=20#"_qs, 7, "3.5", "20" },
    { "blanks around marker, keys and values", u" \t#SKONTO# TAGE = 10 # PROZENT =  2 #\t"_qs, 10, "2", "" },
    { "no closing hash", u"#SKONTO#TAGE=10#PROZENT=2"_qs, 10, "2", "" },
    { "text after the last pair", u"#SKONTO#TAGE=10#PROZENT=2#bitte beachten"_qs, 10, "2", "" },
    { "unknown key", u"#SKONTO#FARBE=rot#TAGE=10#PROZENT=2#"_qs, 10, "2", "" },
    { "equal signs before a key", u"#SKONTO#==TAGE=10#PROZENT=2#"_qs, 10, "2", "" },
    { "plus sign", u"#SKONTO#TAGE=+10#PROZENT=+1.5#"_qs, 10, "1.5", "" },
    { "zero days", u"#SKONTO#TAGE=0#PROZENT=2#"_qs, 0, "2", "" },
    { "negative days", u"#SKONTO#TAGE=-5#PROZENT=2#"_qs, -5, "2", "" },
    { "percent above 100", u"#SKONTO#TAGE=5#PROZENT=150#"_qs, 5, "150", "" },
    { "two groups on one line, later values win", u"#SKONTO#TAGE=7#PROZENT=3#SKONTO#TAGE=14#PROZENT=2#"_qs, 14, "2",
        "" },
    { "largest 64-bit days", u"#SKONTO#TAGE=9223372036854775807#PROZENT=2#"_qs, std::numeric_limits<qint64>::max(), "2",
        "" },
    { "smallest 64-bit days", u"#SKONTO#TAGE=-9223372036854775808#PROZENT=2#"_qs, std::numeric_limits<qint64>::min(),
        "2", "" },
    { "base with decimal comma dropped", u"#SKONTO#TAGE=10#PROZENT=2#BASISBETRAG=100,00#"_qs, 10, "2", "" },
    { "base with thousands separator dropped", u"#SKONTO#TAGE=10#PROZENT=2#BASISBETRAG=1.000.00#"_qs, 10, "2", "" },
    { "character before the marker", u"- #SKONTO#TAGE=10#PROZENT=2#"_qs, std::nullopt },
    { "quotation mark before the marker", u"\"#SKONTO#TAGE=10#PROZENT=2#"_qs, std::nullopt },
    { "word before the marker", u"Skonto: #SKONTO#TAGE=10#PROZENT=2#"_qs, std::nullopt },
    { "percent with comma", u"#SKONTO#TAGE=10#PROZENT=2,5#"_qs, std::nullopt },
    { "percent with sign", u"#SKONTO#TAGE=10#PROZENT=2%#"_qs, std::nullopt },
    { "percent with inner blank", u"#SKONTO#TAGE=10#PROZENT=2 5#"_qs, std::nullopt },
    { "percent zero", u"#SKONTO#TAGE=10#PROZENT=0.00#"_qs, std::nullopt },
    { "percent negative", u"#SKONTO#TAGE=10#PROZENT=-2#"_qs, std::nullopt },
    { "no days", u"#SKONTO#PROZENT=2#"_qs, std::nullopt },
    { "days given again as a word", u"#SKONTO#TAGE=10#PROZENT=2#TAGE=zehn#"_qs, std::nullopt },
    { "two equal signs after the key", u"#SKONTO#TAGE==10#PROZENT=2#"_qs, std::nullopt },
    { "days with fraction", u"#SKONTO#TAGE=10.0#PROZENT=2#"_qs, std::nullopt },
    { "days beyond 64 bits", u"#SKONTO#TAGE=9223372036854775808#PROZENT=2#"_qs, std::nullopt },
    { "days of a sign only", u"#SKONTO#TAGE=-#PROZENT=2#"_qs, std::nullopt },
    { "marker not at the start of the token", u"#SKONT#TAGE=10#PROZENT=2#"_qs, std::nullopt },
};

// Each row becomes a test of its own, so a new row needs no further registration.
INSTANTIATE_TEST_SUITE_P(Lines, SkontoLineTest, testing::ValuesIn(lineCases));

// Sets just the two sources the tiers are read from. Notes get a fresh id and no subject code, and
// terms may be absent, which differs from empty text.
EInvoiceDocument documentWith(const std::optional<QString>& terms, const QStringList& notes = {})
{
    EInvoiceDocument document;
    document.paymentTermsText = terms;
    for (const QString& text : notes)
        document.notes.append({ QUuid::createUuid(), text, std::nullopt });
    return document;
}

// Writes each tier as days/percent/base with "-" for no base, such as "14/2/100 14/2.00/-". One
// comparison then covers number, order and spelling of the tiers.
QString summary(const QList<SkontoParser::Tier>& tiers)
{
    QStringList parts;
    for (const SkontoParser::Tier& tier : tiers) {
        parts.append(
            QStringLiteral("%1/%2/%3")
                .arg(tier.days)
                .arg(tier.percent.toString(), tier.baseAmount ? tier.baseAmount->toString() : QStringLiteral("-")));
    }
    return parts.join(u' ');
}

// The two tiers of 14 days differ in percent, so they are no duplicates, and their order of 2
// before 3 shows that sorting is stable.
TEST(SkontoParserTest, SortsTiersByDaysAndKeepsEqualDaysInTheirOrder)
{
    const auto document = documentWith(u"#SKONTO#TAGE=30#PROZENT=1#\n#SKONTO#TAGE=14#PROZENT=2#\n"
                                       u"#SKONTO#TAGE=14#PROZENT=3#\n#SKONTO#TAGE=7#PROZENT=4#"_qs);
    EXPECT_EQ(summary(SkontoParser::parse(document)), u"7/4/- 14/2/- 14/3/- 30/1/-"_qs);
}

// The first note equals the terms numerically (2.00 is 2, 100.0 is 100) and goes. The spelling
// left is that of the terms, so these are read before the notes.
TEST(SkontoParserTest, DropsNumericDuplicatesAcrossTermsAndNotesKeepingTheFirst)
{
    const auto document = documentWith(u"#SKONTO#TAGE=14#PROZENT=2#BASISBETRAG=100#"_qs,
        { u"#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=100.0#"_qs, u"#SKONTO#TAGE=14#PROZENT=2.00#"_qs,
            u"#SKONTO#TAGE=10#PROZENT=3#"_qs });
    // The first spelling stays; a tier without base is another tier than one with a base.
    EXPECT_EQ(summary(SkontoParser::parse(document)), u"10/3/- 14/2/100 14/2.00/-"_qs);
}

// Each break is used twice, after plain text and between two token lines. Were it not seen as a
// line end, the first marker would follow "Zahlbar sofort." and be refused.
TEST(SkontoParserTest, EveryLineBreakEndsALine)
{
    const QString breaks[] = { u"\n"_qs, u"\v"_qs, u"\f"_qs, u"\r"_qs, u"\r\n"_qs, QString(QChar(0x85)),
        QString(QChar(0x2028)), QString(QChar(0x2029)) };
    for (const QString& lineBreak : breaks) {
        const auto document = documentWith(u"Zahlbar sofort."_qs + lineBreak + u"#SKONTO#TAGE=10#PROZENT=2#"_qs
            + lineBreak + u"#SKONTO#TAGE=20#PROZENT=1#"_qs);
        EXPECT_EQ(summary(SkontoParser::parse(document)), u"10/2/- 20/1/-"_qs)
            << "break U+" << QString::number(lineBreak.at(0).unicode(), 16).toStdString();
    }
    // A tab or a no-break space is no line break: the marker then no longer starts a line.
    EXPECT_TRUE(SkontoParser::parse(documentWith(u"Zahlbar sofort.\t#SKONTO#TAGE=10#PROZENT=2#"_qs)).isEmpty());
}

TEST(SkontoParserTest, DocumentWithoutTermsOrNotesHasNoTiers)
{
    EXPECT_TRUE(SkontoParser::parse(documentWith(std::nullopt)).isEmpty());
}

// A text with nothing left turns absent rather than empty. Blanks are trimmed at the ends of the
// whole text, not per line, so "  Erste Zeile" loses its indent and "  eingerückt" further down
// keeps it. A marker behind "- " is no token line here either.
TEST(SkontoParserTest, RemovesTokenLinesForDisplay)
{
    struct Case
    {
        std::optional<QString> text;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { std::nullopt, std::nullopt },
        { u"#SKONTO#TAGE=14#PROZENT=2#\n#skonto#TAGE=30#PROZENT=1#"_qs, std::nullopt },
        { u"Zahlbar innerhalb 30 Tagen.\n#SKONTO#TAGE=14#PROZENT=2#\n"_qs, u"Zahlbar innerhalb 30 Tagen."_qs },
        // A token line that yields no tier goes all the same; other lines keep their blanks and empty lines.
        { u"  Erste Zeile\n#SKONTO#TAGE=14#PROZENT=2,0#\n\n  eingerückt\r\n"_qs, u"Erste Zeile\n\n  eingerückt"_qs },
        { u"- #SKONTO#TAGE=14#PROZENT=2#"_qs, u"- #SKONTO#TAGE=14#PROZENT=2#"_qs },
        { u"   \n\n"_qs, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkontoParser::removeSkontoLines(c.text), c.expected) << qPrintable(c.text.value_or(u"<absent>"_qs));
}

// 2 % of 100.25 is 2.005 and must give 2.01, where rounding halves to even would give 2.00. The
// negative case mirrors it with -2.01. In the first case the 3 % apply to the tier's base of 100,
// not to the 150 due, and the 3.00 is then taken off the 150.
TEST(SkontoParserTest, DiscountRoundsHalvesAwayFromZeroAndUsesTheTiersOwnBase)
{
    struct Case
    {
        const char* percent;
        const char* base;
        std::optional<Decimal> due;
        std::optional<Decimal> discount;
        std::optional<Decimal> after;
    };
    const Case cases[] = {
        { "3", "100", decimalOf("150"), decimalOf("3.00"), decimalOf("147.00") },
        { "2", nullptr, decimalOf("123.45"), decimalOf("2.47"), decimalOf("120.98") },
        { "2", nullptr, decimalOf("100.25"), decimalOf("2.01"), decimalOf("98.24") },
        { "2", nullptr, decimalOf("-100.25"), decimalOf("-2.01"), decimalOf("-98.24") },
        // Without an amount due: the discount on the base stays, no amount after it.
        { "3", "100", std::nullopt, decimalOf("3.00"), std::nullopt },
        { "2", nullptr, std::nullopt, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SkontoParser::Tier tier;
        tier.days = 10;
        tier.percent = decimalOf(c.percent);
        // Without a base in the case the tier's base stays absent, and the discount is taken from
        // the amount due.
        if (c.base)
            tier.baseAmount = decimalOf(c.base);
        const QString label = QStringLiteral("%1 %% of %2, due %3")
                                  .arg(QString::fromLatin1(c.percent), QString::fromLatin1(c.base ? c.base : "-"),
                                      c.due ? c.due->toString() : u"-"_qs);
        const auto discount = tier.discountAmount(c.due);
        const auto after = tier.amountAfterDiscount(c.due);
        // Comparing text also checks the two decimals, "3.00" and not "3". The dash stands for an
        // absent amount on both sides.
        EXPECT_EQ(discount ? discount->toString() : u"-"_qs, c.discount ? c.discount->toString() : u"-"_qs)
            << qPrintable(label);
        EXPECT_EQ(after ? after->toString() : u"-"_qs, c.after ? c.after->toString() : u"-"_qs) << qPrintable(label);
    }
}

// Covers a step over the year's end, the leap day of 2024, and negative days counting back from 2
// March over 29 February to 26 February. No start date gives no last day.
TEST(SkontoParserTest, LastDayCountsCalendarDaysAndNeverOverflows)
{
    SkontoParser::Tier tier;
    tier.percent = decimalOf("2");
    tier.days = 14;
    EXPECT_EQ(tier.dueDate(QDate(2024, 12, 20)), QDate(2025, 1, 3));
    tier.days = 1;
    EXPECT_EQ(tier.dueDate(QDate(2024, 2, 28)), QDate(2024, 2, 29));
    tier.days = -5;
    EXPECT_EQ(tier.dueDate(QDate(2024, 3, 2)), QDate(2024, 2, 26));
    EXPECT_EQ(tier.dueDate(std::nullopt), std::nullopt);
    // 2^62 plus a day number still fits 64 bits but lies far beyond the dates QDate can hold, so a
    // check for integer overflow alone would not be enough.
    for (qint64 days : { std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), qint64(1) << 62 }) {
        tier.days = days;
        EXPECT_EQ(tier.dueDate(QDate(2024, 1, 1)), std::nullopt) << days;
    }
}

} // namespace
