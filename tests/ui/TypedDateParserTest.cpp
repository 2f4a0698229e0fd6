// Typed dates: every accepted form, offsets from today, strictness without rollover, and the order
// of day and month by locale.
#include "ui/TypedDateParser.h"
#include "DateTestSupport.h"
#include "LocalTimeZone.h"

#include <gtest/gtest.h>

namespace {

// Feeds typed texts to TypedDateParser::parse and expects either local midnight of one day or no
// value. Three tables run through one parameterized test with a fixed zone, reference date and
// today; the separate tests vary the reference month, the field order and the clock change, or
// call dayFirst and validDate directly. A test that builds local dates sets its zone first,
// because their fields are read in local time.
struct Case
{
    const char* text;
    // No value means the text must be refused. A plain QDate needs no time zone, which matters
    // because the tables are built before the fixture sets one.
    std::optional<QDate> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its
// typed text instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

// Day first, reference 15 March 2026, today 10 June 2026 14:00.
class DayFirstParsing : public ::testing::TestWithParam<Case>
{
protected:
    LocalTimeZone zone { "Europe/Berlin" };
};

TEST_P(DayFirstParsing, GivesTheDayAtMidnightOrNothing)
{
    const Case& c = GetParam();
    // Reference and today lie in different months, so confusing them shows: "5" takes March from
    // the reference, while "+3" counts from 10 June to 13 June. Both carry a time of day that the
    // result must drop.
    const auto parsed = TypedDateParser::parse(
        QString::fromUtf8(c.text), localDate(2026, 3, 15, 10, 30), localDate(2026, 6, 10, 14), true);
    if (!c.expected) {
        // The streamed text is evaluated only when the check fails, so parsed is dereferenced only
        // when it holds a value.
        EXPECT_FALSE(parsed.has_value()) << parsed->toLocalDateTime().toString(Qt::ISODate).toStdString();
        return;
    }
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->toLocalDateTime(), QDateTime(*c.expected, QTime(0, 0), Qt::LocalTime));
}

const QDate april5(2026, 4, 5);

// "20260405" cannot be day 20 of month 26 and so falls back to year first, whereas "01022026" is
// already valid as 1 February. The two-digit year 99 gives 2099, not 1999.
INSTANTIATE_TEST_SUITE_P(Forms, DayFirstParsing,
    ::testing::Values(Case { "5", QDate(2026, 3, 5) }, Case { "31", QDate(2026, 3, 31) }, Case { "0504", april5 },
        Case { "050426", april5 }, Case { "05042026", april5 }, Case { "5.4.", april5 }, Case { "5.4.26", april5 },
        Case { "5.4.2026", april5 }, Case { "5/4/2026", april5 }, Case { "5-4-2026", april5 },
        Case { "5, 4, 2026", april5 }, Case { "5 4 2026", april5 }, Case { "2026-04-05", april5 },
        Case { "20260405", april5 }, Case { "01022026", QDate(2026, 2, 1) }, Case { "  5.4.2026 \n", april5 },
        Case { "5..4..2026", april5 }, Case { ".5.4.2026.", april5 }, Case { "29.2.2024", QDate(2024, 2, 29) },
        Case { "5.4.99", QDate(2099, 4, 5) }));

// Up to four digits count as an offset, and the minus sign U+2212 works like a hyphen. A leading
// sign rules out a date, so "-5.4.2026" is refused although ".5.4.2026." is accepted.
INSTANTIATE_TEST_SUITE_P(Offsets, DayFirstParsing,
    ::testing::Values(Case { "+3", QDate(2026, 6, 13) }, Case { "+ 3", QDate(2026, 6, 13) },
        Case { "-1", QDate(2026, 6, 9) }, Case { "\u22121", QDate(2026, 6, 9) }, Case { "+0", QDate(2026, 6, 10) },
        Case { "+9999", QDate(2026, 6, 10).addDays(9999) }, Case { "+12345", std::nullopt }, Case { "+", std::nullopt },
        Case { "+x", std::nullopt }, Case { "+3d", std::nullopt }, Case { "-5.4.2026", std::nullopt }));

// Nothing rolls over: 31 April does not become 1 May. Blocks of three, five or seven digits have
// no reading, a tab does not separate fields, and the Arabic-Indic five U+0665 is not taken as a
// digit.
INSTANTIATE_TEST_SUITE_P(Refused, DayFirstParsing,
    ::testing::Values(Case { "31.4.2026", std::nullopt }, Case { "29.2.2023", std::nullopt },
        Case { "0.4.2026", std::nullopt }, Case { "5.13.2026", std::nullopt }, Case { "5.4.1899", std::nullopt },
        Case { "5.4.2200", std::nullopt }, Case { "5.4.202", std::nullopt }, Case { "123", std::nullopt },
        Case { "12345", std::nullopt }, Case { "1234567", std::nullopt }, Case { "5.4.2026.1", std::nullopt },
        Case { "5.4.2026 10:30", std::nullopt }, Case { "heute", std::nullopt }, Case { "5.4.2026a", std::nullopt },
        Case { "5\t4\t2026", std::nullopt }, Case { "\u0665.4.2026", std::nullopt }, Case { "", std::nullopt },
        Case { "   ", std::nullopt }, Case { "123.4.2026", std::nullopt }, Case { "2026-004-05", std::nullopt }));

TEST(TypedDateParserTest, TheReferenceMonthDecidesWhetherADayExists)
{
    LocalTimeZone zone("Europe/Berlin");
    EXPECT_FALSE(TypedDateParser::parse(QStringLiteral("31"), localDate(2026, 2, 10), localDate(2026, 6, 10), true));
    EXPECT_EQ(TypedDateParser::parse(QStringLiteral("28"), localDate(2026, 2, 10), localDate(2026, 6, 10), true),
        localDate(2026, 2, 28));
}

TEST(TypedDateParserTest, MonthFirstReadsTheFirstNumberAsTheMonthButNotInTheYearFirstOrder)
{
    LocalTimeZone zone("America/New_York");
    const Date reference = localDate(2026, 3, 15);
    const Date today = localDate(2026, 6, 10);
    EXPECT_EQ(TypedDateParser::parse(QStringLiteral("4/5/2026"), reference, today, false), localDate(2026, 4, 5));
    EXPECT_EQ(TypedDateParser::parse(QStringLiteral("0405"), reference, today, false), localDate(2026, 4, 5));
    EXPECT_EQ(TypedDateParser::parse(QStringLiteral("2026/04/05"), reference, today, false), localDate(2026, 4, 5));
    // An eight-digit block whose first reading fails is read year first, whatever the order.
    EXPECT_EQ(TypedDateParser::parse(QStringLiteral("20260405"), reference, today, false), localDate(2026, 4, 5));
}

TEST(TypedDateParserTest, AnOffsetAcrossAClockChangeLandsOnMidnight)
{
    LocalTimeZone zone("Europe/Berlin");
    // 29 March 2026 has 23 hours in Berlin.
    const auto parsed
        = TypedDateParser::parse(QStringLiteral("+2"), localDate(2026, 3, 1), localDate(2026, 3, 28, 23, 30), true);
    ASSERT_TRUE(parsed);
    // Adding 48 hours to 28 March 23:30 would reach 31 March 00:30, so the offset has to count
    // calendar days.
    EXPECT_EQ(parsed->toLocalDateTime(), QDateTime(QDate(2026, 3, 30), QTime(0, 0), Qt::LocalTime));
}

TEST(TypedDateParserTest, TheLocalesOfTheFiveLanguagesWriteTheDayFirstButAmericanEnglishDoesNot)
{
    for (const char* locale : { "de_DE", "de_AT", "de_CH", "fr_FR", "nl_NL", "pl_PL", "en_GB", "de", "fr_LU" })
        EXPECT_TRUE(TypedDateParser::dayFirst(QString::fromLatin1(locale))) << locale;
    EXPECT_FALSE(TypedDateParser::dayFirst(QStringLiteral("en_US")));
    // Year first, month before day: the month comes before the day.
    EXPECT_FALSE(TypedDateParser::dayFirst(QStringLiteral("ja_JP")));
}

TEST(TypedDateParserTest, ValidDateKeepsToItsYearRangeAndRealDays)
{
    LocalTimeZone zone("Europe/Berlin");
    // Both ends of the range are included: 1900 and 2199 pass, while 1899 is refused.
    EXPECT_EQ(TypedDateParser::validDate(1900, 1, 1), localDate(1900, 1, 1));
    EXPECT_EQ(TypedDateParser::validDate(2199, 12, 31), localDate(2199, 12, 31));
    EXPECT_FALSE(TypedDateParser::validDate(2026, 2, 29));
    EXPECT_FALSE(TypedDateParser::validDate(2026, 4, 31));
    EXPECT_FALSE(TypedDateParser::validDate(2026, 0, 1));
    EXPECT_FALSE(TypedDateParser::validDate(1899, 12, 31));
}

} // namespace
