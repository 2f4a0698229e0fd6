// The amount engine on bare lines: categories, both paths, the cent tolerance, the balancing of line
// nets, the prepaid amount and negation.
#include "AmountsTestSupport.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/RateEntry.h"
#include "einvoice/amounts/VATExemptionCode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs invoice lines through EInvoiceAmounts::compute and checks the per-category totals, the net
// of each line and the figures derived from them, in whole cents where rounding plays a part.
// Parameterised rows describe one document each: the input lines, the pricing and discount
// switches, and the expected categories and line nets. The helpers gross() and net() turn short
// figure lists into lines, and computeCase() hands a row to the engine. The later tests start from
// a computed result and check its capped discount, payment state, negation and breakdown. The last
// two cover the exemption code table and the sorting of rate entries.
struct ExpectedCategory
{
    // A fraction, so 0.19 stands for 19 %. It is 0 when an imposed category code such as AE puts
    // all lines into one category.
    double rate;
    const char* code;
    // Net of the lines before the document discount; the discount is held apart in allowance. The
    // taxable basis is lineNet minus allowance.
    double lineNet;
    double allowance;
    // Tax on the reduced basis. With a net of 100, an allowance of 6.67 and 19 % it is 93.33 ×
    // 0.19 = 17.7327, so 17.73.
    double tax;
    // Gross of the lines before the document discount, which is why a fully discounted line of 100
    // net still expects 119 here with a tax of 0.
    double lineGross;
};

// One document with its expected result. The rows fill it by position, and several neighbouring
// members are bools, so swapping two of them here would still compile and silently change the
// meaning of the rows.
struct DocumentCase
{
    // Also serves as the name of the generated test, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    const char* name;
    QList<AmountLine> lines;
    bool pricesIncludeVat = false;
    // Empty means that the lines are grouped by rate and code; a value puts the whole document
    // into a single category with that code and no tax.
    std::optional<QString> categoryCode;
    // Matters together with pricesIncludeVat: with gross prices, true takes the gross path and
    // false the net path. Two lines of 10 gross at 19 % give 16.81 net on the first and 16.80 on
    // the second.
    bool grossPricing = true;
    bool discountIsPercentage = false;
    // Percent points when discountIsPercentage is set, so 10 means 10 %; otherwise an amount in
    // the currency. Negative values count as no discount.
    double discountValue = 0;
    QList<ExpectedCategory> categories;
    // One entry per input line, text lines included with 0, because the test compares by index.
    QList<double> lineNets;
};

// GoogleTest finds this through the namespace of its argument, so it must stay beside
// DocumentCase. Failure output then shows the case name in place of the raw bytes of the object.
void PrintTo(const DocumentCase& c, std::ostream* os)
{
    *os << c.name;
}

// Passes no deductions or payments, so the rows cover only what follows from lines, prices and
// discount.
EInvoiceAmounts computeCase(const DocumentCase& c)
{
    return EInvoiceAmounts::compute(
        c.lines, c.pricesIncludeVat, c.categoryCode, c.grossPricing, c.discountIsPercentage, c.discountValue);
}

// Builds lines whose unit prices contain VAT. The callers also pass pricesIncludeVat as true to
// compute; the two settings are given separately and have to agree.
QList<AmountLine> gross(const QList<LineFigures>& figureList)
{
    QList<AmountLine> lines;
    for (const LineFigures& figures : figureList)
        lines.append(standardLine(figures, true));
    return lines;
}

// The counterpart for prices without VAT, used with pricesIncludeVat false.
QList<AmountLine> net(const QList<LineFigures>& figureList)
{
    QList<AmountLine> lines;
    for (const LineFigures& figures : figureList)
        lines.append(standardLine(figures, false));
    return lines;
}

class DocumentAmounts : public ::testing::TestWithParam<DocumentCase>
{
};

TEST_P(DocumentAmounts, CategoriesAndLineNetsAreExactToTheCent)
{
    const DocumentCase& c = GetParam();
    const EInvoiceAmounts amounts = computeCase(c);
    // An assertion, not an expectation: the loop below indexes both lists by the same i, and a
    // shorter result would be read past its end.
    ASSERT_EQ(amounts.categories.size(), c.categories.size());
    for (qsizetype i = 0; i < c.categories.size(); ++i) {
        const EInvoiceAmounts::Category& actual = amounts.categories[i];
        const ExpectedCategory& expected = c.categories[i];
        // Adds the category index to each failure message inside the loop, since the expectations
        // themselves don't say which category they look at.
        SCOPED_TRACE(::testing::Message() << "category " << i);
        // Compared exactly, unlike the amounts: the rate is a key taken over from the line, not a
        // rounded result.
        EXPECT_EQ(actual.rate, expected.rate);
        EXPECT_EQ(actual.categoryCode, QString::fromLatin1(expected.code));
        // Amounts are compared as whole cents, so the binary representation of a value such as
        // 16.81 can't decide the outcome.
        EXPECT_EQ(cents(actual.lineNet), cents(expected.lineNet));
        EXPECT_EQ(cents(actual.allowance), cents(expected.allowance));
        EXPECT_EQ(cents(actual.tax), cents(expected.tax));
        EXPECT_EQ(cents(actual.lineGross), cents(expected.lineGross));
    }
    ASSERT_EQ(amounts.lines.size(), c.lineNets.size());
    for (qsizetype i = 0; i < c.lineNets.size(); ++i)
        EXPECT_EQ(cents(amounts.lines[i].net), cents(c.lineNets[i])) << "line " << i;
    // After balancing, the line nets of every category add up to its net.
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        // The lines are matched to their category by rate alone, which only works for S. An
        // imposed code merges several rates into one category, and at rate 0 both Z and E can
        // occur side by side.
        if (c.categoryCode || category.categoryCode != QLatin1String("S"))
            continue;
        qint64 sum = 0;
        // Relies on amounts.lines having the same order and length as the input, so index i means
        // the same line in both lists.
        for (qsizetype i = 0; i < c.lines.size(); ++i) {
            if (c.lines[i].isStandard && c.lines[i].vatRate == category.rate)
                sum += cents(amounts.lines[i].net);
        }
        EXPECT_EQ(sum, cents(category.lineNet)) << "rate " << category.rate;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentAmounts,
    ::testing::Values(DocumentCase { "NoLines", {}, false, std::nullopt, true, false, 10, {}, {} },
        DocumentCase { "OnlyTextLines", { textLine(), textLine() }, false, std::nullopt, true, true, 10, {}, { 0, 0 } },
        // The left-over cent of the discount goes to the larger fractional part.
        DocumentCase { "NetTwoRatesFixedDiscount", net({ { 1, 100, 0.19 }, { 1, 50, 0.07 } }), false, std::nullopt,
            true, false, 10, { { 0.19, "S", 100, 6.67, 17.73, 119 }, { 0.07, "S", 50, 3.33, 3.27, 53.50 } },
            { 100, 50 } },
        // Equal residuals: the earlier position takes the cent.
        DocumentCase { "GrossTenPercentBalancesLineNets", gross({ { 1, 10, 0.19 }, { 1, 10, 0.19 } }), true,
            std::nullopt, true, true, 10, { { 0.19, "S", 16.81, 1.68, 2.87, 20 } }, { 8.41, 8.40 } },
        DocumentCase { "GrossNegativeDocumentMirrorsThePositiveOne", gross({ { -1, 10, 0.19 }, { -1, 10, 0.19 } }),
            true, std::nullopt, true, true, 10, { { 0.19, "S", -16.81, -1.68, -2.87, -20 } }, { -8.41, -8.40 } },
        // The line nets miss the category net by two cents with one active position: the allowance
        // moves by one cent, the last cent goes into the line net.
        DocumentCase { "GrossToleranceReplacesAllowance",
            gross({ { 7, 23.55, 0.07, 3.17, true }, { 1, 8.45, 0.19, 13.09, true } }), true, std::nullopt, true, true,
            28.49, { { 0.19, "S", 6.17, 1.76, 0.84, 7.34 }, { 0.07, "S", 149.18, 42.51, 7.47, 159.62 } },
            { 149.18, 6.17 } },
        DocumentCase { "GrossToleranceWithAmountDiscount",
            gross({ { 13, 34.67, 0.07, 6.91, true }, { 1, 26.09, 0.19, 28.89, true } }), true, std::nullopt, true,
            false, 18.59, { { 0.19, "S", 15.58, 0.66, 2.84, 18.55 }, { 0.07, "S", 392.12, 16.63, 26.28, 419.57 } },
            { 392.12, 15.58 } },
        // Gross prices stored under the older rules are computed on the net path.
        DocumentCase { "GrossPricesOfOlderRulesTakeTheNetPath", gross({ { 1, 10, 0.19 }, { 1, 10, 0.19 } }), true,
            std::nullopt, false, true, 10, { { 0.19, "S", 16.80, 1.68, 2.87, 19.99 } }, { 8.40, 8.40 } },
        // On the net path a fixed discount on gross prices is a gross amount, spread by gross.
        DocumentCase { "NetPathFixedDiscountOnGrossPrices", gross({ { 1, 119, 0.19 }, { 1, 107, 0.07 } }), true,
            std::nullopt, false, false, 22.60,
            { { 0.19, "S", 100, 10, 17.10, 119 }, { 0.07, "S", 100, 10, 6.30, 107 } }, { 100, 100 } },
        DocumentCase { "ReverseChargeIsOneCategoryWithoutTax", net({ { 1, 100, 0.19 }, { 2, 25, 0.07 } }), false,
            QStringLiteral("AE"), true, false, 0, { { 0, "AE", 150, 0, 0, 150 } }, { 100, 50 } },
        DocumentCase { "SmallBusinessGrossPricesStayOnTheNetPath", gross({ { 1, 119, 0.19 } }), true,
            QStringLiteral("E"), true, true, 10, { { 0, "E", 100, 10, 0, 100 } }, { 100 } },
        DocumentCase { "CategoryOrderRateThenCodeDescending",
            { exemptLine(1, 10), standardLine({ 1, 10, 0 }), standardLine({ 1, 10, 0.07 }),
                standardLine({ 1, 10, 0.19 }) },
            false, std::nullopt, true, false, 0,
            { { 0.19, "S", 10, 0, 1.90, 11.90 }, { 0.07, "S", 10, 0, 0.70, 10.70 }, { 0, "Z", 10, 0, 0, 10 },
                { 0, "E", 10, 0, 0, 10 } },
            { 10, 10, 10, 10 } },
        DocumentCase { "FixedDiscountAboveTotalIsCappedNet", net({ { 1, 100, 0.19 } }), false, std::nullopt, true,
            false, 150, { { 0.19, "S", 100, 100, 0, 119 } }, { 100 } },
        DocumentCase { "FixedDiscountAboveTotalIsCappedGross", gross({ { 1, 119, 0.19 } }), true, std::nullopt, true,
            false, 200, { { 0.19, "S", 100, 100, 0, 119 } }, { 100 } },
        DocumentCase { "NegativeDiscountIsIgnored", net({ { 1, 100, 0.19 } }), false, std::nullopt, true, true, -5,
            { { 0.19, "S", 100, 0, 19, 119 } }, { 100 } },
        DocumentCase { "TextLinesBetweenPositionsCountNothing",
            { standardLine({ 1, 10, 0.19 }, true), textLine(), standardLine({ 1, 10, 0.19 }, true) }, true,
            std::nullopt, true, true, 10, { { 0.19, "S", 16.81, 1.68, 2.87, 20 } }, { 8.41, 0, 8.40 } }),
    [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

// What a fixed document discount larger than its base takes instead: the whole base, in the
// discount's own terms (gross with gross prices in the regular mode, else net), which the editors name.
TEST(EInvoiceAmountsTotals, AFixedDiscountAboveItsBaseNamesTheCap)
{
    // Each row repeats in isPercentage and value what it gave to compute, because
    // cappedFixedDiscount takes them as arguments. An empty taken means the discount fits,
    // including one that equals the base: 10 × 126.98 = 1269.80 is not capped. The first row must
    // stay first, as the check of the grand total after the loop uses it by index.
    const struct
    {
        const char* name;
        EInvoiceAmounts amounts;
        bool isPercentage;
        double value;
        std::optional<double> taken;
    } cases[] = {
        { "net prices, above the net",
            EInvoiceAmounts::compute(net({ { 10, 126.98, 0.19 } }), false, std::nullopt, true, false, 5000), false,
            5000, 1269.8 },
        { "net prices, the whole net",
            EInvoiceAmounts::compute(net({ { 10, 126.98, 0.19 } }), false, std::nullopt, true, false, 1269.8), false,
            1269.8, std::nullopt },
        { "net prices, within",
            EInvoiceAmounts::compute(net({ { 10, 126.98, 0.19 } }), false, std::nullopt, true, false, 100), false, 100,
            std::nullopt },
        { "gross prices, gross path",
            EInvoiceAmounts::compute(gross({ { 1, 119, 0.19 } }), true, std::nullopt, true, false, 200), false, 200,
            119 },
        { "gross prices, net path",
            EInvoiceAmounts::compute(gross({ { 1, 119, 0.19 } }), true, std::nullopt, false, false, 200), false, 200,
            119 },
        { "reverse charge takes the net",
            EInvoiceAmounts::compute(net({ { 1, 150, 0 } }), false, QStringLiteral("AE"), true, false, 500), false, 500,
            150 },
        { "a percentage is never capped here",
            EInvoiceAmounts::compute(net({ { 1, 150, 0.19 } }), false, std::nullopt, true, true, 100), true, 100,
            std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<double> taken = c.amounts.cappedFixedDiscount(c.isPercentage, c.value);
        EXPECT_EQ(taken.has_value(), c.taken.has_value()) << c.name;
        // The expectation above doesn't stop the test on a mismatch, so both optionals are checked
        // before they are dereferenced.
        if (taken && c.taken) {
            EXPECT_EQ(cents(*taken), cents(*c.taken)) << c.name;
        }
    }
    // The capped discount leaves nothing to pay.
    EXPECT_EQ(cents(cases[0].amounts.grandTotal()), 0);
}

TEST(EInvoiceAmountsTotals, TaxBasisAndGrandTotalOfTheGrossExample)
{
    const EInvoiceAmounts amounts
        = EInvoiceAmounts::compute(gross({ { 1, 10, 0.19 }, { 1, 10, 0.19 } }), true, std::nullopt, true, true, 10);
    // 16.81 less the allowance of 1.68 is 15.13; with 2.87 tax this gives exactly 18.00, the 20
    // gross less 10 %.
    EXPECT_EQ(cents(amounts.taxBasisTotal()), 1513);
    EXPECT_EQ(cents(amounts.taxTotal()), 287);
    EXPECT_EQ(cents(amounts.grandTotal()), 1800);
}

TEST(EInvoiceAmountsTotals, PrepaidIsDeductionsAndPaymentsOrTheWholeWhenSettled)
{
    const QList<AmountLine> lines = net({ { 1, 100, 0.19 } });
    // The last two arguments are the deductions and the payments: 119.004 + 20.005 comes out as
    // 139.01.
    const EInvoiceAmounts open = EInvoiceAmounts::compute(lines, false, std::nullopt, true, false, 0, 119.004, 20.005);
    EXPECT_EQ(cents(open.prepaidAmount()), 11900 + 2001);

    // Settling drops the 50 passed along with it: the payments become 0 and the prepaid amount is
    // the whole grand total of 119.00.
    const EInvoiceAmounts settled = open.withPaymentState(true, 50);
    EXPECT_TRUE(settled.isSettled);
    EXPECT_EQ(settled.paymentsTotal, 0);
    EXPECT_EQ(cents(settled.prepaidAmount()), 11900);

    // Starts again from open, which the settled copy left untouched. The new 50 replaces the
    // earlier payments of 20.005 and isn't added to them; the deductions stay.
    const EInvoiceAmounts partly = open.withPaymentState(false, 50);
    EXPECT_EQ(cents(partly.prepaidAmount()), 11900 + 5000);
}

TEST(EInvoiceAmountsTotals, NegationFlipsEveryAmountAndKeepsTheRest)
{
    // The text line must remain the fourth: the check of the sign of zero below reads index 3.
    const EInvoiceAmounts amounts = EInvoiceAmounts::compute(
        { standardLine({ 1, 100, 0.19, 5, false }), standardLine({ 1, 50, 0.07 }), exemptLine(1, 20), textLine() },
        false, std::nullopt, true, false, 10, 30, 12.5, false);
    const EInvoiceAmounts negated = amounts.negated();
    ASSERT_EQ(negated.categories.size(), amounts.categories.size());
    for (qsizetype i = 0; i < amounts.categories.size(); ++i) {
        const EInvoiceAmounts::Category& a = amounts.categories[i];
        const EInvoiceAmounts::Category& n = negated.categories[i];
        EXPECT_EQ(n.rate, a.rate);
        EXPECT_EQ(n.categoryCode, a.categoryCode);
        // Exact comparison is right here, as negation flips the sign and must not round again.
        EXPECT_EQ(n.lineNet, -a.lineNet);
        EXPECT_EQ(n.allowance, -a.allowance);
        EXPECT_EQ(n.tax, -a.tax);
        EXPECT_EQ(n.lineGross, -a.lineGross);
    }
    // The equality checks can't tell 0.0 from -0.0, because both compare equal. Hence the
    // additional look at the sign bit of the text line's net.
    for (qsizetype i = 0; i < amounts.lines.size(); ++i) {
        EXPECT_EQ(negated.lines[i].net, -amounts.lines[i].net);
        EXPECT_EQ(negated.lines[i].allowance, -amounts.lines[i].allowance);
        // Zero stays zero: "-0.00" must never reach a document.
        EXPECT_FALSE(std::signbit(negated.lines[3].net));
    }
    // Deductions and payments change sign along with the amounts, while isSettled is a state and
    // stays as it is.
    EXPECT_EQ(negated.deductionsGross, -30);
    EXPECT_EQ(negated.paymentsTotal, -12.5);
    EXPECT_EQ(negated.isSettled, amounts.isSettled);
    EXPECT_EQ(cents(negated.grandTotal()), -cents(amounts.grandTotal()));
    EXPECT_EQ(negated.negated(), amounts);
}

TEST(EInvoiceAmountsTotals, BreakdownAndDocumentAllowancesPerCategory)
{
    // The cent is shared over 100, 50 and 30, and the 19 % category has the largest fraction and
    // takes it. Its basis becomes 99.99, and the tax of 18.9981 still rounds to 19.00.
    const EInvoiceAmounts amounts = EInvoiceAmounts::compute(
        net({ { 1, 100, 0.19 }, { 1, 50, 0.07 }, { 1, 30, 0 } }), false, std::nullopt, true, false, 0.01);
    const QList<EInvoiceAmounts::VatBreakdownEntry> breakdown = amounts.vatBreakdown();
    ASSERT_EQ(breakdown.size(), 3);
    EXPECT_EQ(breakdown[0].categoryCode, QStringLiteral("S"));
    EXPECT_EQ(cents(breakdown[0].basis), 9999);
    EXPECT_EQ(cents(breakdown[0].tax), 1900);
    EXPECT_EQ(breakdown[2].categoryCode, QStringLiteral("Z"));
    // A one-cent discount falls on one category only; the others carry no allowance entry.
    const QList<EInvoiceAmounts::DocumentAllowance> allowances = amounts.documentAllowances();
    ASSERT_EQ(allowances.size(), 1);
    EXPECT_EQ(allowances[0].rate, 0.19);
    EXPECT_EQ(cents(allowances[0].amount), 1);
}

TEST(EInvoiceAmountsTotals, CategoryKeysCompareRatesExactly)
{
    // The rates differ by far less than could affect a cent, yet they form two categories: the key
    // is the rate as given, without rounding or tolerance.
    const EInvoiceAmounts amounts = EInvoiceAmounts::compute(
        net({ { 1, 10, 0.19 }, { 1, 10, 0.19 + 1e-12 } }), false, std::nullopt, true, false, 0);
    EXPECT_EQ(amounts.categories.size(), 2);
}

TEST(TaxModeTables, ExemptionCodeOfEveryMode)
{
    // Regular and kleinunternehmer have no code, so their rows expect an empty optional and not an
    // empty string.
    const QList<std::pair<TaxMode, std::optional<QString>>> table = {
        { TaxMode::regular, std::nullopt },
        { TaxMode::kleinunternehmer, std::nullopt },
        { TaxMode::reverseCharge, QStringLiteral("VATEX-EU-AE") },
        { TaxMode::intraCommunitySupply, QStringLiteral("VATEX-EU-IC") },
        { TaxMode::exportSupply, QStringLiteral("VATEX-EU-G") },
        { TaxMode::notTaxable, QStringLiteral("VATEX-EU-O") },
        { TaxMode::marginSecondHand, QStringLiteral("VATEX-EU-F") },
        { TaxMode::marginArt, QStringLiteral("VATEX-EU-I") },
        { TaxMode::marginCollectors, QStringLiteral("VATEX-EU-J") },
    };
    // Ties the table to the enumeration: a tax mode added without a row here fails the test.
    ASSERT_EQ(table.size(), TaxMode::allCases().size());
    for (const auto& [mode, code] : table)
        EXPECT_EQ(vatExemptionCode(mode), code) << qPrintable(mode.rawValue());
}

TEST(RateEntries, SortHighestRateFirstKeepingTies)
{
    // The second number tells the two entries at 0.19 apart: 2 stands before 4 in the input and
    // must still do so after sorting.
    QList<RateEntry> entries = { { 0.07, 1, 0 }, { 0.19, 2, 0 }, { 0, 3, 0 }, { 0.19, 4, 0 } };
    sortRateEntries(entries);
    EXPECT_EQ(entries, (QList<RateEntry> { { 0.19, 2, 0 }, { 0.19, 4, 0 }, { 0.07, 1, 0 }, { 0, 3, 0 } }));
}

} // namespace
