// The shared cent rule and the other roundings that stay apart from it.
#include "TaxTestSupport.h"

#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "tax/VATRate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(MoneyTest, RoundsHalfCentsAwayFromZeroAfterSixDecimalPreRounding)
{
    struct Case
    {
        double amount;
        double expected;
    };
    const Case cases[] = {
        { 1.005, 1.01 }, // stored as 1.00499999999999989…: the pre-rounding keeps the half cent
        { 2.675, 2.68 }, // stored as 2.67499999999999982…
        { -1.005, -1.01 }, // away from zero on the negative side too
        { 0.125, 0.13 }, // an exact binary half
        { -0.125, -0.13 }, { 1.0049, 1.0 }, // below the half stays below
        { 19.999999999, 20.0 }, { 1234.5678, 1234.57 }, { 0.1 + 0.2, 0.3 }, // 0.30000000000000004
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Money::roundedToCents(c.amount), c.expected) << c.amount;
}

TEST(MoneyTest, RoundsToOtherDecimalsByTheSameSteps)
{
    struct Case
    {
        double amount;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        { 10.005 * 1.19, 4, 11.906 }, // 11.90594999999999… pre-rounded to the half
        { 10.0 * 1.19, 2, 11.9 },
        { 11.9 / 1.19, 4, 10.0 },
        { -2.00005, 4, -2.0001 },
        { 1.005, 2, 1.01 },
        { -0.00004, 4, 0.0 },
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Money::roundedToDecimals(c.amount, c.decimals), c.expected) << c.amount;
    }
    EXPECT_FALSE(std::signbit(Money::roundedToDecimals(-0.00004, 4)));
    EXPECT_TRUE(std::isnan(Money::roundedToDecimals(std::numeric_limits<double>::quiet_NaN(), 4)));
}

TEST(MoneyTest, NeverReturnsNegativeZero)
{
    for (double amount : { -0.004, -0.0, -0.0049999 }) {
        const double rounded = Money::roundedToCents(amount);
        EXPECT_EQ(rounded, 0.0) << amount;
        EXPECT_FALSE(std::signbit(rounded)) << amount;
    }
}

TEST(MoneyTest, LeavesValuesThatAreNotFiniteAlone)
{
    EXPECT_TRUE(std::isnan(Money::roundedToCents(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(Money::roundedToCents(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

TEST(MoneyTest, WholeCentsFollowTheSameRule)
{
    EXPECT_EQ(Money::wholeCents(1.005), 101);
    EXPECT_EQ(Money::wholeCents(-2.675), -268);
    EXPECT_EQ(Money::wholeCents(0.1 + 0.2), 30);
    EXPECT_EQ(Money::wholeCents(std::numeric_limits<double>::quiet_NaN()), 0);
}

// The percent text rounds hundredths of a percent and keeps the sign of -0; the currency formatter
// rounds half-even by itself. Neither goes through the cent rule.
TEST(MoneyTest, OtherRoundingsStayApart)
{
    EXPECT_EQ(VATRate::percentNumber(0.000049, QStringLiteral(",")), QStringLiteral("0"));
    EXPECT_EQ(VATRate::percentNumber(0.00005, QStringLiteral(",")), QStringLiteral("0,01"));
    // The cent rule would make 0.125 € into 0.13 €; the formatter writes the nearest even cent.
    EXPECT_EQ(CurrencyStore::formatDecimal(0.125), QStringLiteral("0,12"));
    EXPECT_DOUBLE_EQ(Money::roundedToCents(0.125), 0.13);
}
