// The VAT split of one gross total: complete lines, rate-and-tax lines, net and tax amounts, hints and rates.
#include "Murello/TaxLineHypothesis.h"

#include <gtest/gtest.h>

using namespace Murello;
using TaxLines::HypothesisInput;

namespace {

Decimal d(const char16_t *text)
{
    return *Decimal::parse(QString::fromUtf16(text));
}

LineCandidate line(const char16_t *rate, const char16_t *net, const char16_t *tax, int score)
{
    return { d(rate), d(net), d(tax), score, { { score, Rect { 0.1, 0.1, 0.1, 0.01 } } } };
}

AmountCandidate candidate(const char16_t *value)
{
    AmountCandidate c;
    c.value = d(value);
    c.evidence = { { 0, Rect { 0.5, 0.5, 0.1, 0.01 } } };
    return c;
}

} // namespace

TEST(TaxLineHypothesisTest, NothingReadGivesNoLineButTheOneRateThePaperPrints)
{
    // No rate read: no 0 % line is made up for the total, whether a tax word stands on the paper or none.
    for (const bool mentionsTax : { false, true }) {
        HypothesisInput input;
        input.mentionsTax = mentionsTax;
        const Hypothesis start = TaxLines::bestHypothesis(d(u"50.00"), input);
        EXPECT_TRUE(start.lines.isEmpty()) << mentionsTax;
        EXPECT_EQ(start.score, 8);
        EXPECT_FALSE(start.consistent);
        EXPECT_EQ(start.grossValue, d(u"50"));
    }

    // One rate printed ("MWST 19,00%") and nothing else of the VAT read: the line at it, computed from the total.
    HypothesisInput printed;
    printed.mentionsTax = true;
    printed.printedRates = { d(u"0.19") };
    const Hypothesis computed = TaxLines::bestHypothesis(d(u"39.35"), printed);
    ASSERT_EQ(computed.lines.size(), 1);
    EXPECT_EQ(computed.lines[0].rate, d(u"0.19"));
    EXPECT_EQ(computed.lines[0].net, d(u"33.07"));
    EXPECT_EQ(computed.lines[0].tax, d(u"6.28"));
    EXPECT_TRUE(computed.derived);
    EXPECT_FALSE(computed.consistent);
    EXPECT_EQ(computed.score, HypothesisWeight::printedRate);

    // The net read beside it ("NETTO 33,07") makes the line one of the paper's: its tax is what the total leaves.
    printed.nets = { candidate(u"33.07") };
    const Hypothesis withNet = TaxLines::bestHypothesis(d(u"39.35"), printed);
    ASSERT_EQ(withNet.lines.size(), 1);
    EXPECT_EQ(withNet.lines[0].tax, d(u"6.28"));
    EXPECT_FALSE(withNet.derived);
    EXPECT_TRUE(withNet.consistent);

    // Two rates printed without their amounts cannot split the total: no line.
    printed.nets.clear();
    printed.printedRates = { d(u"0.07"), d(u"0.19") };
    EXPECT_TRUE(TaxLines::bestHypothesis(d(u"39.35"), printed).lines.isEmpty());
}

TEST(TaxLineHypothesisTest, TwoLinesFitATotalWithinTwoCentsEach)
{
    HypothesisInput input;
    input.lines = { line(u"0.19", u"100.00", u"19.00", 28), line(u"0.07", u"50.00", u"3.50", 28) };
    const Hypothesis fits = TaxLines::bestHypothesis(d(u"172.52"), input);
    ASSERT_EQ(fits.lines.size(), 2);
    EXPECT_EQ(fits.score, 45 - 2 + 18);
    EXPECT_TRUE(fits.consistent);
    EXPECT_FALSE(fits.derived);
    EXPECT_EQ(fits.evidence.size(), 2);

    const Hypothesis misses = TaxLines::bestHypothesis(d(u"172.55"), input);
    EXPECT_TRUE(misses.lines.size() != 2);
    EXPECT_FALSE(misses.consistent);
}

TEST(TaxLineHypothesisTest, LinesOfOneRateNeverPair)
{
    HypothesisInput input;
    input.lines = { line(u"0.19", u"100.00", u"19.00", 28), line(u"0.19", u"50.00", u"9.50", 28) };
    input.mentionsTax = true;
    const Hypothesis result = TaxLines::bestHypothesis(d(u"178.50"), input);
    EXPECT_TRUE(result.lines.isEmpty());
    EXPECT_EQ(result.score, 8);
}

TEST(TaxLineHypothesisTest, EqualScoresKeepTheFirstFound)
{
    HypothesisInput input;
    // Both lines explain 119.00 alone with the same score; the first of the sorted list must win.
    input.lines = { line(u"0.19", u"100.00", u"19.00", 24), line(u"0.19", u"100.01", u"18.99", 24) };
    const Hypothesis result = TaxLines::bestHypothesis(d(u"119.00"), input);
    ASSERT_EQ(result.lines.size(), 1);
    EXPECT_EQ(result.lines[0].net, d(u"100.00"));
    EXPECT_EQ(result.score, 45 - 1 + 8);
}

TEST(TaxLineHypothesisTest, SearchLooksAtTheFortyBestLinesOfAHugePage)
{
    HypothesisInput input;
    // 5,000 amounts' worth of lines that explain nothing, best scored, and one fitting line scored lower.
    for (int i = 0; i < 5000; ++i)
        input.lines.append({ Decimal::fromUnits(i % 33, 2), Decimal::fromUnits(100000 + i, 2), Decimal(1), 30, {} });
    input.lines.append(line(u"0.19", u"100.00", u"19.00", 20));
    input.mentionsTax = true;
    const Hypothesis result = TaxLines::bestHypothesis(d(u"119.00"), input);
    // The fitting line is not among the 40 best, so the search does not reach it.
    EXPECT_TRUE(result.lines.isEmpty());

    input.lines.prepend(line(u"0.19", u"100.00", u"19.00", 40));
    EXPECT_EQ(TaxLines::bestHypothesis(d(u"119.00"), input).lines.size(), 1);
}

TEST(TaxLineHypothesisTest, PartialLines)
{
    HypothesisInput one;
    one.partials = { { d(u"0.19"), d(u"19.00"), 26, {} } };
    const Hypothesis single = TaxLines::bestHypothesis(d(u"119.00"), one);
    ASSERT_EQ(single.lines.size(), 1);
    EXPECT_EQ(single.lines[0].net, d(u"100"));
    EXPECT_EQ(single.score, 42 + 8);

    HypothesisInput two;
    two.partials = { { d(u"0.19"), d(u"19.00"), 26, {} }, { d(u"0.07"), d(u"3.50"), 26, {} } };
    const Hypothesis pair = TaxLines::bestHypothesis(d(u"172.51"), two);
    ASSERT_EQ(pair.lines.size(), 2);
    EXPECT_EQ(pair.score, 40);
    // Sorted by rate; the lowest rate takes the rounding difference so the lines add up exactly.
    EXPECT_EQ(pair.lines[0].rate, d(u"0.07"));
    EXPECT_EQ(pair.lines[0].net, d(u"50.01"));
    EXPECT_EQ(pair.lines[0].net + pair.lines[0].tax + pair.lines[1].net + pair.lines[1].tax, d(u"172.51"));

    HypothesisInput four;
    four.mentionsTax = true;
    for (const char16_t *rate : { u"0.19", u"0.07", u"0.1", u"0.2" })
        four.partials.append({ d(rate), d(u"1.00"), 26, {} });
    EXPECT_EQ(TaxLines::bestHypothesis(d(u"50.00"), four).score, 8);
}

// A line of the table read with one digit of its net wrong: its rate and tax explain the total alone, and the
// total less the tax is the net. A net two digits off, a tax the rate does not make of what the total leaves to
// the cent, or a net read right leave the line as it was read.
TEST(TaxLineHypothesisTest, ALineWhoseNetWasReadOneDigitOffIsExplainedByItsRateAndTax)
{
    const struct
    {
        const char16_t *gross;
        const char16_t *net;
        const char16_t *tax;
        const char16_t *expectedNet;
        bool consistent;
        int score;
    } cases[] = {
        { u"19.99", u"16.86", u"3.19", u"16.80", true, 41 + 6 },
        { u"19.99", u"16.30", u"3.19", u"16.80", true, 41 + 6 },
        { u"119.00", u"700.00", u"19.00", u"100.00", true, 41 + 6 },
        // Two digits off: nothing explains the total.
        { u"19.99", u"16.36", u"3.19", nullptr, false, 0 },
        // A digit fewer: not one digit misread.
        { u"19.99", u"1.80", u"3.19", nullptr, false, 0 },
        // The tax is not 19 % of what the total leaves.
        { u"21.99", u"18.86", u"3.19", nullptr, false, 0 },
        // The cash handed over for a total of 1,95: 2,00 less the tax leaves 1,69, whose tax is 0,32, not 0,31.
        { u"2.00", u"1.64", u"0.31", nullptr, false, 0 },
        // Read right, the line is complete and scores as such.
        { u"19.99", u"16.80", u"3.19", u"16.80", true, 45 - 1 + 6 },
    };
    for (const auto &example : cases) {
        HypothesisInput input;
        input.lines = { line(u"0.19", example.net, example.tax, 18) };
        input.mentionsTax = true;
        const Hypothesis result = TaxLines::bestHypothesis(d(example.gross), input);
        const std::string context = QString::fromUtf16(example.net).toStdString() + " of "
            + QString::fromUtf16(example.gross).toStdString();
        if (!example.expectedNet) {
            EXPECT_FALSE(result.consistent) << context;
            EXPECT_TRUE(result.lines.isEmpty()) << context;
            continue;
        }
        ASSERT_EQ(result.lines.size(), 1) << context;
        EXPECT_EQ(result.lines[0].rate, d(u"0.19")) << context;
        EXPECT_EQ(result.lines[0].net, d(example.expectedNet)) << context;
        EXPECT_EQ(result.lines[0].tax, d(example.tax)) << context;
        EXPECT_EQ(result.lines[0].net + result.lines[0].tax, d(example.gross)) << context;
        EXPECT_EQ(result.consistent, example.consistent) << context;
        EXPECT_FALSE(result.derived) << context;
        EXPECT_EQ(result.score, example.score) << context;
    }
}

TEST(TaxLineHypothesisTest, NetAndTaxAmounts)
{
    HypothesisInput input;
    input.nets = { candidate(u"100.00") };
    input.taxes = { candidate(u"-19.00"), candidate(u"19.00") };
    const Hypothesis result = TaxLines::bestHypothesis(d(u"119.00"), input);
    ASSERT_EQ(result.lines.size(), 1);
    EXPECT_EQ(result.lines[0].rate, d(u"0.19"));
    EXPECT_EQ(result.lines[0].score, 10);
    EXPECT_EQ(result.score, 40);

    input.taxes = { candidate(u"17.00") };
    input.nets = { candidate(u"102.00") };
    const Hypothesis unknownRate = TaxLines::bestHypothesis(d(u"119.00"), input);
    EXPECT_TRUE(unknownRate.lines.isEmpty());
    EXPECT_EQ(unknownRate.score, 30);
    EXPECT_TRUE(unknownRate.derived);
}

TEST(TaxLineHypothesisTest, NetEqualToTheTotalAndHints)
{
    HypothesisInput input;
    input.nets = { candidate(u"80.00") };
    // A net equal to the total says nothing of its tax where the paper states none.
    const Hypothesis netOnly = TaxLines::bestHypothesis(d(u"80.00"), input);
    EXPECT_TRUE(netOnly.lines.isEmpty());
    EXPECT_EQ(netOnly.score, HypothesisWeight::nothing);
    input.taxHint = ReceiptTaxHint::intraCommunity;
    const Hypothesis zeroTax = TaxLines::bestHypothesis(d(u"80.00"), input);
    EXPECT_EQ(zeroTax.score, 38);
    EXPECT_FALSE(zeroTax.derived);
    EXPECT_EQ(zeroTax.evidence, input.nets[0].evidence);

    HypothesisInput reverseCharge;
    reverseCharge.taxHint = ReceiptTaxHint::reverseCharge;
    const Hypothesis hinted = TaxLines::bestHypothesis(d(u"80.00"), reverseCharge);
    EXPECT_EQ(hinted.score, 24);
    EXPECT_TRUE(hinted.consistent);
    ASSERT_EQ(hinted.lines.size(), 1);
    EXPECT_TRUE(hinted.lines[0].rate.isZero());

    HypothesisInput stated;
    stated.taxHint = ReceiptTaxHint::smallBusiness;
    stated.mentionsTax = true;
    stated.statedRate = d(u"0.19");
    const Hypothesis fromRate = TaxLines::bestHypothesis(d(u"119.00"), stated);
    ASSERT_EQ(fromRate.lines.size(), 1);
    EXPECT_EQ(fromRate.lines[0].net, d(u"100"));
    EXPECT_EQ(fromRate.lines[0].tax, d(u"19"));
    EXPECT_EQ(fromRate.score, 18);
    EXPECT_FALSE(fromRate.consistent);
}

TEST(TaxLineHypothesisTest, InferRateAndCombinations)
{
    EXPECT_EQ(TaxLines::inferRate(d(u"100.00"), d(u"0")), Decimal(0));
    EXPECT_EQ(TaxLines::inferRate(d(u"0"), d(u"19.00")), std::nullopt);
    EXPECT_EQ(TaxLines::inferRate(d(u"100.00"), d(u"7.01")), d(u"0.07"));
    EXPECT_EQ(TaxLines::inferRate(d(u"10.00"), d(u"0.55")), d(u"0.055"));
    EXPECT_EQ(TaxLines::inferRate(d(u"100.00"), d(u"11.00")), std::nullopt);
    EXPECT_EQ(TaxLines::knownRates().size(), 33);
    EXPECT_EQ(TaxLines::combinations(4, 2),
        (QList<QList<int>> { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 2 }, { 1, 3 }, { 2, 3 } }));
    EXPECT_TRUE(TaxLines::combinations(2, 3).isEmpty());
    EXPECT_EQ(TaxLines::combinations(40, 3).size(), 9880);
}

TEST(AmountRoleTest, LabelsClassify)
{
    using Kind = AmountRole::Kind;
    const std::tuple<const char16_t *, Kind, int> cases[] = {
        { u"gesamtbetrag", Kind::gross, 2 },
        { u"total", Kind::gross, 1 },
        { u"netto mwst", Kind::net, 0 },
        { u"mwst netto", Kind::tax, 0 },
        { u"ust-id", Kind::other, 0 },
        { u"inkl. mwst", Kind::tax, 0 },
        { u"gesamt rabatt", Kind::other, 0 },
        // "total inkl" is itself a full total label.
        { u"total inkl. rabatt", Kind::gross, 2 },
        { u"betrag inkl. rabatt", Kind::gross, 1 },
        { u"zwischensumme", Kind::net, 0 },
        { u"", Kind::other, 0 },
        { u"***", Kind::other, 0 },
    };
    for (const auto &[label, kind, strength] : cases) {
        const AmountRole role = AmountRole::classify(QString::fromUtf16(label));
        EXPECT_EQ(role.kind, kind) << QString::fromUtf16(label).toStdString();
        EXPECT_EQ(role.strength, strength) << QString::fromUtf16(label).toStdString();
    }
}
