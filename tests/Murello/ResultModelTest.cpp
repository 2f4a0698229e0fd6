// The reading's value types: day arithmetic against Qt's calendar, emptiness, raw values and sums.
#include "Murello/ReceiptReading.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Murello;

TEST(ReceiptDayTest, DayNumbersAndValidityAgreeWithQtForEveryDayFrom1990To2100)
{
    int checked = 0;
    // Both ends are included. The assertions inside are fatal, so the sweep stops at the first day
    // that disagrees and names it, instead of reporting every later one.
    for (QDate date(1990, 1, 1); date <= QDate(2100, 12, 31); date = date.addDays(1)) {
        const ReceiptDay day { date.year(), date.month(), date.day() };
        // Day numbers share Qt's Julian day count, so 1 January 2000 is 2451545; the next line
        // checks the way back.
        ASSERT_EQ(day.dayNumber(), date.toJulianDay()) << date.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(ReceiptDay::fromDayNumber(date.toJulianDay()), day) << date.toString(Qt::ISODate).toStdString();
        ASSERT_TRUE(day.isValid());
        ++checked;
    }
    // daysTo counts steps, not days: 1 to 3 January is 2 steps but 3 days, hence the 1 added.
    EXPECT_EQ(checked, QDate(1990, 1, 1).daysTo(QDate(2100, 12, 31)) + 1);
    // Every impossible day of the years too: day 29 to 31 of each month where Qt refuses it.
    for (int year = 1990; year <= 2100; ++year) {
        // Months 0 and 13 and days 0 and 32 lie just outside each range, so both bounds are
        // tested.
        for (int month = 0; month <= 13; ++month) {
            for (int d = 0; d <= 32; ++d)
                ASSERT_EQ((ReceiptDay { year, month, d }.isValid()), QDate::isValid(year, month, d))
                    << year << "-" << month << "-" << d;
        }
    }
}

TEST(ReceiptDayTest, ValidityCases)
{
    // 2000 is a leap year because 400 divides it; 1900 is not, as 100 divides it but 400 does not.
    const struct
    {
        ReceiptDay day;
        bool valid;
    } cases[] = {
        { { 2024, 2, 29 }, true },
        { { 2000, 2, 29 }, true },
        { { 1900, 2, 29 }, false },
        { { 2023, 2, 29 }, false },
        { { 2024, 4, 31 }, false },
        { { 2024, 0, 1 }, false },
        { { 2024, 13, 1 }, false },
        { { 2024, 1, 0 }, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.day.isValid(), c.valid) << c.day.description().toStdString();
}

TEST(ReceiptDayTest, ArithmeticTextAndOrder)
{
    // 2024 has a 29 February, so two days after the 28th is 1 March; in 2023 it would be 2 March.
    EXPECT_EQ(ReceiptDay::fromDayNumber((ReceiptDay { 2024, 2, 28 }).dayNumber() + 2), (ReceiptDay { 2024, 3, 1 }));
    EXPECT_EQ((ReceiptDay { 2025, 1, 30 }).dayNumber() - (ReceiptDay { 2024, 12, 31 }).dayNumber(), 30);
    EXPECT_EQ((ReceiptDay { 5, 3, 7 }).description(), u"0005-03-07"_qs);
    // The year decides before month and day, though 12-31 is greater than 01-01.
    EXPECT_LT((ReceiptDay { 2023, 12, 31 }), (ReceiptDay { 2024, 1, 1 }));
    EXPECT_LT((ReceiptDay { 2024, 1, 1 }), (ReceiptDay { 2024, 1, 2 }));
    const auto noon = ReceiptDay { 2024, 3, 5 }.date();
    ASSERT_TRUE(noon.has_value());
    EXPECT_EQ(noon->date(), QDate(2024, 3, 5));
    EXPECT_EQ(noon->time(), QTime(12, 0));
    // An impossible day gives no date at all; it does not roll over to 1 March.
    EXPECT_FALSE((ReceiptDay { 2023, 2, 29 }.date().has_value()));
}

TEST(ReceiptReadingTest, EmptyUntilAKeyValueIsFound)
{
    ReceiptReading reading(ReceiptTextSource::ocr, 3);
    EXPECT_TRUE(reading.isEmpty());
    EXPECT_EQ(reading.pageCount, 3);
    reading.emails = { u"a@b.de"_qs };
    reading.vatIDs = { u"DE123456789"_qs };
    // The page count, mail addresses and VAT identifiers do not make a reading count as filled;
    // the IBAN below does.
    EXPECT_TRUE(reading.isEmpty());
    reading.iban = ReceiptValue<QString> { u"DE89370400440532013000"_qs, 0.9, {} };
    EXPECT_FALSE(reading.isEmpty());
    EXPECT_NE(reading, ReceiptReading(ReceiptTextSource::ocr, 3));
}

TEST(ReceiptReadingTest, RawValuesAreTheCaseNamesAndCaseSensitive)
{
    EXPECT_EQ(kindFromRaw<ReceiptPaymentMethod>(u"card"_qs), ReceiptPaymentMethod::card);
    // Unknown or differently cased text yields an empty optional, not a default case.
    EXPECT_FALSE(kindFromRaw<ReceiptPaymentMethod>(u"Card"_qs).has_value());
    EXPECT_EQ(kindFromRaw<ReceiptTextSource>(u"mixed"_qs), ReceiptTextSource::mixed);
    EXPECT_FALSE(kindFromRaw<ReceiptTextSource>(u"pdf"_qs).has_value());
    EXPECT_EQ(rawValue(ReceiptDocumentKind::creditNote), u"creditNote"_qs);
    EXPECT_EQ(kindFromRaw<ReceiptPaymentCodeKind>(rawValue(ReceiptPaymentCodeKind::swissQRBill)),
        ReceiptPaymentCodeKind::swissQRBill);
}

TEST(ReceiptAmountsTest, TotalsAddTheLinesExactly)
{
    ReceiptAmounts amounts;
    EXPECT_EQ(amounts.netTotal(), Decimal(0));
    EXPECT_EQ(amounts.taxTotal(), Decimal(0));
    // Each line holds rate, net and tax in that order: net sums to 84.03 + 0.1 = 84.13, tax to
    // 15.97 + 0.2 = 16.17.
    amounts.taxLines = { { *Decimal::parse(u"0.19"_qs), *Decimal::parse(u"84.03"_qs), *Decimal::parse(u"15.97"_qs) },
        { *Decimal::parse(u"0.07"_qs), *Decimal::parse(u"0.1"_qs), *Decimal::parse(u"0.2"_qs) } };
    EXPECT_EQ(amounts.netTotal(), *Decimal::parse(u"84.13"_qs));
    EXPECT_EQ(amounts.taxTotal().toString(), u"16.17"_qs);
    // In binary floating point 0.1 + 0.2 is not equal to 0.3, so this holds only with decimal
    // arithmetic.
    EXPECT_EQ(amounts.taxLines[1].gross(), *Decimal::parse(u"0.3"_qs));
}
