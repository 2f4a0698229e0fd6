// The engine against the example invoices of EN 16931: invoices are built from each file's lines,
// rates, allowances and charges, and the engine's totals must be the ones the file states.
#include "AmountsTestSupport.h"
#include "En16931Example.h"

#include "einvoice/amounts/EInvoiceAmounts.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Feeds the lines, allowances and charges of each example invoice to the engine and compares the
// totals it computes with the ones the file states. For each parameter the reader yields the
// stated figures, build() turns them into engine lines and one document discount, and
// EInvoiceAmounts::compute() works out the amounts. Charges enter as extra lines, so build() also
// hands back their sum, which the comparisons of line total and allowances take out again. Amounts
// are compared in cents, so that floating-point noise does not count. A separate test checks the
// reader against literal figures.
struct ReferenceCase
{
    const char* file;
    // Some example files state line totals that their quantities and prices do not give (a
    // quantity of 2 at 800.00 totalling 800.00, a returned line with a positive quantity); their
    // lines enter with the stated total as a single unit.
    bool linesAsStated;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReferenceCase. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const ReferenceCase& c, std::ostream* os)
{
    *os << c.file;
}

// The system has no charges: a charge that no allowance of its category offsets is entered as a
// position of that category, as a user enters freight. An allowance left over is the document
// discount, which the engine spreads over the categories in proportion to their nets.
struct BuiltInvoice
{
    QList<AmountLine> lines;
    double documentDiscount = 0;
    // Sum of the charges entered as lines. The files count them in BT-108 and not in BT-106, so
    // the test subtracts this sum before comparing.
    double chargePositions = 0;
};

// Uses EXPECT throughout, because ASSERT returns without a value and does not compile in a
// function that returns one. After a failed check the conversion therefore goes on.
BuiltInvoice build(const En16931Example& example, bool linesAsStated)
{
    BuiltInvoice built;
    QMap<QString, int> categories;
    for (const En16931Example::Line& line : example.lines) {
        // Allowances and charges of a line are netted into one discount: 100 of each gives 0.
        const double lineDiscount = line.allowances - line.charges;
        EXPECT_GE(lineDiscount, 0) << "a line charge above its allowances cannot be entered";
        EXPECT_TRUE(line.categoryCode == QLatin1String("S") || line.categoryCode == QLatin1String("Z")
            || line.categoryCode == QLatin1String("E"));
        // The quantity 1 and price 0 are placeholders that the branches below overwrite. The rate
        // is a fraction, so 12 percent becomes 0.12.
        AmountLine amountLine
            = line.categoryCode == QLatin1String("E") ? exemptLine(1, 0) : standardLine({ 1, 0, line.percent / 100 });
        if (linesAsStated) {
            amountLine.quantity = 1;
            // The discount is set on the line below as well, so it is added here first: a stated
            // net of 90 with an allowance of 10 enters as a price of 100.
            amountLine.unitPrice = line.statedNet + lineDiscount;
        } else {
            amountLine.quantity = line.quantity;
            // The net price applies to the base quantity: 50.00 per 10 units is 5.00 per unit.
            amountLine.unitPrice = line.netPrice / line.baseQuantity;
        }
        amountLine.discountValue = lineDiscount;
        built.lines.append(amountLine);
        categories[line.categoryCode + QString::number(line.percent)] += 1;
    }

    QMap<QString, double> remaining;
    QMap<QString, En16931Example::AllowanceCharge> first;
    for (const En16931Example::AllowanceCharge& entry : example.documentAllowancesCharges) {
        const QString key = entry.categoryCode + QString::number(entry.percent);
        // Allowances count up and charges down, per category and rate. An allowance of 100 and a
        // charge of 150 under "S25" leave -50, which becomes a position of 50.
        remaining[key] += entry.isCharge ? -entry.amount : entry.amount;
        // insert() replaces an earlier entry of the same key. Only category and percent are read
        // from it later, and the key is made of these.
        first.insert(key, entry);
    }
    for (auto it = remaining.cbegin(); it != remaining.cend(); ++it) {
        // Compared in cents, so that a tiny remainder of the double arithmetic does not become a
        // position or a discount.
        if (cents(it.value()) == 0)
            continue;
        if (it.value() < 0) {
            const En16931Example::AllowanceCharge& charge = first[it.key()];
            built.lines.append(charge.categoryCode == QLatin1String("E")
                    ? exemptLine(1, -it.value())
                    : standardLine({ 1, -it.value(), charge.percent / 100 }));
            built.chargePositions += -it.value();
        } else {
            // The engine spreads the discount over all categories: 100 off "S25" would also lower
            // "S12" if the invoice had lines of both.
            EXPECT_EQ(categories.size(), 1) << "a per-category allowance needs a single category";
            built.documentDiscount += it.value();
        }
    }
    return built;
}

class En16931Examples : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P(En16931Examples, EngineTotalsEqualTheStatedTotals)
{
    const ReferenceCase& c = GetParam();
    QString error;
    const std::optional<En16931Example> example = En16931Example::read(QString::fromLatin1(c.file), &error);
    ASSERT_TRUE(example) << qPrintable(error);
    ASSERT_FALSE(example->lines.isEmpty());
    // Tests that the figures are present, not that they differ from zero, since they are
    // dereferenced below. The other totals may be absent and then count as 0.
    ASSERT_TRUE(example->taxBasisTotal && example->taxTotal && example->grandTotal && example->amountDue);

    const BuiltInvoice built = build(*example, c.linesAsStated);
    const EInvoiceAmounts amounts = EInvoiceAmounts::compute(built.lines, false, std::nullopt, true, false,
        built.documentDiscount, 0, example->prepaidAmount.value_or(0), false);

    if (!c.linesAsStated) {
        // build() appends charge positions after the file's own lines, so index i means the same
        // line on both sides. Lines entered as stated are left out, as their net was the input.
        for (qsizetype i = 0; i < example->lines.size(); ++i)
            EXPECT_EQ(cents(amounts.lines[i].net), cents(example->lines[i].statedNet)) << "BT-131 of line " << i + 1;
    }
    double lineNets = 0;
    double allowances = 0;
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        lineNets += category.lineNet;
        allowances += category.allowance;
    }
    EXPECT_EQ(cents(lineNets - built.chargePositions), cents(example->lineTotal.value_or(0))) << "BT-106";
    // With an allowance of 100 and a charge of 150 in one category the engine sees no allowance
    // and a position of 50: 0 - 50 equals 100 - 150.
    EXPECT_EQ(cents(allowances - built.chargePositions),
        cents(example->allowanceTotal.value_or(0) - example->chargeTotal.value_or(0)))
        << "BT-107 − BT-108";
    EXPECT_EQ(cents(amounts.taxBasisTotal()), cents(*example->taxBasisTotal)) << "BT-109";
    EXPECT_EQ(cents(amounts.taxTotal()), cents(*example->taxTotal)) << "BT-110";
    EXPECT_EQ(cents(amounts.grandTotal()), cents(*example->grandTotal)) << "BT-112";
    EXPECT_EQ(cents(amounts.prepaidAmount()), cents(example->prepaidAmount.value_or(0))) << "BT-113";
    // The rounding amount is not passed to compute(), so it is added here: 100.49 with a rounding
    // of -0.49 leaves 100.00 due.
    EXPECT_EQ(cents(amounts.grandTotal()) - cents(amounts.prepaidAmount()) + cents(example->roundingAmount.value_or(0)),
        cents(*example->amountDue))
        << "BT-115";

    // BG-23: one row per category with the same basis and tax.
    ASSERT_EQ(amounts.categories.size(), example->vatBreakdown.size());
    for (const En16931Example::VatRow& row : example->vatBreakdown) {
        // The same division as in build(), so that the rates can be compared exactly as doubles.
        // Categories other than S are looked up with rate 0.
        const double rate = row.categoryCode == QLatin1String("S") ? row.percent / 100 : 0;
        const auto match = std::find_if(
            amounts.categories.cbegin(), amounts.categories.cend(), [&](const EInvoiceAmounts::Category& category) {
                return category.categoryCode == row.categoryCode && category.rate == rate;
            });
        ASSERT_NE(match, amounts.categories.cend()) << qPrintable(row.categoryCode) << " " << row.percent;
        EXPECT_EQ(cents(match->basis()), cents(row.basis)) << "BT-116 " << qPrintable(row.categoryCode) << row.percent;
        EXPECT_EQ(cents(match->tax), cents(row.tax)) << "BT-117 " << qPrintable(row.categoryCode) << row.percent;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, En16931Examples,
    ::testing::Values(ReferenceCase { "cii/CII_example1.xml", true }, ReferenceCase { "cii/CII_example2.xml", true },
        ReferenceCase { "cii/CII_example3.xml", false }, ReferenceCase { "cii/CII_example4.xml", false },
        ReferenceCase { "cii/CII_example5.xml", false }, ReferenceCase { "cii/CII_business_example_01.xml", true },
        ReferenceCase { "ubl/ubl-tc434-example1.xml", true }, ReferenceCase { "ubl/ubl-tc434-example2.xml", true },
        ReferenceCase { "ubl/ubl-tc434-example3.xml", true }, ReferenceCase { "ubl/ubl-tc434-example4.xml", false },
        ReferenceCase { "ubl/ubl-tc434-example5.xml", false },
        ReferenceCase { "ubl/ubl-tc434-creditnote1.xml", false }),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) {
        // Test names may hold only letters, digits and underscores: "cii/CII_example1.xml" becomes
        // "cii_CII_example1_xml".
        std::string name = info.param.file;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

// The reader itself: a file's figures arrive as stated, so the comparisons above mean something.
TEST(En16931ExampleReader, ReadsLinesAllowancesAndTotals)
{
    QString error;
    for (const char* file : { "ubl/ubl-tc434-example5.xml", "cii/CII_example5.xml" }) {
        const std::optional<En16931Example> example = En16931Example::read(QString::fromLatin1(file), &error);
        ASSERT_TRUE(example) << qPrintable(error);
        ASSERT_EQ(example->lines.size(), 3) << file;
        EXPECT_EQ(example->lines[0].allowances, 100) << file;
        EXPECT_EQ(example->lines[0].charges, 100) << file;
        EXPECT_EQ(example->lines[2].percent, 12) << file;
        ASSERT_EQ(example->documentAllowancesCharges.size(), 2) << file;
        EXPECT_EQ(example->documentAllowancesCharges[1].isCharge, true) << file;
        EXPECT_EQ(example->documentAllowancesCharges[1].amount, 150) << file;
        // The optional is compared directly with the number, so an absent total fails here too.
        EXPECT_EQ(example->taxTotal, 675.0) << file << ": the tax total in the accounting currency is not BT-110";
        EXPECT_EQ(example->prepaidAmount, 2337.5) << file;
        EXPECT_EQ(example->vatBreakdown.size(), 2) << file;
    }

    const std::optional<En16931Example> creditNote
        = En16931Example::read(QStringLiteral("ubl/ubl-tc434-creditnote1.xml"), &error);
    ASSERT_TRUE(creditNote) << qPrintable(error);
    EXPECT_TRUE(creditNote->isCreditNote);
    // value(0) gives a default line when the list is empty, so the check fails instead of reading
    // out of range.
    EXPECT_EQ(creditNote->lines.value(0).categoryCode, QStringLiteral("E"));
}

} // namespace
