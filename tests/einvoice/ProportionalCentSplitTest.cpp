// The largest-remainder split of an amount in cents.
#include "AmountsTestSupport.h"

#include "einvoice/amounts/ProportionalCentSplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Checks how an amount is divided over weights in whole cents, first with named cases whose shares
// are written out, then with random input that is held to general rules. Each named case travels
// as a parameter from the table into one shared test body, and its name labels the result. Both
// tests compare through cents(), so binary noise in values such as 6.67 cannot decide the outcome.
struct SplitCase
{
    const char* name;
    double amount;
    QList<double> weights;
    QList<double> shares;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProportionalCentSplit : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(ProportionalCentSplit, GivesTheLeftOverCentsToTheLargestRemainders)
{
    const SplitCase& c = GetParam();
    const QList<double> shares = proportionalCentSplit(c.amount, c.weights);
    // Stops the test on a different count, because the loop would otherwise index past the end of
    // the expected shares.
    ASSERT_EQ(shares.size(), c.shares.size());
    for (qsizetype i = 0; i < shares.size(); ++i)
        EXPECT_EQ(cents(shares[i]), cents(c.shares[i])) << "share " << i;
}

const double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// TwoRates splits 1000 cents into 666.67 and 333.33; rounding down gives 999, and the cent left
// goes to the larger remainder, so 667 and 333. With equal remainders the earlier weight wins.
// Input that cannot be split still yields one zero per weight, not an empty list.
INSTANTIATE_TEST_SUITE_P(Cases, ProportionalCentSplit,
    ::testing::Values(SplitCase { "NoWeights", 10, {}, {} }, SplitCase { "TwoRates", 10, { 100, 50 }, { 6.67, 3.33 } },
        SplitCase { "TiesGoToTheEarlierWeight", 0.10, { 1, 1, 1 }, { 0.04, 0.03, 0.03 } },
        SplitCase { "AtMostOneCentEach", 0.05, { 1, 1, 1, 1, 1, 1, 1 }, { 0.01, 0.01, 0.01, 0.01, 0.01, 0, 0 } },
        SplitCase { "NegativeAmountNegativeShares", -10, { 100, 50 }, { -6.67, -3.33 } },
        SplitCase { "OppositeSignsCountByMagnitude", 1, { -1, 3 }, { 0.25, 0.75 } },
        SplitCase { "AllWeightsZero", 10, { 0, 0 }, { 0, 0 } },
        SplitCase { "AmountRoundsToNoCent", 0.004, { 1, 2 }, { 0, 0 } },
        SplitCase { "AmountIsRoundedToCentsFirst", 1.005, { 1, 1 }, { 0.51, 0.50 } },
        SplitCase { "AmountNotFinite", notANumber, { 1, 2 }, { 0, 0 } },
        SplitCase { "WeightNotFinite", 10, { 1, infinity }, { 0, 0 } },
        SplitCase { "AmountBeyondTheLimit", 9.0e13, { 1, 2 }, { 0, 0 } },
        SplitCase { "AmountJustBelowTheLimit", 8.9e13, { 1, 1 }, { 4.45e13, 4.45e13 } }),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Whatever the weights, the shares add up to the amount in cents and no share is more than one
// cent away from its exact proportion.
TEST(ProportionalCentSplitSums, SharesAlwaysAddUpToTheAmount)
{
    // The fixed seed repeats the same rounds on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 generator(20240131);
    std::uniform_int_distribution<int> amountCents(-10000000, 10000000);
    std::uniform_int_distribution<int> weightCount(1, 9);
    std::uniform_real_distribution<double> weight(-5000, 5000);
    for (int round = 0; round < 2000; ++round) {
        const double amount = amountCents(generator) / 100.0;
        QList<double> weights;
        const int count = weightCount(generator);
        double total = 0;
        for (int i = 0; i < count; ++i) {
            weights.append(std::round(weight(generator) * 100) / 100);
            total += std::fabs(weights.last());
        }
        const QList<double> shares = proportionalCentSplit(amount, weights);
        qint64 sum = 0;
        for (qsizetype i = 0; i < shares.size(); ++i) {
            sum += cents(shares[i]);
            if (total > 0) {
                // The exact share in cents: amount 10 with weights 100 and 50 gives 100 * 10 * 100
                // / 150 = 666.67 for the first.
                const double exact = std::fabs(weights[i]) * std::fabs(amount) * 100 / total;
                EXPECT_LT(std::fabs(std::fabs(double(cents(shares[i]))) - exact), 1.0 + 1e-6);
            }
            EXPECT_TRUE(shares[i] == 0 || (shares[i] < 0) == (amount < 0));
        }
        // Weights rounded to cents can all be zero; then nothing is handed out and the sum is 0.
        EXPECT_EQ(sum, total > 0 ? cents(amount) : 0) << "amount " << amount;
    }
}

} // namespace
