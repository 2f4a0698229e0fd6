// German value texts of a received e-invoice: amounts in any currency, rates, numbers, days, IBANs.
#include "einvoice_reading/Formatters.h"

#include "ReadingTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// One input with the texts expected from amount() and preciseAmount(), so that both are checked on
// the same value.
struct AmountCase
{
    // Held as text, so that the digits reach decimalOf() as written and no double literal rounds
    // them first.
    const char* value;
    std::optional<QString> currency;
    QString amount;
    // Keeps up to six decimals but no fewer than the currency's own: 2.675 in EUR stays 2,675,
    // while 1234.5 is filled up to 1.234,50.
    QString precise;
};

TEST(FormattersTest, AmountsInGermanForAnyCurrencyRoundTiesToEvenOnTheDecimal)
{
    // Number and currency sign are joined by a no-break space. An ordinary blank looks the same in
    // the output but fails the comparison.
    const QChar nbsp(0x00A0);
    const AmountCase cases[] = {
        { "1234.5", std::nullopt, u"1.234,50"_qs, u"1.234,50"_qs },
        { "1234.5", u"EUR"_qs, u"1.234,50"_qs + nbsp + u"€"_qs, u"1.234,50"_qs + nbsp + u"€"_qs },
        { "-0.5", u"EUR"_qs, u"-0,50"_qs + nbsp + u"€"_qs, u"-0,50"_qs + nbsp + u"€"_qs },
        { "1234.5", u"CHF"_qs, u"1.234,50"_qs + nbsp + u"CHF"_qs, u"1.234,50"_qs + nbsp + u"CHF"_qs },
        { "1234.5", u"USD"_qs, u"1.234,50"_qs + nbsp + u"$"_qs, u"1.234,50"_qs + nbsp + u"$"_qs },
        // The yen has no minor unit, the dinar three.
        { "1234.5", u"JPY"_qs, u"1.234"_qs + nbsp + u"¥"_qs, u"1.234,5"_qs + nbsp + u"¥"_qs },
        { "1.2345", u"KWD"_qs, u"1,234"_qs + nbsp + u"KWD"_qs, u"1,2345"_qs + nbsp + u"KWD"_qs },
        // Ties to even at the last digit shown, and on the decimal: 0.125 and 2.675 are not exact as doubles.
        { "0.125", std::nullopt, u"0,12"_qs, u"0,125"_qs },
        { "0.135", std::nullopt, u"0,14"_qs, u"0,135"_qs },
        { "2.675", u"EUR"_qs, u"2,68"_qs + nbsp + u"€"_qs, u"2,675"_qs + nbsp + u"€"_qs },
        { "1.0000005", std::nullopt, u"1,00"_qs, u"1,00"_qs },
        { "1.0000015", std::nullopt, u"1,00"_qs, u"1,000002"_qs },
        // 20 significant digits survive: no double on the way.
        { "12345678901234567.89", std::nullopt, u"12.345.678.901.234.567,89"_qs, u"12.345.678.901.234.567,89"_qs },
    };
    for (const AmountCase& c : cases) {
        const QString label = QString::fromLatin1(c.value) + u' ' + c.currency.value_or(u"-"_qs);
        EXPECT_EQ(Formatters::amount(decimalOf(c.value), c.currency), c.amount) << qPrintable(label);
        EXPECT_EQ(Formatters::preciseAmount(decimalOf(c.value), c.currency), c.precise) << qPrintable(label);
    }
}

TEST(FormattersTest, AbsentValuesReadEnDash)
{
    const QString dash(QChar(0x2013));
    // An absent value gives the bare dash, without the currency sign, even when a currency is
    // known.
    EXPECT_EQ(Formatters::amount(std::nullopt, u"EUR"_qs), dash);
    EXPECT_EQ(Formatters::preciseAmount(std::nullopt, std::nullopt), dash);
    EXPECT_EQ(Formatters::percent(std::nullopt), dash);
    EXPECT_EQ(Formatters::decimal(std::nullopt), dash);
    EXPECT_EQ(Formatters::date(std::nullopt), dash);
    EXPECT_EQ(Formatters::groupedIBAN(std::nullopt), dash);
}

TEST(FormattersTest, CurrencyCodeThatIsNoCodeGivesThePlainNumber)
{
    // One code is too short, the other has three characters but not only letters A to Z. The
    // fallback is the unformatted decimal: a point instead of a comma, the trailing zero kept and
    // no currency text.
    EXPECT_EQ(Formatters::amount(decimalOf("12.50"), u"E"_qs), u"12.50"_qs);
    EXPECT_EQ(Formatters::amount(decimalOf("12.50"), u"€UR"_qs), u"12.50"_qs);
}

TEST(FormattersTest, RatesAndNumbers)
{
    // A rate is already in percent and is not multiplied by 100. percent() shows at most two
    // decimals and decimal() at most four, both without trailing zeros. Ties go to the even digit
    // here too: 7.125 becomes 7,12 but 7.135 becomes 7,14, and 0.12345 becomes 0,1234.
    const struct
    {
        const char* value;
        QString percent;
        QString decimal;
    } cases[] = {
        { "19", u"19 %"_qs, u"19"_qs },
        { "5.5", u"5,5 %"_qs, u"5,5"_qs },
        { "7.125", u"7,12 %"_qs, u"7,125"_qs },
        { "7.135", u"7,14 %"_qs, u"7,135"_qs },
        { "2.50000", u"2,5 %"_qs, u"2,5"_qs },
        { "0.12345", u"0,12 %"_qs, u"0,1234"_qs },
        { "1234.5", u"1.234,5 %"_qs, u"1.234,5"_qs },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Formatters::percent(decimalOf(c.value)), c.percent) << c.value;
        EXPECT_EQ(Formatters::decimal(decimalOf(c.value)), c.decimal) << c.value;
    }
}

TEST(FormattersTest, DayIsWrittenDayMonthYear)
{
    EXPECT_EQ(Formatters::date(QDate(2024, 12, 31)), u"31.12.2024"_qs);
    EXPECT_EQ(Formatters::date(QDate(2025, 1, 5)), u"05.01.2025"_qs);
    // The year is padded to four digits, just as day and month are to two.
    EXPECT_EQ(Formatters::date(QDate(987, 6, 7)), u"07.06.0987"_qs);
}

TEST(FormattersTest, IBANGroupsDropOnlyPlainBlanks)
{
    // Blanks are removed first and the rest is cut into fours, so existing grouping does not
    // matter. In the no-break space case the groups are DE89, the space with 370, 4 with the tab
    // and 00, then 44. Letters keep their case, and a text of blanks alone gives an empty text,
    // not the dash of an absent IBAN.
    const struct
    {
        QString iban;
        QString grouped;
    } cases[] = {
        { u"ABCD 1234EFGH5"_qs, u"ABCD 1234 EFGH 5"_qs },
        { u"DE89370400440532013000"_qs, u"DE89 3704 0044 0532 0130 00"_qs },
        { u"DE89 3704"_qs, u"DE89 3704"_qs },
        // Only U+0020 goes; a no-break space or tab stays a character of the text.
        { u"DE89\u00A03704\t0044"_qs, u"DE89 \u00A0370 4\t00 44"_qs },
        { u""_qs, u""_qs },
        { u"    "_qs, u""_qs },
        { u"de89"_qs, u"de89"_qs },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formatters::groupedIBAN(c.iban), c.grouped) << qPrintable(c.iban);
}

TEST(FormattersTest, ByteCountsUseDecimalUnits)
{
    EXPECT_EQ(Formatters::byteCount(0), u"0 Byte"_qs);
    EXPECT_EQ(Formatters::byteCount(999), u"999 Byte"_qs);
    EXPECT_EQ(Formatters::byteCount(1500), u"1,5 kB"_qs);
    // This case settles the unit: 2.34 million bytes are 2,3 MB in steps of 1000 but would be 2,2
    // in steps of 1024. The 1500 above reads 1,5 either way.
    EXPECT_EQ(Formatters::byteCount(2'340'000), u"2,3 MB"_qs);
}

} // namespace
