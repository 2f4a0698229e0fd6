// Typed amounts in German and English notation, and the German texts the amount fields show.
#include "format/AmountInput.h"

#include <gtest/gtest.h>

#include <cmath>

// One row of the parse table. An expected value of nullopt means the text must be refused, which
// differs from 0.0, the accepted reading of a text with nothing left in it.
struct ParseCase
{
    const char* typed;
    std::optional<double> expected;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// namespace as the type. Failing rows then show the typed text instead of raw bytes.
void PrintTo(const ParseCase& value, std::ostream* out)
{
    *out << "«" << value.typed << "»";
}

class AmountInputParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(AmountInputParseTest, ReadsWhatTheUserMeant)
{
    // The table holds UTF-8 literals with currency signs, special blanks and minus signs, so the
    // text must be decoded as UTF-8.
    const std::optional<double> parsed = AmountInput::parse(QString::fromUtf8(GetParam().typed));
    if (!GetParam().expected) {
        // The streamed value is evaluated only if the expectation fails, which is just when there
        // is a number to dereference.
        EXPECT_FALSE(parsed.has_value()) << *parsed;
        return;
    }
    ASSERT_TRUE(parsed.has_value());
    EXPECT_DOUBLE_EQ(*parsed, *GetParam().expected);
}

// With both marks present, the last one is the decimal mark: 1.234,56 and 1,234.56 both give
// 1234.56. A lone comma is decimal, so 1,234 is 1.234. A lone dot is decimal before one or two
// digits (1.50 is 1.5) but groups before three or more (1.234 is 1234, 0.001 is 1). Repeated dots
// group, while repeated commas without a dot are refused. A sign counts only in front; U+2212 is a
// minus, the dash U+2013 is not. Blanks and currency signs drop out even between digits, so 12 $ 5
// reads as 125.
INSTANTIATE_TEST_SUITE_P(Notations, AmountInputParseTest,
    ::testing::Values(
        // Nothing left after the clean-up reads as zero.
        ParseCase { "", 0.0 }, ParseCase { "   ", 0.0 }, ParseCase { "€", 0.0 }, ParseCase { "EUR", 0.0 },
        ParseCase { "chf", 0.0 },
        // Grouping and decimal marks of both notations.
        ParseCase { "1.234,56 €", 1234.56 }, ParseCase { "1,234.56", 1234.56 }, ParseCase { "1'234.50", 1234.5 },
        ParseCase { "CHF 1’234,50", 1234.5 }, ParseCase { "12,5", 12.5 }, ParseCase { "1,5", 1.5 },
        ParseCase { "1,234", 1.234 }, ParseCase { "1.5", 1.5 }, ParseCase { "1.50", 1.5 }, ParseCase { "12.", 12.0 },
        ParseCase { ".5", 0.5 }, ParseCase { ",5", 0.5 }, ParseCase { "1.234", 1234.0 }, ParseCase { "0.001", 1.0 },
        ParseCase { "12.3456", 123456.0 }, ParseCase { "1.234.567", 1234567.0 }, ParseCase { "1.2.3", 123.0 },
        ParseCase { "1\u00a0234,56", 1234.56 }, ParseCase { "1\u202f234,56", 1234.56 }, ParseCase { "eur 12,50", 12.5 },
        ParseCase { "12,50 Eur", 12.5 },
        // Signs.
        ParseCase { "\u22125", -5.0 }, ParseCase { "-12,5", -12.5 }, ParseCase { "+5", 5.0 }, ParseCase { "-0", 0.0 },
        // Percentages.
        ParseCase { "19 %", 19.0 }, ParseCase { "19%", 19.0 }, ParseCase { "7,5%", 7.5 },
        // The limit of one thousand million.
        ParseCase { "999.999.999,99", 999999999.99 }, ParseCase { "1.000.000.000", std::nullopt },
        ParseCase { "-1000000000", std::nullopt },
        // Not numbers.
        ParseCase { "1,2,3", std::nullopt }, ParseCase { "5-", std::nullopt }, ParseCase { "1-2", std::nullopt },
        ParseCase { "--5", std::nullopt }, ParseCase { "+-5", std::nullopt }, ParseCase { ".", std::nullopt },
        ParseCase { "-", std::nullopt }, ParseCase { "1e3", std::nullopt }, ParseCase { "abc", std::nullopt },
        ParseCase { "1\u20132", std::nullopt }, ParseCase { "\u0661\u0662", std::nullopt },
        ParseCase { "inf", std::nullopt }, ParseCase { "nan", std::nullopt }, ParseCase { "0x10", std::nullopt },
        ParseCase { "12 $ 5", 125.0 }));

TEST(AmountInputTest, NegativeZeroComesBackAsPositiveZero)
{
    const std::optional<double> parsed = AmountInput::parse(QStringLiteral("-0,00"));
    ASSERT_TRUE(parsed.has_value());
    // EXPECT_DOUBLE_EQ treats both zeros as equal, so the row for -0 in the table cannot tell them
    // apart; the sign bit can.
    EXPECT_FALSE(std::signbit(*parsed));
}

TEST(AmountInputTest, DoesNotRound)
{
    // Three decimals survive parsing unchanged. Refusing surplus decimals is left to read, which
    // gets the limits of the field.
    EXPECT_DOUBLE_EQ(*AmountInput::parse(QStringLiteral("0,125")), 0.125);
}

TEST(AmountInputTest, AmountTextHasExactlyTwoFractionDigitsInGermanNotation)
{
    EXPECT_EQ(AmountInput::amountText(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(AmountInput::amountText(0), QStringLiteral("0,00"));
    EXPECT_EQ(AmountInput::amountText(12.5), QStringLiteral("12,50"));
    EXPECT_EQ(AmountInput::amountText(-3), QStringLiteral("-3,00"));
    EXPECT_EQ(AmountInput::amountText(999999999.99), QStringLiteral("999.999.999,99"));
}

TEST(AmountInputTest, PercentTextHasAtMostTwoFractionDigits)
{
    EXPECT_EQ(AmountInput::percentText(19), QStringLiteral("19"));
    // Trailing zeros are dropped here, whereas amountText pads the same value to 7,50.
    EXPECT_EQ(AmountInput::percentText(7.5), QStringLiteral("7,5"));
    EXPECT_EQ(AmountInput::percentText(12.25), QStringLiteral("12,25"));
    EXPECT_EQ(AmountInput::percentText(99.99), QStringLiteral("99,99"));
}

TEST(AmountInputTest, SwissFieldsWriteTheSwissForm)
{
    using AmountInput::Notation;
    // The Swiss form groups with the typographic apostrophe U+2019 and uses a dot as decimal mark,
    // the reverse of the German role of the dot.
    EXPECT_EQ(AmountInput::amountText(1850.5, Notation::swiss), QStringLiteral("1\u2019850.50"));
    EXPECT_EQ(AmountInput::amountText(-3, Notation::swiss), QStringLiteral("-3.00"));
    EXPECT_EQ(AmountInput::amountText(999999999.99, Notation::swiss), QStringLiteral("999\u2019999\u2019999.99"));
    EXPECT_EQ(AmountInput::percentText(8.1, Notation::swiss), QStringLiteral("8.1"));
    EXPECT_EQ(AmountInput::percentText(2.6, Notation::swiss), QStringLiteral("2.6"));
}

TEST(AmountInputTest, ShownTextsReadBackAsTheSameNumber)
{
    for (const AmountInput::Notation notation : { AmountInput::Notation::german, AmountInput::Notation::swiss }) {
        // The round trip depends on the two-decimal cap. Swiss 12.5 is written 12.50, and parse
        // takes a lone dot before two digits as decimal. A third decimal, as in 12.500, would turn
        // the dot into a grouping mark and give 12500.
        for (double value : { 0.0, 0.01, 12.5, 1234.56, 999999.99, -42.1 }) {
            EXPECT_DOUBLE_EQ(*AmountInput::parse(AmountInput::amountText(value, notation)), value);
            EXPECT_DOUBLE_EQ(*AmountInput::parse(AmountInput::percentText(value, notation)), value);
        }
    }
}

// A field reads the whole text or nothing, and knows why: a text is never taken for the number of its
// first part, and a number the field cannot hold is refused rather than cut.
struct ReadCase
{
    const char* typed;
    AmountInput::Limits limits;
    AmountInput::Problem problem;
    // Empty for each problem, but also for an empty text in a field that may stay empty, where the
    // problem is none.
    std::optional<double> number;
};

void PrintTo(const ReadCase& value, std::ostream* out)
{
    *out << "«" << value.typed << "»";
}

class AmountInputReadTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(AmountInputReadTest, ReadsTheWholeTextOrSaysWhyNot)
{
    const ReadCase& c = GetParam();
    const AmountInput::Reading reading = AmountInput::read(QString::fromUtf8(c.typed), c.limits);
    EXPECT_EQ(reading.problem, c.problem);
    // Readable means only that there is no problem. An empty optional field is readable and still
    // has no number, so a caller must check the number before using it.
    EXPECT_EQ(reading.isReadable(), c.problem == AmountInput::Problem::none);
    // Stops the row when only one side has a number, because the comparison below dereferences
    // both.
    ASSERT_EQ(reading.number.has_value(), c.number.has_value());
    if (c.number) {
        EXPECT_DOUBLE_EQ(*reading.number, *c.number);
    }
}

using Problem = AmountInput::Problem;
// The defaults accept a minus and an empty text. The general bound of parse still applies, which
// is why 12345678901 is too large even here.
constexpr AmountInput::Limits anyNumber {};
// The fields are named in their order of declaration, as designated initialisers require. The
// empty braces set no bound of their own, so 12,5 passes.
constexpr AmountInput::Limits noNegative { .allowsNegative = false, .allowsEmpty = true, .fractionDigits = {}, .maximum = {} };
constexpr AmountInput::Limits required { .allowsNegative = true, .allowsEmpty = false, .fractionDigits = {}, .maximum = {} };

// The rows also fix which problem wins. As a percentage, 1.234,567 is both above 100 and too long
// in decimals, and the range is reported. Decimals count by value, not by typed digits: 1,500 fits
// an amount field because it equals 1.5. A minus is refused only if the number is below zero, so
// -0 passes where -5 does not. The maximum itself is allowed, as 100 shows, and a quantity takes
// six decimals but not seven.
INSTANTIATE_TEST_SUITE_P(Texts, AmountInputReadTest,
    ::testing::Values(ReadCase { "1o0", anyNumber, Problem::notANumber, std::nullopt },
        ReadCase { "12,5,3", anyNumber, Problem::notANumber, std::nullopt },
        ReadCase { "12345678901", anyNumber, Problem::tooLarge, std::nullopt },
        ReadCase { "-12345678901", anyNumber, Problem::tooLarge, std::nullopt },
        ReadCase { "999.999.999,99", anyNumber, Problem::none, 999999999.99 },
        ReadCase { "-", anyNumber, Problem::notANumber, std::nullopt },
        ReadCase { "+", anyNumber, Problem::notANumber, std::nullopt },
        ReadCase { "zwei", anyNumber, Problem::notANumber, std::nullopt },
        ReadCase { "-5", anyNumber, Problem::none, -5.0 },
        ReadCase { "-5", noNegative, Problem::negative, std::nullopt },
        ReadCase { "\u22125", noNegative, Problem::negative, std::nullopt },
        ReadCase { "-0", noNegative, Problem::none, 0.0 }, ReadCase { "12,5", noNegative, Problem::none, 12.5 },
        // An empty box holds no number; it is missing only where the field needs one. Blanks and a lone
        // currency sign read as 0, as the reader always did.
        ReadCase { "", anyNumber, Problem::none, std::nullopt },
        ReadCase { "", required, Problem::missing, std::nullopt }, ReadCase { "  ", required, Problem::none, 0.0 },
        ReadCase { "€", required, Problem::none, 0.0 },
        // Each kind takes the decimals it shows and its range; nothing is rounded or cut to fit.
        ReadCase { "1.234,567", AmountInput::amountLimits(false), Problem::tooManyDecimals, std::nullopt },
        ReadCase { "1,234.567", AmountInput::amountLimits(false), Problem::tooManyDecimals, std::nullopt },
        ReadCase { "1.234,56", AmountInput::amountLimits(false), Problem::none, 1234.56 },
        ReadCase { "1,500", AmountInput::amountLimits(false), Problem::none, 1.5 },
        ReadCase { "5,5,5", AmountInput::amountLimits(true), Problem::notANumber, std::nullopt },
        ReadCase { "1.234,567", AmountInput::percentLimits(), Problem::aboveMaximum, std::nullopt },
        ReadCase { "150", AmountInput::percentLimits(), Problem::aboveMaximum, std::nullopt },
        ReadCase { "100", AmountInput::percentLimits(), Problem::none, 100.0 },
        ReadCase { "7,125", AmountInput::percentLimits(), Problem::tooManyDecimals, std::nullopt },
        ReadCase { "-3", AmountInput::percentLimits(), Problem::negative, std::nullopt },
        ReadCase { "12,5 %", AmountInput::percentLimits(), Problem::none, 12.5 },
        ReadCase { "0,1234567", AmountInput::quantityLimits(), Problem::tooManyDecimals, std::nullopt },
        ReadCase { "0,123456", AmountInput::quantityLimits(), Problem::none, 0.123456 },
        ReadCase { "", AmountInput::quantityLimits(), Problem::missing, std::nullopt }));

// Counts follow stricter rules than amounts: 14,5 is no number at all here, rather than one with
// too many decimals. Blanks around the digits are ignored.
TEST(AmountInputTest, ACountIsAWholeNumberWithinItsRange)
{
    using AmountInput::readCount;
    EXPECT_EQ(*readCount(QStringLiteral(" 30 "), 365).number, 30.0);
    EXPECT_EQ(*readCount(QStringLiteral("365"), 365).number, 365.0);
    EXPECT_EQ(*readCount(QStringLiteral("0"), 365).number, 0.0);
    // The upper end is included, so 365 passes and 366 does not. Passing it gives tooLarge, while
    // a percentage over its maximum gives aboveMaximum.
    EXPECT_EQ(readCount(QStringLiteral("366"), 365).problem, AmountInput::Problem::tooLarge);
    // This has more digits than a 64-bit integer can hold. It must still be reported as too large,
    // so an overflow in the conversion may not be mistaken for text that is no number.
    EXPECT_EQ(readCount(QStringLiteral("99999999999999999999999"), 365).problem, AmountInput::Problem::tooLarge);
    EXPECT_EQ(readCount(QStringLiteral("-5"), 365).problem, AmountInput::Problem::negative);
    EXPECT_EQ(readCount(QStringLiteral("abc"), 365).problem, AmountInput::Problem::notANumber);
    EXPECT_EQ(readCount(QStringLiteral("14,5"), 365).problem, AmountInput::Problem::notANumber);
    EXPECT_EQ(readCount(QStringLiteral("-"), 365).problem, AmountInput::Problem::notANumber);
    // An empty text is no problem here and yields no number; whether a count is required is for
    // the caller to decide.
    EXPECT_TRUE(readCount(QString(), 365).isReadable());
    EXPECT_FALSE(readCount(QString(), 365).number.has_value());
}

TEST(AmountInputTest, WhatRoundsToZeroIsShownWithoutASign)
{
    EXPECT_EQ(AmountInput::amountText(-0.0), QStringLiteral("0,00"));
    // The sign depends on the rounded value: -0.004 rounds to zero and loses it, while -0.006
    // rounds to -0,01 and keeps it.
    EXPECT_EQ(AmountInput::amountText(-0.004), QStringLiteral("0,00"));
    EXPECT_EQ(AmountInput::amountText(-0.006), QStringLiteral("-0,01"));
    // Percentages follow the same rule, with the zero written without decimals.
    EXPECT_EQ(AmountInput::percentText(-0.001), QStringLiteral("0"));
}
