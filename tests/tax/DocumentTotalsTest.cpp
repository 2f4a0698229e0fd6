// The document discount spread over the VAT rates, and its label.
#include "TaxTestSupport.h"

#include "tax/DocumentTotals.h"

#include <gtest/gtest.h>

namespace {

using Bucket = DocumentTotals::RateBucket;

// Compares the buckets position by position, so expected lists must run from the highest rate
// down. The size is asserted first because at(i) needs a valid index; a failed ASSERT leaves just
// this helper, and the calling test goes on.
void expectBuckets(const DocumentTotals& totals, const QList<Bucket>& expected)
{
    ASSERT_EQ(totals.buckets.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(totals.buckets.at(i).rate, expected.at(i).rate) << i;
        EXPECT_DOUBLE_EQ(totals.buckets.at(i).netBeforeDiscount, expected.at(i).netBeforeDiscount) << i;
        EXPECT_DOUBLE_EQ(totals.buckets.at(i).discountNet, expected.at(i).discountNet) << i;
    }
}

// Net total 150, gross total 100 × 1.19 + 50 × 1.07 = 172.50. The discount shares below are worked
// out from these two sums. The lower rate comes first here but last in the buckets.
const QList<DocumentTotals::RateAmount> lines = { { 0.07, 50 }, { 0.19, 100 } };

} // namespace

TEST(DocumentTotalsTest, PercentageDiscountTakesItsShareOfEveryRate)
{
    // The first flag marks the value as a percentage: 10 % of 100 and of 50 gives 10 and 5.
    expectBuckets(
        DocumentTotals::build(lines, 10, true, false, TaxMode::regular), { { 0.19, 100, 10 }, { 0.07, 50, 5 } });
    // Above 100 % the whole net is the discount.
    expectBuckets(
        DocumentTotals::build(lines, 150, true, true, TaxMode::regular), { { 0.19, 100, 100 }, { 0.07, 50, 50 } });
}

TEST(DocumentTotalsTest, FixedDiscountIsNetOrGrossByPricingAndMode)
{
    struct Case
    {
        const char* name;
        double value;
        bool gross;
        TaxMode mode;
        double share19;
        double share7;
    };
    // A fixed discount is split in proportion to each rate's net. Net pricing: 30 of 150 is a
    // fifth, so 20 and 10. Gross pricing: 30 of 172.50 is about 17.39 %, so about 17.39 and 8.70
    // net. Under kleinunternehmer the gross flag changes nothing. A discount above the total takes
    // the whole net, and a negative one counts as none.
    const Case cases[] = {
        { "net pricing", 30, false, TaxMode::regular, 20, 10 },
        { "gross pricing, regular", 30, true, TaxMode::regular, 100 * 30 / 172.5, 50 * 30 / 172.5 },
        { "gross pricing, small business: still net", 30, true, TaxMode::kleinunternehmer, 20, 10 },
        { "capped at the net total", 500, false, TaxMode::regular, 100, 50 },
        { "capped at the gross total", 500, true, TaxMode::regular, 100, 50 },
        { "no discount", 0, false, TaxMode::regular, 0, 0 },
        { "negative value", -5, true, TaxMode::regular, 0, 0 },
    };
    for (const Case& c : cases) {
        // expectBuckets reports no more than an index, so the trace tells which row failed.
        SCOPED_TRACE(c.name);
        expectBuckets(DocumentTotals::build(lines, c.value, false, c.gross, c.mode),
            { { 0.19, 100, c.share19 }, { 0.07, 50, c.share7 } });
    }
}

TEST(DocumentTotalsTest, BucketsPerExactRateHighestFirst)
{
    const DocumentTotals totals = DocumentTotals::build(
        { { 0.07, 10 }, { 0.19, 20 }, { 0, 5 }, { 0.19, 30 }, { 0.07, 0 } }, 0, false, false, TaxMode::regular);
    // Lines with the same rate are added up: 20 + 30 = 50 at 19 %. The line with amount 0 adds
    // nothing, and rate 0 keeps a bucket of its own at the end.
    expectBuckets(totals, { { 0.19, 50, 0 }, { 0.07, 10, 0 }, { 0, 5, 0 } });
    // A line at 0 % does not make the document exempt; the next check gets the flag from the tax
    // mode, with taxed rates in the lines.
    EXPECT_FALSE(totals.taxExempt);
    EXPECT_TRUE(DocumentTotals::build(lines, 0, false, false, TaxMode::exportSupply).taxExempt);
}

TEST(DocumentTotalsTest, NetTotalOfZeroTakesNoDiscount)
{
    // The nets cancel out to 0. Taking 10 % of each rate would give 10 and -10, but no discount is
    // applied to either.
    expectBuckets(DocumentTotals::build({ { 0.19, 100 }, { 0.07, -100 } }, 10, true, false, TaxMode::regular),
        { { 0.19, 100, 0 }, { 0.07, -100, 0 } });
}

TEST(DocumentTotalsTest, CreditLinesTakeTheSignOfTheirNet)
{
    // The discount is entered as a positive 30 and is a fifth of the 150 credited. Its shares turn
    // negative with the net, so -100 shrinks to -80 and does not grow to -120.
    expectBuckets(DocumentTotals::build({ { 0.19, -100 }, { 0.07, -50 } }, 30, false, false, TaxMode::regular),
        { { 0.19, -100, -20 }, { 0.07, -50, -10 } });
}

TEST(DocumentTotalsTest, PartialAmountsTakeTheirRatesShareOfTheDiscount)
{
    const DocumentTotals totals = DocumentTotals::build(lines, 10, true, false, TaxMode::regular);
    // 40 of labour at 19 % loses 10 %: 36 net, 42.84 gross; a rate without lines stays whole.
    EXPECT_DOUBLE_EQ(totals.totalAfterRateReductions({ { 0.19, 40 } }, true), 36);
    EXPECT_DOUBLE_EQ(totals.totalAfterRateReductions({ { 0.19, 40 } }, false), 36 * 1.19);
    EXPECT_DOUBLE_EQ(totals.totalAfterRateReductions({ { 0.16, 10 } }, true), 10);
    EXPECT_DOUBLE_EQ(totals.totalAfterRateReductions({}, false), 0);
}

TEST(DocumentTotalsTest, DiscountLabels)
{
    EXPECT_EQ(DocumentTotals::discountLabel(QStringLiteral("  Treuerabatt \n"), DocumentLanguage::german),
        QStringLiteral("Treuerabatt"));
    const QString forty = QStringLiteral("Sonderrabatt für langjährige Kundschaft 2025");
    // Makes sure the label is longer than the 30 characters kept, so that the next check really
    // sees a cut.
    ASSERT_EQ(forty.size(), 44);
    EXPECT_EQ(DocumentTotals::storedDiscountLabel(forty), forty.left(30));
    // User-perceived characters: an e with a combining accent counts once.
    const QString combining = QString(29, QLatin1Char('x')) + QStringLiteral("e\u0301yz");
    // The expected label has 31 UTF-16 units but 30 visible characters. Cutting at 30 units would
    // keep the e and lose its accent.
    EXPECT_EQ(
        DocumentTotals::storedDiscountLabel(combining), QString(29, QLatin1Char('x')) + QStringLiteral("e\u0301"));
    // Blank and missing labels both fall back to the usual word in the document's language.
    EXPECT_EQ(DocumentTotals::discountLabel(QStringLiteral("   "), DocumentLanguage::french), QStringLiteral("Remise"));
    EXPECT_EQ(DocumentTotals::discountLabel(std::nullopt, DocumentLanguage::german), QStringLiteral("Rabatt"));
    // For storing, a blank label stays nothing; the default word is not written in its place.
    EXPECT_FALSE(DocumentTotals::storedDiscountLabel(QStringLiteral(" \t ")));
}
