// The per-line rules: base, line discount, net and gross of one position.
#include "AmountsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One row of the table below: an input line and the figures it must produce. discount is compared
// unrounded, the other four figures in whole cents, so those may be written to two decimals.
struct LineCase
{
    const char* name;
    AmountLine line;
    double discount;
    double net;
    double allowance;
    double gross;
    double grossDiscount;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LineCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class AmountLineRules : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(AmountLineRules, NetDiscountAndGrossFollowTheLineRules)
{
    const LineCase& c = GetParam();
    // The discount stays unrounded: 10 % of 10 / 1.19 is 0.84033613445, which a cent comparison
    // could not tell from 0.84.
    EXPECT_NEAR(c.line.discountAmount(), c.discount, 1e-9);
    const AmountLine::LineAmounts net = c.line.netAmount();
    EXPECT_EQ(cents(net.net), cents(c.net));
    EXPECT_EQ(cents(net.allowance), cents(c.allowance));
    const AmountLine::GrossAmounts gross = c.line.grossAmount();
    EXPECT_EQ(cents(gross.gross), cents(c.gross));
    EXPECT_EQ(cents(gross.discount), cents(c.grossDiscount));
}

// Worked rows: 2 x 10.005 gives 20.01, so the unit price is not rounded before multiplying. A 150
// % discount on 50 counts as 100 % and leaves net 0. With -2 x 10 the base is -20, 10 % of it is
// -2, and net is -18. The row name also becomes the test name, so it must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AmountLineRules,
    ::testing::Values(LineCase { "NetWithoutDiscount", standardLine({ 2, 10.005, 0.19 }), 0, 20.01, 0, 20.01, 0 },
        LineCase { "PercentOf150CountsAs100", standardLine({ 1, 50, 0.19, 150, true }), 50, 0, 50, -9.50, 59.50 },
        LineCase { "AmountAboveBaseIsCapped", standardLine({ 1, 30, 0.19, 50, false }), 30, 0, 30, -5.70, 35.70 },
        LineCase {
            "NegativeBaseNegativeDiscount", standardLine({ -2, 10, 0.19, 10, true }), -2, -18, -2, -17.62, -2.38 },
        LineCase { "ZeroDiscountIgnored", standardLine({ 1, 10, 0.19, 0, false }), 0, 10, 0, 10, 0 },
        LineCase { "NegativeDiscountIgnored", standardLine({ 1, 10, 0.19, -5, true }), 0, 10, 0, 10, 0 },
        // A fixed discount on gross prices is a gross amount: 11.90 gross is 10.00 net.
        LineCase { "FixedDiscountOnGrossPrices", standardLine({ 1, 119, 0.19, 11.90, false }, true), 10, 90, 10, 107.10,
            11.90 },
        LineCase { "PercentOnGrossPrices", standardLine({ 1, 10, 0.19, 10, true }, true), 0.840336134, 7.56, 0.84, 9.00,
            1.00 },
        LineCase { "ExemptGrossLineIsNotDivided", exemptLine(3, 12.5, true), 0, 37.5, 0, 37.5, 0 },
        LineCase { "TextLineCountsNothing", textLine(), 0, 0, 0, 0, 0 }),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(AmountLineRules, BaseOfGrossPricesIsNetOfVat)
{
    // The same figures read two ways: 23.80 including VAT is 23.80 / 1.19 = 20 net, while net
    // prices leave 23.80 as it is.
    EXPECT_NEAR(standardLine({ 2, 11.90, 0.19 }, true).base(), 20, 1e-9);
    EXPECT_NEAR(standardLine({ 2, 11.90, 0.19 }, false).base(), 23.80, 1e-9);
    EXPECT_EQ(textLine().base(), 0);
}

TEST(AmountLineRules, StoredLineReadsExemptCategoryAsRateZero)
{
    // Category "E" overrides the stored rate: 0.19 goes in, 0 comes out, and the exempt flag is
    // set.
    const AmountLine exempt
        = AmountLine::fromStoredLine(1, 10, 0.19, QStringLiteral("E"), 0, false, QStringLiteral("standard"), true);
    EXPECT_TRUE(exempt.isVATExempt);
    EXPECT_EQ(exempt.vatRate, 0);
    EXPECT_TRUE(exempt.isStandard);

    // Category "Z" alone neither exempts the line nor clears the rate it was stored with.
    const AmountLine zeroRated
        = AmountLine::fromStoredLine(1, 10, 0.19, QStringLiteral("Z"), 0, false, QStringLiteral("standard"), false);
    EXPECT_FALSE(zeroRated.isVATExempt);
    EXPECT_EQ(zeroRated.vatRate, 0.19);

    // Only the exact item type "standard" carries amounts.
    EXPECT_FALSE(
        AmountLine::fromStoredLine(1, 10, 0.19, std::nullopt, 0, false, QStringLiteral("Standard"), false).isStandard);
    EXPECT_FALSE(AmountLine::fromStoredLine(1, 10, 0.19, std::nullopt, 0, false, QString(), false).isStandard);
}

} // namespace
