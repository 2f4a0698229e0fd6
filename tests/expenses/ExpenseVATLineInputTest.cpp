// The arithmetic of the expense form's VAT lines, checked by cases and against Python's decimal module.
#include "expenses/ExpenseVATLineInput.h"
#include "expenses/ExpenseFormModel.h"

#include "tax/Money.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <random>

namespace {

using Source = ExpenseVATLineInput::Source;

// Checks how a VAT line fills in its remaining amounts when net, gross, VAT or rate is set, and
// how the form adds, removes, totals and stores such lines. A line remembers in source which side
// was entered, and a later change of rate or VAT keeps that side and recomputes the other.
// hasAmount separates a typed zero from an untouched line, and vatOverridden marks a VAT that was
// typed rather than computed. The first tests work on single lines, the FormLines tests on a whole
// form, and the last one compares 5000 amounts with Python's decimal results. Rates are fractions
// throughout, 0.19 for 19 percent.
ExpenseVATLineInput lineAt(double rate)
{
    return ExpenseVATLineInput::empty(rate);
}

struct GrossCase
{
    double gross;
    double rate;
    double net;
    double vat;
};

class GrossSplit : public ::testing::TestWithParam<GrossCase>
{
};

// The net is the gross divided by 1 + rate, rounded to cents, and the VAT is what remains, so net
// and VAT add up to the gross. For 10.00 at 0.19, 8.403 becomes 8.40 and leaves 1.60.
TEST_P(GrossSplit, GrossIsSplitByTheSharedCentRule)
{
    const GrossCase c = GetParam();
    ExpenseVATLineInput line = lineAt(c.rate);
    line.setGross(c.gross);
    EXPECT_DOUBLE_EQ(line.net, c.net);
    EXPECT_DOUBLE_EQ(line.vat, c.vat);
    // The typed gross is itself rounded to cents before it is kept, which the 1.005 case shows by
    // ending at 1.01.
    EXPECT_DOUBLE_EQ(line.gross, Money::roundedToCents(c.gross));
    EXPECT_EQ(line.source, Source::gross);
    EXPECT_TRUE(line.hasAmount);
    EXPECT_FALSE(line.vatOverridden);
    // The stored form agrees with the entity's own split.
    const ExpenseVATLine entity = ExpenseVATLine::fromGross(c.gross, c.rate);
    EXPECT_EQ(line.stored(), entity);
}

// The double nearest to 1.005 lies just below it, so naive rounding would give 1.00. Negative
// amounts mirror the positive ones. At 0.01 the net of 0.0084 rounds back up to 0.01 and no VAT is
// left.
INSTANTIATE_TEST_SUITE_P(Cases, GrossSplit,
    ::testing::Values(GrossCase { 119, 0.19, 100.00, 19.00 }, GrossCase { 10, 0.19, 8.40, 1.60 },
        GrossCase { 107, 0.07, 100.00, 7.00 }, GrossCase { 1.005, 0.0, 1.01, 0.0 },
        GrossCase { -119, 0.19, -100.00, -19.00 }, GrossCase { 0.01, 0.19, 0.01, 0.0 }));

TEST(ExpenseVATLineInput, NetDrivesVATAndGross)
{
    ExpenseVATLineInput line = lineAt(0.07);
    line.setNet(100);
    EXPECT_DOUBLE_EQ(line.vat, 7.00);
    EXPECT_DOUBLE_EQ(line.gross, 107.00);
    EXPECT_EQ(line.source, Source::net);
    // A half cent of VAT rounds up although 0.5 × 0.19 is stored just below 0.095.
    line.setRate(0.19);
    line.setNet(0.5);
    EXPECT_DOUBLE_EQ(line.vat, 0.10);
}

// A typed VAT moves only the side that was not entered: net 100 plus 18.50 gives gross 118.50,
// while gross 119 minus 18.50 gives net 100.50. The source stays what it was before the VAT was
// typed.
TEST(ExpenseVATLineInput, TypedVATKeepsTheEnteredSide)
{
    ExpenseVATLineInput fromNet = lineAt(0.19);
    fromNet.setNet(100);
    fromNet.setVAT(18.5);
    EXPECT_DOUBLE_EQ(fromNet.gross, 118.50);
    EXPECT_DOUBLE_EQ(fromNet.net, 100.00);
    EXPECT_TRUE(fromNet.vatOverridden);
    EXPECT_EQ(fromNet.source, Source::net);

    ExpenseVATLineInput fromGross = lineAt(0.19);
    fromGross.setGross(119);
    fromGross.setVAT(18.5);
    EXPECT_DOUBLE_EQ(fromGross.net, 100.50);
    EXPECT_DOUBLE_EQ(fromGross.gross, 119.00);
    EXPECT_TRUE(fromGross.vatOverridden);
    EXPECT_EQ(fromGross.source, Source::gross);
}

TEST(ExpenseVATLineInput, TypedVATLastsUntilTheEnteredSideOrTheRateChanges)
{
    struct Step
    {
        const char* name;
        std::function<void(ExpenseVATLineInput&)> change;
        bool stillOverridden;
        double vat;
    };
    // The second step sets the net to the 100 it already has, so entering the side again drops the
    // typed VAT even when the value is unchanged.
    const std::vector<Step> steps {
        { "another VAT", [](ExpenseVATLineInput& l) { l.setVAT(18.0); }, true, 18.00 },
        { "a new net", [](ExpenseVATLineInput& l) { l.setNet(100); }, false, 19.00 },
        { "a new gross", [](ExpenseVATLineInput& l) { l.setGross(119); }, false, 19.00 },
        { "a new rate", [](ExpenseVATLineInput& l) { l.setRate(0.07); }, false, 7.00 },
    };
    // Each step starts from a fresh line with net 100 and a typed VAT of 18.50 instead of the
    // computed 19.00, so the steps cannot influence each other.
    for (const Step& step : steps) {
        ExpenseVATLineInput line = lineAt(0.19);
        line.setNet(100);
        line.setVAT(18.5);
        step.change(line);
        EXPECT_EQ(line.vatOverridden, step.stillOverridden) << step.name;
        EXPECT_DOUBLE_EQ(line.vat, step.vat) << step.name;
    }
}

TEST(ExpenseVATLineInput, RateChangeKeepsWhetherTheLineHasAnAmount)
{
    ExpenseVATLineInput line = lineAt(0.19);
    // A rate change on an untouched line must not make it look entered; otherwise choosing a rate
    // would already count as an amount.
    line.setRate(0.07);
    EXPECT_FALSE(line.hasAmount);
    EXPECT_EQ(line.net, 0);
    line.setGross(107);
    // The gross was entered, so it stays at 107 and is split anew: 107 / 1.19 is 89.916, rounded
    // to 89.92, which leaves 17.08.
    line.setRate(0.19);
    EXPECT_TRUE(line.hasAmount);
    EXPECT_DOUBLE_EQ(line.gross, 107.00);
    EXPECT_DOUBLE_EQ(line.net, 89.92);
    EXPECT_DOUBLE_EQ(line.vat, 17.08);
}

TEST(ExpenseVATLineInput, StoredLinesCountTheirVATAsTypedOnlyWhenItIsNotTheComputedOne)
{
    // A stored line carries no mark for typed VAT, so it is worked out by comparison: 100 × 0.19
    // is 19.00 and matches, whereas the 19.01 below does not.
    const ExpenseVATLineInput exact = ExpenseVATLineInput::fromStored(ExpenseVATLine(0.19, 100, 19.00));
    EXPECT_FALSE(exact.vatOverridden);
    EXPECT_EQ(exact.source, Source::net);
    EXPECT_DOUBLE_EQ(exact.gross, 119.00);
    EXPECT_TRUE(exact.hasAmount);
    const ExpenseVATLineInput centOff = ExpenseVATLineInput::fromStored(ExpenseVATLine(0.19, 100, 19.01));
    EXPECT_TRUE(centOff.vatOverridden);
    // The last argument marks the line as split from a gross, where a cent of difference is
    // normal. A gross of 0.03 at 0.19 splits into net 0.03 and VAT 0.00, although 0.03 × 0.19
    // rounds to 0.01. Such a line must not count as typed.
    const ExpenseVATLineInput derived
        = ExpenseVATLineInput::fromStored(ExpenseVATLine(0.19, 100, 19.01, std::nullopt, std::nullopt, true));
    EXPECT_FALSE(derived.vatOverridden);
    EXPECT_EQ(derived.source, Source::gross);
    EXPECT_NE(exact.id, centOff.id);
}

TEST(ExpenseVATLineInput, ImplausibleVATFollowsTheToleranceOfTheNet)
{
    struct Case
    {
        double net;
        double vat;
        std::optional<QString> taxType;
        bool implausible;
    };
    // The allowed deviation grows with the net: at 100 the computed VAT is 19.00, and 0.04 off
    // passes while 0.06 does not; at 10 it is 1.90, and 0.01 passes while 0.03 does not. The sign
    // of the net makes no difference. Tax type "AE" lifts the check, "vat" does not.
    const std::vector<Case> cases {
        { 100, 19.04, std::nullopt, false },
        { 100, 19.06, std::nullopt, true },
        { 10, 1.91, std::nullopt, false },
        { 10, 1.93, std::nullopt, true },
        { 100, 25.00, QStringLiteral("vat"), true },
        { 100, 25.00, QStringLiteral("AE"), false },
        { -100, -19.06, std::nullopt, true },
        { 0, 0, std::nullopt, false },
    };
    for (const Case& c : cases) {
        ExpenseVATLineInput line
            = ExpenseVATLineInput::fromStored(ExpenseVATLine(0.19, c.net, c.vat, std::nullopt, c.taxType));
        EXPECT_EQ(line.hasImplausibleVAT(), c.implausible) << c.net << " " << c.vat;
    }
}

// A zero total takes two things: the gross amounts cancel out, as 50 and -50 do across different
// rates, and at least one line was entered. An untouched line or an empty list adds up to zero as
// well but must not be reported.
TEST(ExpenseVATLineInput, ZeroTotalNeedsAnEnteredLine)
{
    ExpenseVATLineInput plus = lineAt(0.19);
    plus.setGross(50);
    ExpenseVATLineInput minus = lineAt(0.07);
    minus.setGross(-50);
    EXPECT_TRUE(ExpenseFormModel::hasZeroTotal({ plus, minus }));
    EXPECT_FALSE(ExpenseFormModel::hasZeroTotal({ lineAt(0.19) }));
    EXPECT_FALSE(ExpenseFormModel::hasZeroTotal({}));
    ExpenseVATLineInput typedZero = lineAt(0.19);
    typedZero.setGross(0);
    EXPECT_TRUE(ExpenseFormModel::hasZeroTotal({ typedZero }));
    EXPECT_FALSE(ExpenseFormModel::hasZeroTotal({ plus }));
}

// ---- The form's line operations ---------------------------------------------------------------------

class FormLines : public ::testing::Test
{
protected:
    // The custom rate test asks for firstLine() without setting lines itself, so the form must
    // hold at least one line after this call.
    void SetUp() override { form.loadCompanyDefaults(nullptr); }
    // Looked up on each call, because after a removal another line is the first. The list must not
    // be empty.
    QUuid firstLine() const { return form.vatLines().first().id; }
    ExpenseFormModel form;
};

TEST_F(FormLines, CustomRatesAreKeptToOneDecimalOfAPercent)
{
    struct Case
    {
        const char* text;
        double rate;
    };
    // Comma and point both work as the decimal sign. The percent value is rounded to one decimal
    // before it becomes a fraction: 19.96 turns into 20.0 and so 0.2, 7,75 into 7.8 and so 0.078.
    // Both 0 and 100 are accepted; values outside them and text that is no number leave the rate
    // alone.
    const std::vector<Case> cases { { "7,5", 0.075 }, { "19.96", 0.2 }, { "7,75", 0.078 }, { "19", 0.19 },
        { "100", 1.0 }, { "0", 0.0 }, { "101", 0.19 }, { "-1", 0.19 }, { "abc", 0.19 } };
    for (const Case& c : cases) {
        // Back to 0.19 before each case, so that a rejected text is seen to keep this rate and not
        // the one from the case before.
        form.setRate(0.19, firstLine());
        form.applyCustomRate(QString::fromUtf8(c.text), firstLine());
        EXPECT_DOUBLE_EQ(form.vatLines().first().rate, c.rate) << c.text;
    }
}

TEST_F(FormLines, AddingTakesTheFirstUnusedOptionThenTheDefault)
{
    form.setRateOptions({ 0.19, 0.07, 0.0 });
    form.setVatLines({ lineAt(0.19) });
    form.addVATLine();
    ASSERT_EQ(form.vatLines().size(), 2);
    EXPECT_DOUBLE_EQ(form.vatLines().at(1).rate, 0.07);
    EXPECT_FALSE(form.vatLines().at(1).hasAmount);
    form.addVATLine();
    EXPECT_DOUBLE_EQ(form.vatLines().at(2).rate, 0.0);
    // All three options are in use by now, so the new line falls back to the default rate and
    // repeats one instead of being refused.
    form.addVATLine();
    EXPECT_DOUBLE_EQ(form.vatLines().at(3).rate, form.defaultRate());
}

TEST_F(FormLines, TheLastLineIsNeverRemoved)
{
    form.setVatLines({ lineAt(0.19) });
    form.removeVATLine(firstLine());
    EXPECT_EQ(form.vatLines().size(), 1);
    form.addVATLine();
    const QUuid second = form.vatLines().at(1).id;
    // With two lines the first may go, and the ID of the survivor shows that the line asked for
    // was removed and not simply the last one.
    form.removeVATLine(firstLine());
    ASSERT_EQ(form.vatLines().size(), 1);
    EXPECT_EQ(form.vatLines().first().id, second);
    // An ID that belongs to no line is ignored.
    form.removeVATLine(QUuid::createUuid());
    EXPECT_EQ(form.vatLines().size(), 1);
}

TEST_F(FormLines, RateChoicesAddTheLinesRatesHighestFirst)
{
    form.setRateOptions({ 0.07, 0.19, 0.0 });
    form.setVatLines({ lineAt(0.081), lineAt(0.19) });
    // 0.19 is both an option and a line's rate but appears once; 0.081 comes only from a line and
    // is sorted in among the options.
    EXPECT_EQ(form.rateChoices(), (QList<double> { 0.19, 0.081, 0.07, 0.0 }));
}

TEST_F(FormLines, LinesWithoutAnyAmountAreNotStoredButStillCount)
{
    ExpenseVATLineInput typedZero = lineAt(0.19);
    typedZero.setGross(0);
    ExpenseVATLineInput filled = lineAt(0.07);
    filled.setNet(100);
    // Rate 0 with a VAT of 5.00: the amount counts towards the gross total but not towards the
    // input tax.
    ExpenseVATLineInput other
        = ExpenseVATLineInput::fromStored(ExpenseVATLine(0.0, 50, 5, QStringLiteral("S"), QStringLiteral("LOC")));
    form.setVatLines({ typedZero, filled, other });
    const QList<ExpenseVATLine> stored = form.storedVATLines();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_FALSE(stored.first().isDerivedFromGross);
    // Net is 0 + 100 + 50 and gross 0 + 107 + 55. The input tax is the 7.00 of the second line
    // alone.
    EXPECT_DOUBLE_EQ(form.linesNetTotal(), 150.00);
    EXPECT_DOUBLE_EQ(form.linesGrossTotal(), 162.00);
    EXPECT_DOUBLE_EQ(form.linesInputTax(), 7.00);
    EXPECT_DOUBLE_EQ(form.deductibleInputTax(), 7.00);

    form.setVatLines({ typedZero });
    EXPECT_TRUE(form.storedVATLines().isEmpty());
    // The typed zero leaves nothing to store, yet the form still counts as having an amount, so an
    // empty stored list does not mean that nothing was entered.
    EXPECT_TRUE(form.hasAnyAmount());
}

TEST_F(FormLines, DeductibleInputTaxIsNothingUnderTheExclusions)
{
    ExpenseVATLineInput line = lineAt(0.19);
    line.setGross(119);
    form.setVatLines({ line });
    struct Case
    {
        const char* name;
        std::function<void(ExpenseFormModel&)> change;
    };
    const std::vector<Case> cases {
        { "own receipt",
            [](ExpenseFormModel& f) {
                f.setIsLoading(true);
                f.setDocumentKind(ExpenseDocumentKind::ownReceipt);
                f.setIsLoading(false);
            } },
        { "flat rate", [](ExpenseFormModel& f) { f.setInputTaxFlatRate(true); } },
        { "small business", [](ExpenseFormModel& f) { f.setOwnSmallBusiness(true); } },
        { "foreign VAT", [](ExpenseFormModel& f) { f.setTaxTreatment(ExpenseTaxTreatment::foreignVAT); } },
    };
    for (const Case& c : cases) {
        // A fresh form for each case keeps the exclusions from adding up, and the check before the
        // change proves that the zero afterwards comes from this one setting.
        ExpenseFormModel other;
        other.setVatLines(form.vatLines());
        EXPECT_DOUBLE_EQ(other.deductibleInputTax(), 19.00) << c.name;
        c.change(other);
        EXPECT_EQ(other.deductibleInputTax(), 0) << c.name;
        // The lines themselves stay as they are.
        EXPECT_DOUBLE_EQ(other.linesInputTax(), 19.00) << c.name;
    }
}

// Each line keeps its entered side and loses its VAT: gross 119 becomes net 119, and net 100 with
// a typed 8.00 becomes gross 100. The typed mark goes as well, because the rate has changed.
TEST_F(FormLines, ZeroingKeepsTheEnteredSideAndSkipsZeroLines)
{
    ExpenseVATLineInput byGross = lineAt(0.19);
    byGross.setGross(119);
    ExpenseVATLineInput byNet = lineAt(0.07);
    byNet.setNet(100);
    byNet.setVAT(8);
    const ExpenseVATLineInput exempt = lineAt(0.0);
    form.setVatLines({ byGross, byNet, exempt });
    form.zeroLineRates();
    const QList<ExpenseVATLineInput> lines = form.vatLines();
    EXPECT_DOUBLE_EQ(lines.at(0).net, 119.00);
    EXPECT_EQ(lines.at(0).vat, 0);
    EXPECT_DOUBLE_EQ(lines.at(1).gross, 100.00);
    EXPECT_FALSE(lines.at(1).vatOverridden);
    // Compared as a whole, so a line already at rate 0 must come through with its ID and its
    // untouched state intact.
    EXPECT_EQ(lines.at(2), exempt);
    EXPECT_EQ(lines.at(0).id, byGross.id);
}

// ---- Agreement with Python's decimal arithmetic ------------------------------------------------------

// The split of a gross and the VAT of a net, each input rounded to cents first, computed with
// Decimal and ROUND_HALF_UP (ties away from zero); one output line of four cent counts per input.
const char* decimalScript = R"PY(
import sys
from decimal import Decimal, ROUND_HALF_UP
C = Decimal("0.01")
def cents(d): return int((d * 100).to_integral_value())
for row in sys.stdin:
    amount, rate = row.split()
    a = Decimal(amount).quantize(C, rounding=ROUND_HALF_UP)
    r = Decimal(rate)
    net = (a / (1 + r)).quantize(C, rounding=ROUND_HALF_UP)
    vat = (a - net).quantize(C, rounding=ROUND_HALF_UP)
    nvat = (r * a).quantize(C, rounding=ROUND_HALF_UP)
    ngross = (a + nvat).quantize(C, rounding=ROUND_HALF_UP)
    print(cents(net), cents(vat), cents(nvat), cents(ngross))
)PY";

TEST(ExpenseVATLineInput, RandomAmountsAgreeWithPythonDecimal)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // A missing interpreter fails the test instead of skipping it, so the comparison cannot drop
    // out unnoticed.
    ASSERT_FALSE(python.isEmpty()) << "python3 is needed for the comparison";
    const QStringList rates { QStringLiteral("0.19"), QStringLiteral("0.07"), QStringLiteral("0.055"),
        QStringLiteral("0.078"), QStringLiteral("0.2"), QStringLiteral("0.081"), QStringLiteral("0") };
    // The fixed seed repeats the same amounts on every run with the same standard library, so a
    // mismatch can be reproduced.
    std::mt19937_64 random(20240607);
    // Thousandths of a unit, so amounts run from -100,000.000 to 100,000.000.
    std::uniform_int_distribution<qint64> mills(-100'000'000, 100'000'000);
    QStringList inputs;
    QList<QPair<double, double>> values;
    // The first 20 amounts are 0.005, 0.015 and so on up to 0.195, each exactly half a cent, where
    // binary and decimal rounding are most likely to part. Random amounts would hit such ties only
    // now and then.
    for (int i = 0; i < 5000; ++i) {
        // Three decimals, so that the rounding of the typed amount itself is compared as well.
        const qint64 m = i < 20 ? (i * 10 + 5) : mills(random);
        const QString amount = QString::number(double(m) / 1000, 'f', 3);
        const QString rate = rates.at(i % rates.size());
        inputs.append(amount + QLatin1Char(' ') + rate);
        // Parsed from the very text that Python receives, so both sides start from the same
        // decimal number and differ only in their arithmetic.
        values.append({ amount.toDouble(), rate.toDouble() });
    }
    QProcess process;
    process.start(python, { QStringLiteral("-c"), QString::fromUtf8(decimalScript) });
    ASSERT_TRUE(process.waitForStarted());
    process.write((inputs.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // The script reads until its input ends; without closing the channel it would wait for more
    // rows and the call below would run into its 60 seconds.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList rows
        = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Fatal, because the loop uses the row number as an index into values and inputs.
    ASSERT_EQ(rows.size(), values.size());
    int mismatches = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList expected = rows.at(i).split(QLatin1Char(' '));
        ExpenseVATLineInput byGross = lineAt(values.at(i).second);
        byGross.setGross(values.at(i).first);
        ExpenseVATLineInput byNet = lineAt(values.at(i).second);
        byNet.setNet(values.at(i).first);
        // The order must match the script's print: net and VAT of the gross, then VAT and gross of
        // the net. The first input, 0.005 at 0.19, is rounded to 0.01 and gives 1 0 0 1. Whole
        // cents make the comparison exact, with no tolerance for doubles.
        const QList<qint64> actual { Money::wholeCents(byGross.net), Money::wholeCents(byGross.vat),
            Money::wholeCents(byNet.vat), Money::wholeCents(byNet.gross) };
        for (int k = 0; k < 4; ++k) {
            if (actual.at(k) != expected.at(k).toLongLong()) {
                ++mismatches;
                // Not fatal, so one run lists every differing column together with its input.
                ADD_FAILURE() << inputs.at(i).toStdString() << " column " << k << ": " << actual.at(k) << " vs "
                              << expected.at(k).toStdString();
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
