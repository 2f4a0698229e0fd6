// Tests of the VAT lines of expenses: totals to the cent, the stored JSON form read back byte for byte,
// the deductible input tax and the amounts in the company's own currency.
#include "PartnersTestSupport.h"

#include <cmath>

namespace {

// Tells -0.0 from 0.0, which == and the gtest comparisons treat as equal. A value other than zero
// passes at once; for a zero the sign bit decides, so 0.0 gives true and -0.0 gives false. NaN
// passes too, because NaN != 0 is true, so this does not test for finite values.
bool isPositiveZeroOrNonZero(double value)
{
    return value != 0 || !std::signbit(value);
}

} // namespace

class ExpenseVATLinesTest : public PartnersTest
{
protected:
    // Inserts another expense at each call, so a test has to keep the returned pointer to go on
    // working with the same one.
    Expense* expense() { return view().insert<Expense>(); }
};

// ---- Lines and totals ---------------------------------------------------------------------------------

struct GrossCase
{
    double gross;
    // A fraction, not a percentage: 0.19 means 19 %.
    double rate;
    double net;
    double vat;
    // The gross rounded by the cent rule: 1.005 is 1.01 after the six-decimal pre-rounding.
    double roundedGross;
};

class GrossLineTest : public ::testing::TestWithParam<GrossCase>
{
};

// The net has to come from the rounded gross. For 1.005 at 0.19 the gross becomes 1.01, 1.01 /
// 1.19 = 0.8487 gives a net of 0.85, and 0.16 remains as VAT. Dividing 1.005 itself would give
// 0.8445 and so a net of 0.84.
TEST_P(GrossLineTest, LineFromGross)
{
    const GrossCase& c = GetParam();
    const ExpenseVATLine line = ExpenseVATLine::fromGross(c.gross, c.rate);
    EXPECT_DOUBLE_EQ(line.net, c.net);
    EXPECT_DOUBLE_EQ(line.vat, c.vat);
    EXPECT_DOUBLE_EQ(line.rate, c.rate);
    // A line split from a gross carries the derived flag and has neither category nor tax type.
    // The totals still count such a line as value added tax, as the test with mixed rates shows.
    EXPECT_TRUE(line.isDerivedFromGross);
    EXPECT_FALSE(line.category.has_value());
    EXPECT_FALSE(line.taxType.has_value());
    // Net and VAT must add up to the rounded gross, so splitting it may neither lose nor gain a
    // cent.
    EXPECT_DOUBLE_EQ(line.net + line.vat, c.roundedGross);
}

// The smallest gross goes wholly to the net: 0.01 / 1.19 = 0.0084 rounds to 0.01 and leaves no
// VAT. A negative gross mirrors the positive one, and a rate of 0 leaves the net equal to the
// gross.
INSTANTIATE_TEST_SUITE_P(Cases, GrossLineTest,
    ::testing::Values(GrossCase { 119.00, 0.19, 100.00, 19.00, 119.00 }, GrossCase { 10.00, 0.07, 9.35, 0.65, 10.00 },
        GrossCase { 0.01, 0.19, 0.01, 0.00, 0.01 }, GrossCase { 100.004, 0.19, 84.03, 15.97, 100.00 },
        GrossCase { 1.005, 0.19, 0.85, 0.16, 1.01 }, GrossCase { 50.00, 0.0, 50.00, 0.00, 50.00 },
        GrossCase { -119.00, 0.19, -100.00, -19.00, -119.00 }, GrossCase { 108.10, 0.081, 100.00, 8.10, 108.10 }));

TEST_F(ExpenseVATLinesTest, NetEntryIsRoundedLineByLineBeforeTheTotals)
{
    Expense* e = expense();
    // Net and VAT are entered directly here, each with a fraction of a cent: 100.004 goes down to
    // 100.00 and 19.005 goes up to 19.01. The rounded values are what is stored, so the lines read
    // back agree with the totals.
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(0.19, 100.004, 19.005) }).ok());
    const QList<ExpenseVATLine> stored = e->vatLines();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_DOUBLE_EQ(stored.first().net, 100.00);
    EXPECT_DOUBLE_EQ(stored.first().vat, 19.01);
    EXPECT_DOUBLE_EQ(e->netTotal(), 100.00);
    EXPECT_DOUBLE_EQ(e->vatTotal(), 19.01);
    EXPECT_DOUBLE_EQ(e->grossTotal(), 119.01);
}

TEST_F(ExpenseVATLinesTest, MixedRatesAndOtherTaxTypes)
{
    Expense* e = expense();
    // Kept for the comparison at the end: applying lines does not touch updatedAt, so a caller
    // that wants a new time stamp has to set it.
    const Date updated = e->updatedAt();
    // The net is 100.00 + 10.10 + 0 = 110.10 and the VAT 19.00 + 0.71 = 19.71. The first line has
    // no tax type and counts as value added tax all the same.
    ASSERT_TRUE(e->applyVATLines({
                                     ExpenseVATLine::fromGross(119.00, 0.19),
                                     ExpenseVATLine(0.07, 10.10, 0.71, QStringLiteral("S"), QStringLiteral("vat")),
                                     ExpenseVATLine(0.0, 0.0, 2.50, std::nullopt, QStringLiteral("ENERGY")),
                                 })
                    .ok());
    EXPECT_DOUBLE_EQ(e->netTotal(), 110.10);
    // The lower-case tax type counts as value added tax, the energy tax does not.
    EXPECT_DOUBLE_EQ(e->vatTotal(), 19.71);
    // The gross includes the other taxes: 110.10 + 19.71 + 2.50 = 132.31. Net plus VAT alone would
    // be 129.81.
    EXPECT_DOUBLE_EQ(e->grossTotal(), 132.31);
    EXPECT_DOUBLE_EQ(e->otherTaxTotal(), 2.50);
    EXPECT_EQ(e->updatedAt(), updated);
}

TEST_F(ExpenseVATLinesTest, SumsOfManyCentsStayExact)
{
    Expense* e = expense();
    QList<ExpenseVATLine> lines;
    for (int i = 0; i < 10; ++i)
        lines.append(ExpenseVATLine(0.19, 0.10, 0.02));
    ASSERT_TRUE(e->applyVATLines(lines).ok());
    // EXPECT_EQ is deliberate in these three checks. Adding 0.10 ten times as doubles gives
    // 0.9999999999999999, which EXPECT_DOUBLE_EQ would accept as 1.00 because it allows a
    // difference of four units in the last place.
    EXPECT_EQ(e->netTotal(), 1.00);
    EXPECT_EQ(e->vatTotal(), 0.20);
    EXPECT_EQ(e->grossTotal(), 1.20);
}

TEST_F(ExpenseVATLinesTest, EmptyListRemovesTheDataAndZeroesTheTotals)
{
    Expense* e = expense();
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine::fromGross(119.00, 0.19) }).ok());
    // Makes sure there is something to remove; without it the check after the second call could
    // pass on an expense that never had any data.
    ASSERT_TRUE(e->vatLinesData().has_value());
    ASSERT_TRUE(e->applyVATLines({}).ok());
    // An empty list leaves no value at all rather than the text "[]", and the totals of the
    // earlier line must not stay behind.
    EXPECT_FALSE(e->vatLinesData().has_value());
    EXPECT_EQ(e->netTotal(), 0);
    EXPECT_EQ(e->vatTotal(), 0);
    EXPECT_EQ(e->grossTotal(), 0);
    EXPECT_TRUE(e->vatLines().isEmpty());
}

TEST_F(ExpenseVATLinesTest, NegativeLinesGiveNoNegativeZero)
{
    Expense* e = expense();
    // Both amounts are less than half a cent below zero. Plain rounding turns them into -0.0,
    // which equals 0 in a comparison but keeps its sign, so the sign is tested on the totals and
    // on the stored net.
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(0.19, -0.001, -0.004) }).ok());
    EXPECT_TRUE(isPositiveZeroOrNonZero(e->netTotal()));
    EXPECT_TRUE(isPositiveZeroOrNonZero(e->vatTotal()));
    EXPECT_TRUE(isPositiveZeroOrNonZero(e->grossTotal()));
    EXPECT_TRUE(isPositiveZeroOrNonZero(e->vatLines().first().net));
}

TEST_F(ExpenseVATLinesTest, LinesThatAreNotFiniteAreRefusedAndNothingChanges)
{
    Expense* e = expense();
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine::fromGross(119.00, 0.19) }).ok());
    const std::optional<QByteArray> before = e->vatLinesData();
    // The lines have to be checked before anything is written. A refused call leaves the earlier
    // data and the totals of 119.00 in place, so the caller can go on with the expense after the
    // error.
    const Status refused = e->applyVATLines({ ExpenseVATLine(0.19, std::nan(""), 1.0) });
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(e->vatLinesData(), before);
    EXPECT_DOUBLE_EQ(e->grossTotal(), 119.00);
    // The encoder refuses by itself as well, here because of the rate rather than the net. JSON
    // has no number for infinity or NaN, so there is no text it could return.
    EXPECT_FALSE(Expense::encodeVATLines({ ExpenseVATLine(INFINITY, 1.0, 1.0) }).has_value());
}

// ---- Stored form --------------------------------------------------------------------------------------

TEST_F(ExpenseVATLinesTest, StoredFormHasSortedKeysAndOnlyThePresentOnes)
{
    const std::optional<QByteArray> derived = Expense::encodeVATLines({ ExpenseVATLine::fromGross(119.00, 0.19) });
    ASSERT_TRUE(derived.has_value());
    // The comparison covers the whole text, so key order, spacing and number format are all fixed:
    // 100 is written without decimals.
    EXPECT_EQ(*derived, QByteArray(R"([{"derived":true,"net":100,"rate":0.19,"vat":19}])"));

    // The second line shows what is left out and what is not: category, tax type and a false
    // derived flag have no key, while a rate or VAT of 0 is still written.
    const std::optional<QByteArray> full = Expense::encodeVATLines(
        { ExpenseVATLine(0.07, 9.35, 0.65, QStringLiteral("S"), QStringLiteral("VAT")), ExpenseVATLine(0, 12.5, 0) });
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(*full,
        QByteArray(R"([{"category":"S","net":9.35,"rate":0.07,"taxType":"VAT","vat":0.65},)"
                   R"({"net":12.5,"rate":0,"vat":0}])"));
}

TEST_F(ExpenseVATLinesTest, StoredLinesReadBackByteStableThroughTheStore)
{
    // Values such as 0.1 and 0.081 have no exact binary form, so they show whether writing and
    // reading change a digit. The lines also mix present and missing texts, a derived line and a
    // tax that is not VAT.
    const QList<ExpenseVATLine> lines = {
        ExpenseVATLine::fromGross(10.00, 0.07),
        ExpenseVATLine(0.19, 1234.56, 234.57, QStringLiteral("S"), std::nullopt),
        ExpenseVATLine(0.081, 0.1, 0.01, QStringLiteral("S"), QStringLiteral("VAT")),
        ExpenseVATLine(0, 3.3, 0.7, QStringLiteral("O"), QStringLiteral("CO2")),
    };
    Expense* e = expense();
    ASSERT_TRUE(e->applyVATLines(lines).ok());
    // The bytes and the id are copied before the controller is closed; afterwards the expense is
    // fetched anew by its id and the old pointer is not used again.
    const QByteArray written = *e->vatLinesData();
    const QUuid id = e->id();
    ASSERT_SAVED(view());

    closeController();
    openController();
    Expense* read = Expense::fetch(id, view());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->vatLinesData(), written);
    const QList<ExpenseVATLine> readLines = read->vatLines();
    EXPECT_EQ(readLines, lines);
    EXPECT_EQ(Expense::encodeVATLines(readLines), written);
    // The nets add up to 1247.31; with 235.23 VAT and 0.70 other tax this makes 1483.24.
    EXPECT_DOUBLE_EQ(read->grossTotal(), 1483.24);
    EXPECT_DOUBLE_EQ(read->vatTotal(), 235.23);
    EXPECT_DOUBLE_EQ(read->otherTaxTotal(), 0.70);

    // Applying the read lines again changes neither the data nor the totals.
    ASSERT_TRUE(read->applyVATLines(readLines).ok());
    EXPECT_EQ(read->vatLinesData(), written);
    // Writing equal values must not mark the expense as changed, or merely opening and confirming
    // it would cause a save.
    EXPECT_FALSE(read->hasChanges());
}

struct StoredReadCase
{
    const char* name;
    const char* json;
    // -1: the list is unreadable (empty); otherwise the number of lines.
    int lines;
    // Compared only when at least one line is expected; the rows without lines hold a 0 that is
    // not looked at.
    double firstRate;
};

class StoredReadTest : public PartnersTest, public ::testing::WithParamInterface<StoredReadCase>
{
};

TEST_P(StoredReadTest, Reading)
{
    const StoredReadCase& c = GetParam();
    auto* e = view().insert<Expense>();
    // The text is set directly, past applyVATLines() and the encoder, which would not produce most
    // of these forms.
    e->setVatLinesData(QByteArray(c.json));
    const QList<ExpenseVATLine> lines = e->vatLines();
    // vatLines() gives an empty list both for unreadable data and for "[]". Only decodeVATLines()
    // tells them apart, by returning no value for unreadable data, so it is asked here as well.
    if (c.lines < 0) {
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_FALSE(Expense::decodeVATLines(QByteArray(c.json)).has_value());
        return;
    }
    ASSERT_EQ(lines.size(), c.lines);
    if (c.lines > 0) {
        EXPECT_DOUBLE_EQ(lines.first().rate, c.firstRate);
    }
}

// A missing key reads as zero and an unknown one is skipped, but a known key with the wrong type
// spoils the whole list. In the row with the rate as text, the second entry with 0.07 is readable
// and is still not returned.
const StoredReadCase storedReadCases[] = {
    { "MissingRateReadsAsZero", R"([{"net":10,"vat":1.9}])", 1, 0 },
    { "MissingEverythingReadsAsZeros", R"([{}])", 1, 0 },
    { "UnknownKeysAreIgnored", R"([{"rate":0.19,"net":1,"vat":0.19,"note":"x"}])", 1, 0.19 },
    { "RateAsTextMakesTheListUnreadable", R"([{"rate":"0.19","net":10,"vat":1.9},{"rate":0.07}])", -1, 0 },
    { "DerivedAsNumberIsUnreadable", R"([{"rate":0.19,"derived":1}])", -1, 0 },
    { "CategoryAsNumberIsUnreadable", R"([{"rate":0.19,"category":7}])", -1, 0 },
    { "NotJSON", "rate=0.19", -1, 0 },
    { "NotAnArray", R"({"rate":0.19})", -1, 0 },
    { "ArrayOfNumbers", "[1,2]", -1, 0 },
    { "EmptyArray", "[]", 0, 0 },
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoredReadTest, ::testing::ValuesIn(storedReadCases),
    [](const ::testing::TestParamInfo<StoredReadCase>& info) { return std::string(info.param.name); });

TEST_F(ExpenseVATLinesTest, ReadLinesKeepTheirFlagsAndTexts)
{
    auto* e = expense();
    e->setVatLinesData(
        QByteArray(R"([{"category":"AE","derived":true,"net":100,"rate":0.19,"taxType":"vat","vat":0}])"));
    const QList<ExpenseVATLine> lines = e->vatLines();
    ASSERT_EQ(lines.size(), 1);
    // The values come back as stored, not recomputed or normalised: the VAT stays 0 although the
    // rate is 0.19, and "vat" stays in small letters although it counts as value added tax.
    EXPECT_EQ(lines.first(), ExpenseVATLine(0.19, 100, 0, QStringLiteral("AE"), QStringLiteral("vat"), true));
    EXPECT_TRUE(lines.first().isValueAddedTax());
}

TEST(ExpenseVATLineValueTest, EqualityAndHashUseAllSixFields)
{
    const ExpenseVATLine a(0.19, 100, 19, QStringLiteral("S"), std::nullopt, false);
    ExpenseVATLine b = a;
    EXPECT_EQ(a, b);
    // QSet relies on equal lines having equal hashes; otherwise the duplicate below could be kept
    // twice.
    EXPECT_EQ(qHash(a), qHash(b));
    b.isDerivedFromGross = true;
    EXPECT_NE(a, b);
    // Resetting the copy before each change makes every inequality depend on a single field.
    b = a;
    b.taxType = QStringLiteral("VAT");
    EXPECT_NE(a, b);
    b = a;
    b.category = std::nullopt;
    EXPECT_NE(a, b);
    // At this point b differs from a only in its missing category, so the second a is dropped and
    // two lines remain.
    const QSet<ExpenseVATLine> set = { a, a, b };
    EXPECT_EQ(set.size(), 2);
}

// ---- Deductible input tax -------------------------------------------------------------------------------

struct DeductibleCase
{
    const char* name;
    // Kind and treatment are raw texts, so a row can also hold a value the model does not know.
    const char* kind;
    const char* treatment;
    bool smallBusiness;
    bool flatRate;
    double expected;
};

class DeductibleTest : public PartnersTest, public ::testing::WithParamInterface<DeductibleCase>
{
};

TEST_P(DeductibleTest, InputTax)
{
    const DeductibleCase& c = GetParam();
    auto* e = view().insert<Expense>();
    // The same line with 19.00 VAT is used for every row, so the result is either the full 19.00
    // or 0, depending on the settings that follow.
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine::fromGross(119.00, 0.19) }).ok());
    e->setDocumentKindRaw(QString::fromUtf8(c.kind));
    e->setTaxTreatmentRaw(QString::fromUtf8(c.treatment));
    e->setOwnSmallBusiness(c.smallBusiness);
    e->setInputTaxFlatRate(c.flatRate);
    EXPECT_DOUBLE_EQ(e->deductibleInputTax(), c.expected);
}

// Each row expecting 0 differs from StandardInvoice in a single setting, which alone must rule out
// the deduction. The credit note stays at plus 19.00 here; its sign is applied only by amounts().
const DeductibleCase deductibleCases[] = {
    { "StandardInvoice", "invoice", "standard", false, false, 19.00 },
    { "CreditNote", "creditNote", "standard", false, false, 19.00 },
    { "UnknownTreatmentCountsAsStandard", "receipt", "whatever", false, false, 19.00 },
    { "OwnReceipt", "ownReceipt", "standard", false, false, 0 },
    { "ReverseCharge", "invoice", "reverseCharge", false, false, 0 },
    { "IntraCommunity", "invoice", "intraCommunity", false, false, 0 },
    { "ForeignVAT", "invoice", "foreignVAT", false, false, 0 },
    { "SmallBusiness", "invoice", "standard", true, false, 0 },
    { "FlatRateScheme", "invoice", "standard", false, true, 0 },
};

INSTANTIATE_TEST_SUITE_P(Cases, DeductibleTest, ::testing::ValuesIn(deductibleCases),
    [](const ::testing::TestParamInfo<DeductibleCase>& info) { return std::string(info.param.name); });

// ---- Amounts in the base currency -----------------------------------------------------------------------

struct AmountsCase
{
    const char* name;
    const char* kind;
    const char* currency;
    double gross;
    double vat;
    bool reviewed;
    // The gross in the base currency. No value and 0.0 are different cases: a foreign draft
    // without amounts has a result only with the latter.
    std::optional<double> converted;
    const char* base;
    // No value means that the expense cannot be stated in the base currency.
    std::optional<ExpenseAmounts> expected;
};

class AmountsTest : public PartnersTest, public ::testing::WithParamInterface<AmountsCase>
{
};

TEST_P(AmountsTest, Amounts)
{
    const AmountsCase& c = GetParam();
    auto* e = view().insert<Expense>();
    e->setDocumentKindRaw(QString::fromUtf8(c.kind));
    e->setCurrencyCode(QString::fromUtf8(c.currency));
    // A gross of 0 applies no lines at all, so these rows test an expense whose VAT data was never
    // set.
    if (c.gross != 0) {
        // The rate need not fit the amounts. With a gross of 100.00 and 19.00 VAT the net is
        // 81.00, for which 19 % would be 15.39; the results follow the given amounts, not the
        // rate.
        ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(0.19, c.gross - c.vat, c.vat) }).ok());
    }
    if (c.reviewed)
        e->setReviewedAt(Date::now());
    e->setGrossInBaseCurrencyValue(c.converted);
    const std::optional<ExpenseAmounts> amounts = e->amounts(QString::fromUtf8(c.base));
    ASSERT_EQ(amounts.has_value(), c.expected.has_value());
    if (!amounts)
        return;
    EXPECT_DOUBLE_EQ(amounts->gross, c.expected->gross);
    EXPECT_DOUBLE_EQ(amounts->inputTax, c.expected->inputTax);
    EXPECT_DOUBLE_EQ(amounts->netCost, c.expected->netCost);
    // The comparisons above accept -0.0 for 0, so the sign is checked separately. Negating the
    // zero amounts of a credit note is the case that could produce it.
    EXPECT_TRUE(isPositiveZeroOrNonZero(amounts->gross));
    EXPECT_TRUE(isPositiveZeroOrNonZero(amounts->inputTax));
    EXPECT_TRUE(isPositiveZeroOrNonZero(amounts->netCost));
}

// Converted VAT follows the ratio of the two gross amounts: 19.00 * 95.00 / 100.00 = 18.05,
// leaving a net cost of 76.95. A foreign zero is final once reviewed, even beside a converted
// 12.00, while an unreviewed one gives no result until a conversion is set.
const AmountsCase amountsCases[] = {
    { "SameCurrency", "invoice", "EUR", 119.00, 19.00, true, std::nullopt, "EUR",
        ExpenseAmounts { 119.00, 19.00, 100.00 } },
    { "CurrencyComparedIgnoringCase", "receipt", "eur", 119.00, 19.00, true, std::nullopt, "Eur",
        ExpenseAmounts { 119.00, 19.00, 100.00 } },
    { "CreditNoteIsNegative", "creditNote", "EUR", 119.00, 19.00, true, std::nullopt, "EUR",
        ExpenseAmounts { -119.00, -19.00, -100.00 } },
    { "CreditNoteOfZeroHasNoNegativeZero", "creditNote", "EUR", 0, 0, true, std::nullopt, "EUR",
        ExpenseAmounts { 0, 0, 0 } },
    { "OwnReceiptDeductsNothing", "ownReceipt", "EUR", 50.00, 7.98, true, std::nullopt, "EUR",
        ExpenseAmounts { 50.00, 0, 50.00 } },
    { "ForeignCurrencyConverted", "invoice", "USD", 100.00, 19.00, true, 95.00, "EUR",
        ExpenseAmounts { 95.00, 18.05, 76.95 } },
    { "ForeignCreditNoteConverted", "creditNote", "CHF", 100.00, 19.00, true, 95.00, "EUR",
        ExpenseAmounts { -95.00, -18.05, -76.95 } },
    { "ForeignWithoutConversionIsNotConverted", "invoice", "USD", 100.00, 19.00, true, std::nullopt, "EUR",
        std::nullopt },
    { "ForeignReviewedZeroNeedsNoConversion", "invoice", "USD", 0, 0, true, std::nullopt, "EUR",
        ExpenseAmounts { 0, 0, 0 } },
    { "ForeignReviewedZeroIgnoresAConversion", "invoice", "USD", 0, 0, true, 12.00, "EUR", ExpenseAmounts { 0, 0, 0 } },
    { "ForeignEmptyDraftNeedsConversion", "invoice", "USD", 0, 0, false, std::nullopt, "EUR", std::nullopt },
    { "ForeignEmptyDraftWithConversion", "invoice", "USD", 0, 0, false, 0.0, "EUR", ExpenseAmounts { 0, 0, 0 } },
};

INSTANTIATE_TEST_SUITE_P(Cases, AmountsTest, ::testing::ValuesIn(amountsCases),
    [](const ::testing::TestParamInfo<AmountsCase>& info) { return std::string(info.param.name); });

TEST(ExpenseAmountsValueTest, SumIsRoundedToCentsFieldByField)
{
    const ExpenseAmounts a { 0.1, 0.015, 0.085 };
    const ExpenseAmounts b { 0.2, 0.0, -0.085 };
    const ExpenseAmounts sum = a + b;
    // Compared exactly, since 0.1 + 0.2 is 0.30000000000000004 before rounding. In the same way
    // 0.015 becomes 0.02, and 0.085 - 0.085 must end as a zero without a minus sign.
    EXPECT_EQ(sum.gross, 0.3);
    EXPECT_EQ(sum.inputTax, 0.02);
    EXPECT_EQ(sum.netCost, 0.0);
    EXPECT_FALSE(std::signbit(sum.netCost));
    EXPECT_EQ(sum, (ExpenseAmounts { 0.3, 0.02, 0.0 }));
}
