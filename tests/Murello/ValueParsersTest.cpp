// Days, periods and percentages read from folded text, the month names and the known tax rates.
#include "Murello/TextFolding.h"
#include "Murello/ValueParsers.h"

#include <QDate>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murello;

namespace {

std::string dayText(const ReceiptDay &day)
{
    return day.description().toStdString();
}

std::string describe(const QList<DateToken> &tokens)
{
    std::string out;
    for (const DateToken &token : tokens) {
        out += dayText(token.day) + (token.order == DateToken::Order::slashAmbiguous ? " ambiguous" : "") + " @"
            + std::to_string(token.range.location) + "; ";
    }
    return out;
}

struct DateCase
{
    const char16_t *text;
    // Days in text order; "?" after a day marks an ambiguous slash date.
    std::vector<const char *> days;
};

const DateCase dateCases[] = {
    { u"15.03.24", { "2024-03-15" } },
    { u"15.03.74", { "1974-03-15" } },
    { u"15.03.73", { "2073-03-15" } },
    { u"31.04.2024", {} },
    { u"29.02.2023", {} },
    { u"29.02.2024", { "2024-02-29" } },
    { u"29.02.2000", { "2000-02-29" } },
    { u"29.02.1900", {} },
    { u"2024-03-15", { "2024-03-15" } },
    { u"15-03-2024", { "2024-03-15" } },
    { u"15-03-24", {} },
    { u"15. marz 2024", { "2024-03-15" } },
    { u"1er mars 2024", { "2024-03-01" } },
    { u"3 de marzo 2024", { "2024-03-03" } },
    { u"3 de marzo de 2024", {} },
    { u"march 3rd, 2024", { "2024-03-03" } },
    { u"5. jaenner 2024", { "2024-01-05" } },
    { u"12 pazdziernika 2024", { "2024-10-12" } },
    { u"03/04/2024", { "2024-04-03?" } },
    { u"13/04/2024", { "2024-04-13" } },
    { u"04/13/2024", { "2024-04-13" } },
    { u"05/05/2024", { "2024-05-05" } },
    { u"13/13/2024", {} },
    { u"15.03.2024 und 15.03.2024", { "2024-03-15", "2024-03-15" } },
    { u"03/04/24 oder 2024-01-31 oder 1. mai 2024", { "2024-04-03?", "2024-01-31", "2024-05-01" } },
    { u"march 3 - april 5, 2024", { "2024-04-05" } },
    // A day read twice in front of the date ("Datum 06." printed above it): the date is the whole one.
    { u"06. 06.04.2020 04 14:43", { "2020-04-06" } },
    { u"02. 02.05.2020 05. 2020 16:39", { "2020-05-02" } },
    { u"06.04.20 14:43", { "2020-04-06" } },
    // A dot read as a comma: a day with a four-digit year, or with two beside a time of day; an amount
    // stays an amount.
    { u"09:48 02.03,2020", { "2020-03-02" } },
    { u"23,03.20 15:32 8665107", { "2020-03-23" } },
    { u"kasse 2 14:05 21,04,20", { "2020-04-21" } },
    // A blank read before the year's dot, the day's first digit lost.
    { u"datum 6.05 .2020", { "2020-05-06" } },
    { u"2,99 .20 stuck", {} },
    { u"summe 12,03 eur 20", {} },
    { u"1,50.20 2,99", {} },
    { u"12,03.20", {} },
    // A time of day read onto the year without the blank between: the year is the two or four digits before it.
    { u"25.02.2014:52 8663105", { "2020-02-25" } },
    { u"25.02.202014:52", { "2020-02-25" } },
    { u"25.02.2014", { "2014-02-25" } },
    // The day's dot lost, or the year's read as a colon or as a blank before a time of day: with a four-digit year,
    // or with two beside a time of day; an amount with a point before a year or a number stays what it is.
    { u"datum: 1402.2020", { "2020-02-14" } },
    { u"1404.20 18:12 kasse 2", { "2020-04-14" } },
    { u"09.03 2020 07:48", { "2020-03-09" } },
    { u"rechnung nr. 4471 18.03:2020", { "2020-03-18" } },
    { u"11.02:20  08:14 linie 4", { "2020-02-11" } },
    { u"1402.20 eur", {} },
    { u"09.03 20 stuck", {} },
    { u"summe 12.03 2024", {} },
    { u"24.02 20 14:52 8663105 0263", { "2020-02-24" } },
    { u"12.03 24 kasse 2", {} },
    { u"art. 4002.2020", {} },
    { u"12.50 2030 5", {} },
};

} // namespace

TEST(ValueParsersTest, DatesOfFoldedTexts)
{
    for (const DateCase &example : dateCases) {
        const QString text = QString::fromUtf16(example.text);
        const QList<DateToken> tokens = ValueParsers::dates(text, 2024);
        const std::string context = text.toStdString() + " gave " + describe(tokens);
        ASSERT_EQ(size_t(tokens.size()), example.days.size()) << context;
        for (size_t i = 0; i < example.days.size(); ++i) {
            std::string expected = example.days[i];
            const bool ambiguous = expected.back() == '?';
            if (ambiguous)
                expected.pop_back();
            EXPECT_EQ(dayText(tokens[qsizetype(i)].day), expected) << context;
            EXPECT_EQ(tokens[qsizetype(i)].order == DateToken::Order::slashAmbiguous, ambiguous) << context;
        }
    }
}

TEST(ValueParsersTest, AmbiguousSlashDateKeepsBothReadings)
{
    const QList<DateToken> tokens = ValueParsers::dates(u"03/04/2024"_qs, 2024);
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens[0].dayFirst, (ReceiptDay { 2024, 4, 3 }));
    EXPECT_EQ(tokens[0].monthFirst, (ReceiptDay { 2024, 3, 4 }));
    EXPECT_EQ(tokens[0].range, (TextRange { 0, 10 }));
}

TEST(ValueParsersTest, EveryDayReadAgreesWithQDate)
{
    // Every day and month number from 0 to 32 in three years, one of them a century year without a leap day.
    for (int year : { 1900, 2023, 2024 }) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                const QString text = u"%1.%2.%3"_qs.arg(day, 2, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0')).arg(year);
                const QList<DateToken> tokens = ValueParsers::dates(text, 2024);
                const QDate reference(year, month, day);
                ASSERT_EQ(tokens.size(), reference.isValid() ? 1 : 0) << text.toStdString();
                if (reference.isValid()) {
                    EXPECT_EQ(tokens[0].day, (ReceiptDay { year, month, day })) << text.toStdString();
                }
            }
        }
    }
}

TEST(ValueParsersTest, TwoDigitYearsGoToTheNearestCentury)
{
    const std::tuple<int64_t, int64_t, int64_t> cases[] = {
        { 24, 2024, 2024 }, { 73, 2024, 2073 }, { 74, 2024, 1974 }, { 99, 2024, 1999 }, { 0, 2024, 2000 },
        // 50 years either way: the earlier century wins.
        { 0, 2050, 2000 }, { 50, 2000, 1950 }, { 2023, 2024, 2023 }, { 100, 2024, 100 },
    };
    for (const auto &[written, reference, expected] : cases)
        EXPECT_EQ(ValueParsers::expandedYear(written, reference), expected) << written << " around " << reference;
}

TEST(ValueParsersTest, MonthNamesFoldAndTheLongestNameWins)
{
    const QHash<QString, int> &months = ValueParsers::monthNumbers();
    EXPECT_EQ(months.value(u"marz"_qs), 3);
    EXPECT_EQ(months.value(u"mar"_qs), 3);
    EXPECT_EQ(months.value(u"dec"_qs), 12);
    EXPECT_EQ(months.value(fold(u"październik"_qs)), 10);
    EXPECT_EQ(months.value(fold(u"Jänner"_qs)), 1);
    EXPECT_FALSE(months.contains(u"märz"_qs));
    // Every key is folded; a folded name of a month never stands for another month.
    for (auto it = months.begin(); it != months.end(); ++it)
        EXPECT_EQ(fold(it.key()), it.key());
    EXPECT_TRUE(ValueParsers::monthNamePattern().startsWith(u"\\Qpazdziernika\\E|"_qs));
    const QList<DateToken> tokens = ValueParsers::dates(u"3 marzo 2024"_qs, 2024);
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens[0].range.length, 12);
}

namespace {

struct PeriodCase
{
    const char16_t *text;
    std::vector<std::pair<const char *, const char *>> periods;
};

const PeriodCase periodCases[] = {
    { u"march 3 - april 5, 2024", { { "2024-03-03", "2024-04-05" } } },
    { u"dec 15 - jan 14, 2025", { { "2024-12-15", "2025-01-14" } } },
    { u"01.03.2024 - 31.03.2024", { { "2024-03-01", "2024-03-31" } } },
    { u"01.03.2024 bis 31.03.2024", { { "2024-03-01", "2024-03-31" } } },
    { u"01.03.2024 bis zum 31.03.2024", { { "2024-03-01", "2024-03-31" } } },
    { u"01.03.2024 tot 31.03.2024", { { "2024-03-01", "2024-03-31" } } },
    { u"31.03.2024 - 01.03.2024", {} },
    { u"01.03.2024 - 01.03.2024", { { "2024-03-01", "2024-03-01" } } },
    { u"01.03.2024 und 31.03.2024", {} },
    { u"marz 2024", { { "2024-03-01", "2024-03-31" } } },
    { u"februar 2024", { { "2024-02-01", "2024-02-29" } } },
    { u"marz 1989", {} },
    { u"marz 2101", {} },
    { u"15. marz 2024", {} },
};

} // namespace

TEST(ValueParsersTest, PeriodsOfFoldedTexts)
{
    for (const PeriodCase &example : periodCases) {
        const QString text = QString::fromUtf16(example.text);
        const QList<PeriodToken> periods = ValueParsers::periods(text, ValueParsers::dates(text, 2024));
        ASSERT_EQ(size_t(periods.size()), example.periods.size()) << text.toStdString();
        for (size_t i = 0; i < example.periods.size(); ++i) {
            EXPECT_EQ(dayText(periods[qsizetype(i)].start), example.periods[i].first) << text.toStdString();
            EXPECT_EQ(dayText(periods[qsizetype(i)].end), example.periods[i].second) << text.toStdString();
        }
    }
    const QList<PeriodToken> joined
        = ValueParsers::periods(u"vom 01.03.2024 - 31.03.2024"_qs, ValueParsers::dates(u"vom 01.03.2024 - 31.03.2024"_qs, 2024));
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(joined[0].range, (TextRange { 4, 23 }));
}

TEST(ValueParsersTest, Percentages)
{
    const std::pair<const char16_t *, std::vector<const char16_t *>> cases[] = {
        { u"19 %", { u"19" } },
        { u"19%", { u"19" } },
        { u"7,5 %", { u"7.5" } },
        { u"0,125%", { u"0.125" } },
        { u"1.234 %", { u"1.234" } },
        { u"100 %", {} },
        { u"MwSt 7 % und 19 %", { u"7", u"19" } },
        // A blank read after the decimal separator: the rate stays whole, not the 0 % of its decimals.
        { u"19. 00 %", { u"19" } },
        { u"7, 0%", { u"7" } },
        { u"2,99 19 %", { u"19" } },
    };
    for (const auto &[text, values] : cases) {
        const QList<PercentToken> tokens = ValueParsers::percents(QString::fromUtf16(text));
        ASSERT_EQ(size_t(tokens.size()), values.size()) << QString::fromUtf16(text).toStdString();
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(tokens[qsizetype(i)].value, *Decimal::parse(QString::fromUtf16(values[i])));
    }
}

TEST(ValueParsersTest, KnownTaxRates)
{
    const QSet<Decimal> &rates = ValueParsers::knownTaxRates();
    EXPECT_EQ(rates.size(), 34);
    for (const char16_t *rate : { u"0", u"2.1", u"5.5", u"7", u"7.7", u"8.1", u"13.5", u"14", u"19", u"25", u"25.5",
             u"27", u"19.00" })
        EXPECT_TRUE(rates.contains(*Decimal::parse(QString::fromUtf16(rate)))) << QString::fromUtf16(rate).toStdString();
    for (const char16_t *rate : { u"11", u"1", u"26", u"7.5", u"99" })
        EXPECT_FALSE(rates.contains(*Decimal::parse(QString::fromUtf16(rate)))) << QString::fromUtf16(rate).toStdString();
}
