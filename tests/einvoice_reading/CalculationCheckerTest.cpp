// The EN 16931 sum rules, the VAT basis, line, totals and core-data checks, and their order.
#include "einvoice_reading/CalculationChecker.h"
#include "einvoice_reading/EInvoiceParser.h"

#include "ReadingTestSupport.h"

#include <QDir>
#include <QFile>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Severity = CheckResult::Severity;
// German amount texts put a no-break space between number and sign. An ordinary space here would
// make the detail comparisons fail although the two strings look alike in the output.
const QString euro = QString(QChar(0x00A0)) + u"€"_qs;

// Carries a net amount but no quantity and no price, so documents built from these lines get no
// result from the quantity times price check. Passing nullptr as category leaves the code absent,
// which is a different case from a line with a code: the VAT basis check counts such a line for
// every entry of its rate.
EInvoiceDocument::Line pricedLine(const char* lineTotal, const char* rate = "19", const char* category = "S")
{
    EInvoiceDocument::Line line;
    line.lineTotal = decimalOf(lineTotal);
    line.vat.rate = decimalOf(rate);
    if (category)
        line.vat.categoryCode = QString::fromLatin1(category);
    return line;
}

// Serves document and line level, and charges as well as allowances, since both lists hold the
// same type. The sign is passed through as written; several cases depend on a negative allowance
// reaching the check unchanged. As with the lines, nullptr leaves the category absent.
EInvoiceDocument::AllowanceCharge allowance(const char* amount, const char* rate = "19", const char* category = "S")
{
    EInvoiceDocument::AllowanceCharge entry;
    entry.amount = decimalOf(amount);
    entry.vatRate = decimalOf(rate);
    if (category)
        entry.vatCategory = QString::fromLatin1(category);
    return entry;
}

// The parameters run basis, rate, tax, all as plain strings, so swapped arguments compile without
// complaint. Tax is not derived from the other two: a test states it wrongly on purpose to provoke
// BR-CO-17.
EInvoiceDocument::VATBreakdownEntry vatEntry(
    const char* basis, const char* rate, const char* tax, const char* category = "S")
{
    EInvoiceDocument::VATBreakdownEntry entry;
    entry.basisAmount = decimalOf(basis);
    entry.rate = decimalOf(rate);
    entry.taxAmount = decimalOf(tax);
    if (category)
        entry.categoryCode = QString::fromLatin1(category);
    return entry;
}

// A sound XRechnung: two lines of 100.00 and 50.00 at 19 %, everything stated and agreeing.
EInvoiceDocument soundInvoice()
{
    // The figures hang together: 100.00 + 50.00 = 150.00, 19 % of that is 28.50, and the sum of
    // both is 178.50, which is also due because nothing is prepaid. The seller's VAT ID keeps the
    // tax identifier hint away and the payment terms keep BR-CO-25 away. Tests start from this
    // document and break one thing at a time, so a changed figure here shifts the expected amounts
    // of many cases below.
    EInvoiceDocument document;
    document.profile = EInvoiceProfile::xrechnung(u"3.0"_qs);
    document.customizationID = u"urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0"_qs;
    document.number = u"RE-1"_qs;
    document.issueDate = QDate(2024, 5, 2);
    document.currencyCode = u"EUR"_qs;
    document.seller.name = u"Muster GmbH"_qs;
    document.seller.vatID = u"DE123456789"_qs;
    document.buyer.name = u"Kunde AG"_qs;
    document.paymentTermsText = u"Zahlbar in 30 Tagen."_qs;
    document.lines = { pricedLine("100.00"), pricedLine("50.00") };
    document.totals.lineTotal = decimalOf("150.00");
    document.totals.netTotal = decimalOf("150.00");
    document.totals.vatTotal = decimalOf("28.50");
    document.totals.grossTotal = decimalOf("178.50");
    document.totals.due = decimalOf("178.50");
    document.vatBreakdown = { vatEntry("150.00", "19", "28.50") };
    return document;
}

// The lookup returns a pointer into the list, which would dangle once a temporary list is gone.
// Deleting the overload for temporaries turns findRule(CalculationChecker::check(document), ...)
// into a compile error, so callers have to keep the list in a variable.
const CheckResult* findRule(const QList<CheckResult>&&, const QString&) = delete;
// Yields the first match or nullptr. Where a rule reports several times, as BR-CO-17 does per VAT
// entry, the first is a warning if there is one, because check() returns its results sorted.
// Results without a rule never match, since an empty optional is unequal to any string.
const CheckResult* findRule(const QList<CheckResult>& results, const QString& rule)
{
    for (const CheckResult& result : results) {
        if (result.rule == rule)
            return &result;
    }
    return nullptr;
}

// Needed for checks that carry no rule identifier and can be told apart by their topic alone. The
// pointers refer to elements of the list passed in. With a temporary list they last until the end
// of the full expression, so there only the number of hits may be used, as the seller tax test
// does.
template <typename Topic> QList<const CheckResult*> withTopic(const QList<CheckResult>& results)
{
    QList<const CheckResult*> found;
    for (const CheckResult& result : results) {
        if (std::holds_alternative<Topic>(result.topic))
            found.append(&result);
    }
    return found;
}

// Pins the complete output for a sound document: which checks report, in which order, with which
// title, and that a passed check has no detail. BR-CO-11 and BR-CO-12 are missing from the
// expected text because the invoice has neither allowances nor charges, and there is no line
// amount result because the lines state no quantity or price.
TEST(CalculationCheckerTest, SoundInvoicePassesEverything)
{
    const QList<CheckResult> results = CalculationChecker::check(soundInvoice());
    QStringList titles;
    for (const CheckResult& result : results) {
        EXPECT_EQ(result.severity, Severity::passed)
            << qPrintable(result.title) << ": " << qPrintable(result.detail.value_or(u""_qs));
        EXPECT_FALSE(result.detail.has_value()) << qPrintable(result.title);
        // A dash stands in for the absent rule, so the joined string also proves that the VAT
        // basis and core data checks carry none.
        titles.append(result.rule.value_or(u"-"_qs) + u' ' + result.title);
    }
    // Production order: the sum rules, BR-CO-17, then VAT basis, line amounts and core data.
    EXPECT_EQ(titles.join(u'|'),
        u"BR-CO-10 Positionssummen ergeben die Zwischensumme|BR-CO-13 Nettosumme rechnerisch korrekt|"
        u"BR-CO-14 Umsatzsteuer korrekt summiert|BR-CO-15 Bruttosumme rechnerisch korrekt|"
        u"BR-CO-16 Fälliger Betrag rechnerisch korrekt|BR-CO-17 USt-Betrag passt zum Steuersatz|"
        u"- Steuerbasis stimmig (Normalsatz, 19 %)|- Kernangaben vollständig (Nummer, Datum, Währung, Parteien)"_qs);
}

// One row of the table below: an edit to the sound invoice and the result a single rule must then
// give. Expected and actual are compared as text, so the number of decimals counts: an absent
// total has to show as "0", not "0.00".
struct SumCase
{
    const char* name;
    bool zugferd1;
    // Takes the document by reference and edits it in place. The generic lambdas of the table are
    // instantiated with EInvoiceDocument through this signature.
    std::function<void(EInvoiceDocument&)> change;
    const char* rule;
    // Absent: the rule yields nothing.
    std::optional<Severity> severity;
    // Left at nullptr in the rows whose rule yields nothing; the test returns before it reads
    // them. A row with a severity has to fill both amounts.
    const char* expected = nullptr;
    const char* actual = nullptr;
};

// GoogleTest finds this overload by argument lookup when it prints the parameter. Without it a
// failing case would be shown as a dump of the bytes of the struct instead of its name.
void PrintTo(const SumCase& c, std::ostream* out)
{
    *out << c.name;
}

class SumRuleTest : public testing::TestWithParam<SumCase>
{
};

// Each case runs the complete check and then looks at one rule, so the other results, which an
// edit may well turn into warnings, do not matter here.
TEST_P(SumRuleTest, AgreesWithinTheToleranceOfTheProfile)
{
    const SumCase& c = GetParam();
    EInvoiceDocument document = soundInvoice();
    // The profile is set before the edit, so a row can still replace it; the Factur-X row for
    // BR-CO-11 relies on that.
    if (c.zugferd1)
        document.profile = EInvoiceProfile::zugferd1();
    c.change(document);
    const QList<CheckResult> results = CalculationChecker::check(document);
    const CheckResult* result = findRule(results, QString::fromLatin1(c.rule));
    // Having no result differs from having passed: the rule lacked something it needs or does not
    // apply. The streamed message dereferences the pointer, which works because GoogleTest
    // evaluates it only on failure, and failure here means that the pointer is not null.
    if (!c.severity) {
        EXPECT_EQ(result, nullptr) << c.name << ": " << qPrintable(result->title);
        return;
    }
    // Has to be an ASSERT: the lines after it dereference the result, and an EXPECT would carry on
    // with a null pointer.
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(result->severity, *c.severity) << c.name << ": " << qPrintable(result->title);
    EXPECT_EQ(text(result->expected), QString::fromLatin1(c.expected)) << c.name;
    EXPECT_EQ(text(result->actual), QString::fromLatin1(c.actual)) << c.name;
}

const SumCase sumCases[] = {
    { "BR-CO-10 off by a tenth of a cent", false, [](auto& d) { d.totals.lineTotal = decimalOf("150.001"); },
        "BR-CO-10", Severity::warning, "150.00", "150.001" },
    { "BR-CO-10 ZUGFeRD 1 within a cent", true, [](auto& d) { d.totals.lineTotal = decimalOf("150.01"); }, "BR-CO-10",
        Severity::passed, "150.00", "150.01" },
    { "BR-CO-10 ZUGFeRD 1 beyond a cent", true, [](auto& d) { d.totals.lineTotal = decimalOf("150.011"); }, "BR-CO-10",
        Severity::warning, "150.00", "150.011" },
    { "BR-CO-10 priced line without net amount", false,
        [](auto& d) {
            // A quantity makes this a priced line, but its net amount is missing. The sum of the
            // lines is then unknown, and the rule stays silent instead of reporting a difference.
            EInvoiceDocument::Line line;
            line.quantity = decimalOf("1");
            d.lines.append(line);
        },
        "BR-CO-10", std::nullopt },
    { "BR-CO-10 text line takes part in nothing", false,
        [](auto& d) {
            // Only a note, with no quantity, price or amount. Such a line neither adds to the sum
            // nor blocks the rule, unlike the one in the row above.
            EInvoiceDocument::Line line;
            line.note = u"Überschrift"_qs;
            d.lines.append(line);
        },
        "BR-CO-10", Severity::passed, "150.00", "150.00" },
    { "BR-CO-11 negative allowance in Factur-X", false,
        [](auto& d) {
            // Outside ZUGFeRD 1 the sign counts: the entries sum to -10.00 and the stated total is
            // 10.00, hence a warning. The next row has the same figures and passes, as there 10.00
            // is compared with 10.00 while the reported expected amount keeps its minus.
            d.profile = EInvoiceProfile::facturX(u"EN 16931"_qs);
            d.allowances = { allowance("-10.00") };
            d.totals.allowanceTotal = decimalOf("10.00");
        },
        "BR-CO-11", Severity::warning, "-10.00", "10.00" },
    { "BR-CO-11 negative allowance in ZUGFeRD 1 passes by its magnitude", true,
        [](auto& d) {
            d.allowances = { allowance("-10.00") };
            d.totals.allowanceTotal = decimalOf("10.00");
        },
        "BR-CO-11", Severity::passed, "-10.00", "10.00" },
    { "BR-CO-11 absent total counts as 0", false, [](auto& d) { d.allowances = { allowance("5.00") }; }, "BR-CO-11",
        Severity::warning, "5.00", "0" },
    { "BR-CO-11 total without allowances yields nothing", false,
        [](auto& d) { d.totals.allowanceTotal = decimalOf("5.00"); }, "BR-CO-11", std::nullopt },
    { "BR-CO-12 charges summed", false,
        [](auto& d) {
            d.charges = { allowance("2.50"), allowance("2.50") };
            d.totals.chargeTotal = decimalOf("5.00");
        },
        "BR-CO-12", Severity::passed, "5.00", "5.00" },
    { "BR-CO-13 subtracts an allowance total without entries", false,
        [](auto& d) { d.totals.allowanceTotal = decimalOf("5.00"); }, "BR-CO-13", Severity::warning, "145.00",
        "150.00" },
    { "BR-CO-13 ZUGFeRD 1 negative lines with magnitudes", true,
        [](auto& d) {
            // Reckoned with signs, -100.00 - 10.00 gives -110.00, which is what the result reports
            // as expected. By magnitude, 100.00 less 10.00 is 90.00, the size of the stated
            // -90.00, so ZUGFeRD 1 accepts it. The row after this one shows that XRechnung does
            // not.
            d.lines = { pricedLine("-100.00") };
            d.totals.lineTotal = decimalOf("-100.00");
            d.totals.allowanceTotal = decimalOf("10.00");
            d.totals.netTotal = decimalOf("-90.00");
        },
        "BR-CO-13", Severity::passed, "-110.00", "-90.00" },
    { "BR-CO-13 the same in XRechnung", false,
        [](auto& d) {
            d.lines = { pricedLine("-100.00") };
            d.totals.lineTotal = decimalOf("-100.00");
            d.totals.allowanceTotal = decimalOf("10.00");
            d.totals.netTotal = decimalOf("-90.00");
        },
        "BR-CO-13", Severity::warning, "-110.00", "-90.00" },
    { "BR-CO-14 VAT total in another currency", false, [](auto& d) { d.totals.vatTotalCurrency = u"USD"_qs; },
        "BR-CO-14", std::nullopt },
    { "BR-CO-14 VAT total currency without document currency", false,
        [](auto& d) {
            // The two currencies must be known to agree before the VAT total can be compared with
            // the breakdown. With the document currency gone that cannot be told, so the rule
            // yields nothing, just as for a differing currency.
            d.totals.vatTotalCurrency = u"EUR"_qs;
            d.currencyCode.reset();
        },
        "BR-CO-14", std::nullopt },
    { "BR-CO-14 absent VAT total counts as 0", false, [](auto& d) { d.totals.vatTotal.reset(); }, "BR-CO-14",
        Severity::warning, "28.50", "0" },
    { "BR-CO-15 still adds the VAT total in another currency", false,
        [](auto& d) {
            // BR-CO-14 drops out for a foreign VAT currency, BR-CO-15 does not: 150.00 + 30.00 =
            // 180.00 against the stated 178.50.
            d.totals.vatTotalCurrency = u"USD"_qs;
            d.totals.vatTotal = decimalOf("30.00");
        },
        "BR-CO-15", Severity::warning, "180.00", "178.50" },
    { "BR-CO-15 without net total", false, [](auto& d) { d.totals.netTotal.reset(); }, "BR-CO-15", std::nullopt },
    { "BR-CO-16 runs without net total", false,
        [](auto& d) {
            // 178.50 gross - 78.50 prepaid + 0.01 rounding = 100.01. The net total is not part of
            // this formula, so its absence must not silence the rule the way it silences BR-CO-15.
            d.totals.netTotal.reset();
            d.totals.prepaid = decimalOf("78.50");
            d.totals.roundingAmount = decimalOf("0.01");
            d.totals.due = decimalOf("100.01");
        },
        "BR-CO-16", Severity::passed, "100.01", "100.01" },
    { "BR-CO-16 ZUGFeRD 1 credit note", true,
        [](auto& d) {
            // Gross and amount due agree apart from the sign. In ZUGFeRD 1 the rule then gives no
            // result at all, not even a passed one; in XRechnung the same figures, two rows on,
            // are a warning.
            d.totals.grossTotal = decimalOf("-119.00");
            d.totals.due = decimalOf("119.00");
        },
        "BR-CO-16", std::nullopt },
    { "BR-CO-16 negative gross in XRechnung", false,
        [](auto& d) {
            d.totals.grossTotal = decimalOf("-119.00");
            d.totals.due = decimalOf("119.00");
        },
        "BR-CO-16", Severity::warning, "-119.00", "119.00" },
};

INSTANTIATE_TEST_SUITE_P(Rules, SumRuleTest, testing::ValuesIn(sumCases));

// Checks the German wording as a user sees it. 150.001 is used on purpose: the comparison works on
// the full decimals and fails, while the text shows both amounts as 150,00, so the detail alone
// does not reveal the difference.
TEST(CalculationCheckerTest, FailureTextsNameFormulaAndBothAmounts)
{
    EInvoiceDocument document = soundInvoice();
    document.totals.lineTotal = decimalOf("150.001");
    document.totals.netTotal = decimalOf("151.00");
    const QList<CheckResult> results = CalculationChecker::check(document);
    const CheckResult* lineTotal = findRule(results, u"BR-CO-10"_qs);
    ASSERT_NE(lineTotal, nullptr);
    EXPECT_EQ(lineTotal->title, u"Positionssummen ergeben nicht die Zwischensumme"_qs);
    // Both amounts read alike: the euro text has two fraction digits.
    EXPECT_EQ(lineTotal->detail,
        u"\u03A3 Positionen (BT-131) = Zwischensumme (BT-106): erwartet 150,00"_qs + euro + u", angegeben 150,00"_qs
            + euro + u"."_qs);
    EXPECT_TRUE(std::holds_alternative<CheckResult::LineTotal>(lineTotal->topic));
    const CheckResult* net = findRule(results, u"BR-CO-13"_qs);
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->detail,
        u"Zwischensumme \u2212 Nachlässe + Zuschläge = Netto (BT-109): erwartet 150,00"_qs + euro
            + u", angegeben 151,00"_qs + euro + u"."_qs);

    // Without a currency the amounts are plain numbers with two fraction digits.
    document.currencyCode.reset();
    // A list of its own, because the pointers found above refer to the elements of the first one;
    // assigning to that list would leave them dangling.
    const QList<CheckResult> plainResults = CalculationChecker::check(document);
    const CheckResult* plain = findRule(plainResults, u"BR-CO-13"_qs);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->detail,
        u"Zwischensumme \u2212 Nachlässe + Zuschläge = Netto (BT-109): erwartet 150,00, angegeben 151,00."_qs);
}

// The first rows walk along the limit. 27 % of 2249 is 607.23; 608.22 is 0.99 away and passes,
// while 608.23 and 606.23 are exactly 1.00 away and fail. At rate 0 the tax itself is rounded to
// whole units: 0.49 becomes 0 and agrees, 0.50 becomes 1 and does not.
TEST(CalculationCheckerTest, VATAmountPerEntryAsTheOfficialRuleReckonsIt)
{
    // BR-CO-17 of the official rules: |basis| × rate / 100 rounded to cents (half up), and any
    // |tax amount| less than one unit away agrees; a rate that rounds to 0 wants a tax amount that
    // rounds to 0.
    const struct
    {
        // The expected amount keeps the sign of the basis even where the comparison ignores it, so
        // a basis of -100.00 at 19 % reports -19.00 for both signs of the stated tax.
        const char* basis;
        const char* rate;
        const char* tax;
        bool agrees;
        const char* expected;
    } cases[] = {
        { "2249", "27", "607", true, "607.23" }, // forint: no cents, rounded to whole units
        { "2249", "27", "608.22", true, "607.23" },
        { "2249", "27", "608.23", false, "607.23" },
        { "2249", "27", "606.23", false, "607.23" },
        { "0.25", "10", "0.03", true, "0.03" }, // 0.025 rounds half up
        { "-100.00", "19", "-19.00", true, "-19.00" }, // credit: compared without sign
        { "-100.00", "19", "19.00", true, "-19.00" },
        { "100.00", "0", "0.49", true, "0.00" },
        { "100.00", "0", "0.50", false, "0.00" },
    };
    // The document holds nothing but a currency and one breakdown entry, so BR-CO-17 reports
    // exactly once and the first match is the one wanted.
    for (const auto& c : cases) {
        EInvoiceDocument document;
        document.currencyCode = u"EUR"_qs;
        document.vatBreakdown = { vatEntry(c.basis, c.rate, c.tax) };
        const QList<CheckResult> results = CalculationChecker::check(document);
        const CheckResult* result = findRule(results, u"BR-CO-17"_qs);
        ASSERT_NE(result, nullptr) << c.basis << " " << c.tax;
        EXPECT_EQ(result->severity, c.agrees ? Severity::passed : Severity::warning) << c.basis << " " << c.tax;
        EXPECT_EQ(text(result->expected), QString::fromLatin1(c.expected)) << c.basis << " " << c.tax;
    }

    // Several entries are numbered, the one without tax amount passed over but counted.
    EInvoiceDocument document;
    document.currencyCode = u"EUR"_qs;
    // The third entry is off by one whole unit, 8.00 instead of 7.00, and is the one that warns.
    // The first agrees, as 10 % of 0.25 rounds half up to 0.03.
    document.vatBreakdown = { vatEntry("0.25", "10", "0.03"), vatEntry("0.35", "10", "0.04", "AE"),
        vatEntry("100.00", "7", "8.00", nullptr) };
    document.vatBreakdown[1].taxAmount.reset();
    QList<const CheckResult*> numbered;
    const QList<CheckResult> all = CalculationChecker::check(document);
    for (const CheckResult& result : all) {
        if (result.rule == u"BR-CO-17")
            numbered.append(&result);
    }
    // Two results for three entries, as the one without a tax amount gives none. The warning for
    // entry 3 is sorted before the passed entry 1, yet both keep the number of their place in the
    // breakdown, counted from 1.
    ASSERT_EQ(numbered.size(), 2);
    EXPECT_EQ(numbered.at(0)->title, u"USt-Betrag passt nicht zum Steuersatz (Kategorie 3)"_qs);
    EXPECT_EQ(numbered.at(0)->detail,
        u"100,00"_qs + euro + u" \u00D7 7 %: erwartet 7,00"_qs + euro + u", angegeben 8,00"_qs + euro + u"."_qs);
    // Topics compare decimals by value: 100 equals the 100.00 of the entry, and 7.0 equals its 7.
    EXPECT_EQ(numbered.at(0)->topic, CheckResult::Topic(CheckResult::VATAmount { 3, decimalOf("100"), decimalOf("7.0") }));
    EXPECT_EQ(numbered.at(1)->title, u"USt-Betrag passt zum Steuersatz (Kategorie 1)"_qs);

    // A single entry carries no number, neither in the title nor in the topic.
    document.vatBreakdown = { vatEntry("100.00", "5.5", "6.50") };
    // 5.5 % of 100.00 is 5.50; the stated 6.50 lies exactly one unit off and therefore warns.
    const QList<CheckResult> singleResults = CalculationChecker::check(document);
    const CheckResult* single = findRule(singleResults, u"BR-CO-17"_qs);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->title, u"USt-Betrag passt nicht zum Steuersatz"_qs);
    EXPECT_EQ(single->topic,
        CheckResult::Topic(CheckResult::VATAmount { std::nullopt, decimalOf("100.00"), decimalOf("5.5") }));
}

TEST(CalculationCheckerTest, CategoryBasisAcceptsLessThanOneUnitAsTheOfficialRulesDo)
{
    EInvoiceDocument document = soundInvoice();
    // Replaces the breakdown of the captured document on every call. The tax amount plays no part,
    // since only the basis check runs. Info serves as a marker for an unexpected number of
    // results: it equals neither severity asked for below, so such a case fails instead of reading
    // past the list.
    const auto basisSeverity = [&document](const char* basis) {
        document.vatBreakdown = { vatEntry(basis, "19", "28.69") };
        const QList<CheckResult> results = CalculationChecker::checkVATCategoryBases(document);
        return results.size() == 1 ? results.at(0).severity : Severity::info;
    };
    EXPECT_EQ(basisSeverity("150.99"), Severity::passed);
    EXPECT_EQ(basisSeverity("149.01"), Severity::passed);
    EXPECT_EQ(basisSeverity("151.00"), Severity::warning);
    EXPECT_EQ(basisSeverity("149.00"), Severity::warning);
}

// Traces how amounts are assigned to an entry by rate and category. 19 % S: 110.00 - 10.00 =
// 100.00, as stated. 7 % without category: 40.00 + 20.00 + 3.00 = 63.00 against 60.00. 7 % AA:
// 40.00 + 3.00 = 43.00 against 20.00, because the line of 20.00 is marked S and stays out.
TEST(CalculationCheckerTest, CategoryBasisFromLinesAllowancesAndCharges)
{
    EInvoiceDocument document = soundInvoice();
    document.lines = { pricedLine("110.00"), pricedLine("40.00", "7", nullptr), pricedLine("20.00", "7", "S") };
    document.allowances = { allowance("10.00") };
    document.charges = { allowance("3.00", "7", nullptr) };
    document.vatBreakdown = { vatEntry("100.00", "19", "19.00"), vatEntry("60.00", "7", "4.20", nullptr),
        vatEntry("20.00", "7", "1.40", "AA") };
    // Kept in a variable because the filtered pointers refer to its elements and are read until
    // the end of the test.
    const QList<CheckResult> all = CalculationChecker::check(document);
    const QList<const CheckResult*> results = withTopic<CheckResult::CategoryBasis>(all);
    ASSERT_EQ(results.size(), 3);
    // Sorted: the warnings first. An entry without category takes every line of its rate, a line or
    // charge without category counts for every entry of its rate.
    EXPECT_EQ(results.at(0)->title, u"Steuerbasis nicht stimmig (7 %)"_qs);
    EXPECT_EQ(results.at(0)->detail,
        u"Positionen und Nachlässe dieser Kategorie ergeben 63,00"_qs + euro + u", angegeben sind 60,00"_qs + euro
            + u"."_qs);
    EXPECT_EQ(text(results.at(0)->expected), u"63.00"_qs);
    EXPECT_EQ(results.at(1)->title, u"Steuerbasis nicht stimmig (Kategorie AA, 7 %)"_qs);
    EXPECT_EQ(results.at(1)->topic, CheckResult::Topic(CheckResult::CategoryBasis { u"AA"_qs, decimalOf("7") }));
    EXPECT_EQ(text(results.at(1)->expected), u"43.00"_qs);
    EXPECT_EQ(results.at(2)->title, u"Steuerbasis stimmig (Normalsatz, 19 %)"_qs);
    EXPECT_EQ(results.at(2)->severity, Severity::passed);
    EXPECT_EQ(text(results.at(2)->expected), u"100.00"_qs);
}

// An amount that cannot be assigned to a rate would make each basis look wrong, so the check gives
// no result instead. That holds for a line without a rate and for an allowance total with no
// entries behind it.
TEST(CalculationCheckerTest, CategoryBasisIsSkippedWhenItCannotBeSplit)
{
    EInvoiceDocument noRate = soundInvoice();
    // One line without a rate is enough to drop the check for the complete document, even though
    // the other line still has one.
    noRate.lines[1].vat.rate.reset();
    EXPECT_TRUE(CalculationChecker::checkVATCategoryBases(noRate).isEmpty());

    EInvoiceDocument totalWithoutEntries = soundInvoice();
    totalWithoutEntries.totals.allowanceTotal = decimalOf("5.00");
    EXPECT_TRUE(CalculationChecker::checkVATCategoryBases(totalWithoutEntries).isEmpty());
    // A total of 0.00 leaves nothing to assign, so the check runs again and reports on the single
    // entry.
    totalWithoutEntries.totals.allowanceTotal = decimalOf("0.00");
    EXPECT_EQ(CalculationChecker::checkVATCategoryBases(totalWithoutEntries).size(), 1);

    // ZUGFeRD 1.0 writes allowances with either sign.
    EInvoiceDocument legacy = soundInvoice();
    // With the sign as written the basis is 150.00 + 10.00 = 160.00, and that is the reported
    // expected amount. Taken by its size, the allowance gives 150.00 - 10.00 = 140.00, the stated
    // basis, which ZUGFeRD 1 accepts. Under the Factur-X profile set at the end the same document
    // warns.
    legacy.profile = EInvoiceProfile::zugferd1();
    legacy.allowances = { allowance("-10.00") };
    legacy.vatBreakdown = { vatEntry("140.00", "19", "26.60") };
    const QList<CheckResult> results = CalculationChecker::checkVATCategoryBases(legacy);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.at(0).severity, Severity::passed);
    EXPECT_EQ(text(results.at(0).expected), u"160.00"_qs);
    legacy.profile = EInvoiceProfile::facturX(u"BASIC"_qs);
    EXPECT_EQ(CalculationChecker::checkVATCategoryBases(legacy).at(0).severity, Severity::warning);
}

// The check gives one result for the document, not one per line: passed if each line it could
// reckon agrees, otherwise a warning that lists the lines that do not.
TEST(CalculationCheckerTest, LineAmountsAgainstQuantityTimesPrice)
{
    const auto line
        = [](const char* quantity, const char* price, const char* total, std::optional<QString> id = std::nullopt) {
              EInvoiceDocument::Line result;
              result.lineID = id;
              result.quantity = decimalOf(quantity);
              result.price.netPrice = decimalOf(price);
              result.lineTotal = decimalOf(total);
              return result;
          };
    // The first set stays below one unit: 30.96 is 0.99 above 3 × 9.99 = 29.97, and 23439.00 is
    // 0.76 below 8 × 2929.97 = 23439.76.
    EInvoiceDocument document;
    document.currencyCode = u"EUR"_qs;
    // As the official rules reckon rounded figures: anything less than one unit of the currency away
    // passes, in either direction.
    document.lines = { line("3", "9.99", "29.97", u"A1"_qs), line("3", "9.99", "30.96"), line("1", "0.125", "0.12"),
        line("8", "2929.97", "23439.00") };
    QList<CheckResult> results = CalculationChecker::checkLineAmounts(document);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.at(0).severity, Severity::passed);
    EXPECT_EQ(results.at(0).title, u"Positionsbeträge passen zu Menge \u00D7 Preis"_qs);

    // Line allowances and charges enter the reckoning: 2 × 50 / 1.0 - 5.00 + 0.50 = 95.50. This
    // line agrees and must therefore be missing from the mismatches.
    EInvoiceDocument::Line withAllowance = line("2", "50", "95.50", u"B"_qs);
    withAllowance.price.baseQuantity = decimalOf("1.0");
    withAllowance.allowances = { allowance("5.00") };
    withAllowance.charges = { allowance("0.50") };
    // The price applies to 100 units: 250 × 12 / 100 = 30.00. The stated 29.00 is a full unit less
    // and warns. Without the division the expected amount would be 3000.
    EInvoiceDocument::Line perHundred = line("250", "12", "29.00", u""_qs);
    perHundred.price.baseQuantity = decimalOf("100");
    // A base quantity of 0 cannot be divided by, so the line is left out, although 99 is far from
    // 1 × 1.
    EInvoiceDocument::Line zeroBase = line("1", "1", "99");
    zeroBase.price.baseQuantity = decimalOf("0");
    // The last line has no ID and is named by its position. That is 5, so lines that agree or are
    // left out count as well.
    document.lines = { line("3", "9.99", "30.97", u"A1"_qs), withAllowance, zeroBase, perHundred, line("2", "1", "1") };
    results = CalculationChecker::checkLineAmounts(document);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.at(0).severity, Severity::warning);
    EXPECT_EQ(results.at(0).title, u"Positionsbeträge weichen von Menge \u00D7 Preis ab"_qs);
    EXPECT_EQ(results.at(0).detail,
        u"Position A1: erwartet 29,97"_qs + euro + u", angegeben 30,97"_qs + euro + u"\nPosition : erwartet 30,00"_qs
            + euro + u", angegeben 29,00"_qs + euro + u"\nPosition 5: erwartet 2,00"_qs + euro + u", angegeben 1,00"_qs
            + euro);
    // The topic holds the same three lines as the text, in document order, with the full decimals.
    // Being a list, it has to match in order as well as in content.
    const QList<CheckResult::LineMismatch> mismatches { { u"A1"_qs, decimalOf("29.97"), decimalOf("30.97") },
        { u""_qs, decimalOf("30.00"), decimalOf("29.00") }, { u"5"_qs, decimalOf("2"), decimalOf("1") } };
    EXPECT_EQ(results.at(0).topic, CheckResult::Topic(CheckResult::LineAmounts { mismatches }));
    // Several lines can differ at once, so the amounts are given per line in the topic and the
    // fields for a single pair stay empty.
    EXPECT_FALSE(results.at(0).expected.has_value());

    // With no line left that can be reckoned there is no result, not a passed one.
    document.lines = { zeroBase };
    EXPECT_TRUE(CalculationChecker::checkLineAmounts(document).isEmpty());
}

// A returned article read from the XML: the signs of quantity, price and line amount reach the check
// as written, so a return booked with a negative quantity agrees, and one whose quantity and line
// amount disagree in sign (as line 20 of the EN 16931 CII example does) is named.
TEST(CalculationCheckerTest, ReturnLinesKeepTheirSignsFromCIIAndUBL)
{
    // The placeholders are numbered by argument, not by place: CII writes the price before the
    // quantity, so %2 comes first in the text. The parameters keep the order quantity, price,
    // total in both helpers, which lets the cases below read alike.
    const auto cii = [](const char* quantity, const char* price, const char* total) {
        return ciiDocument(QStringLiteral("<IncludedSupplyChainTradeLineItem><AssociatedDocumentLineDocument><LineID>20"
                                          "</LineID></AssociatedDocumentLineDocument><SpecifiedLineTradeAgreement>"
                                          "<NetPriceProductTradePrice><ChargeAmount>%2</ChargeAmount>"
                                          "</NetPriceProductTradePrice></SpecifiedLineTradeAgreement>"
                                          "<SpecifiedLineTradeDelivery><BilledQuantity unitCode=\"H87\">%1"
                                          "</BilledQuantity></SpecifiedLineTradeDelivery><SpecifiedLineTradeSettlement>"
                                          "<SpecifiedTradeSettlementLineMonetarySummation><LineTotalAmount>%3"
                                          "</LineTotalAmount></SpecifiedTradeSettlementLineMonetarySummation>"
                                          "</SpecifiedLineTradeSettlement></IncludedSupplyChainTradeLineItem>")
                               .arg(QLatin1String(quantity), QLatin1String(price), QLatin1String(total)));
    };
    // Here the line amount comes before the price, so %3 precedes %2.
    const auto ubl = [](const char* quantity, const char* price, const char* total) {
        return ublDocument(QStringLiteral("<InvoiceLine><ID>20</ID><InvoicedQuantity unitCode=\"H87\">%1"
                                          "</InvoicedQuantity><LineExtensionAmount currencyID=\"EUR\">%3"
                                          "</LineExtensionAmount><Price><PriceAmount currencyID=\"EUR\">%2"
                                          "</PriceAmount></Price></InvoiceLine>")
                               .arg(QLatin1String(quantity), QLatin1String(price), QLatin1String(total)));
    };
    const struct
    {
        const char* name;
        EInvoiceDocument document;
        // Absent means that the line must pass. Otherwise it holds the product of quantity and
        // price with its sign: -6 × 18.33 = -109.98, against a stated 109.98.
        std::optional<const char*> expected;
    } cases[] = {
        { "CII return by negative quantity", cii("-6", "18.33", "-109.98"), std::nullopt },
        { "UBL return by negative quantity", ubl("-6", "18.33", "-109.98"), std::nullopt },
        { "CII negative quantity and positive amount", cii("-6", "18.33", "109.98"), "-109.98" },
        { "CII positive quantity and negative amount", cii("6", "18.33", "-109.98"), "109.98" },
        { "UBL positive quantity and negative amount", ubl("6", "18.33", "-109.98"), "109.98" },
    };
    for (const auto& [name, document, expected] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(document.lines.size(), 1);
        const QList<CheckResult> results = CalculationChecker::checkLineAmounts(document);
        ASSERT_EQ(results.size(), 1);
        // A passed result has no mismatches to look at, so the loop moves on before the topic is
        // opened.
        if (!expected) {
            EXPECT_EQ(results.at(0).severity, Severity::passed);
            continue;
        }
        EXPECT_EQ(results.at(0).severity, Severity::warning);
        const auto* amounts = std::get_if<CheckResult::LineAmounts>(&results.at(0).topic);
        ASSERT_NE(amounts, nullptr);
        ASSERT_EQ(amounts->mismatches.size(), 1);
        EXPECT_EQ(amounts->mismatches.at(0).line, u"20"_qs);
        EXPECT_EQ(amounts->mismatches.at(0).expected, decimalOf(*expected));
        // Compared with the amount read from the XML, which shows that the mismatch reports the
        // stated figure with its own sign.
        EXPECT_EQ(amounts->mismatches.at(0).actual, document.lines.at(0).lineTotal);
    }
}

// An empty document lacks every total, so the topic shows exactly what a profile demands. MINIMUM
// asks for neither line total nor VAT breakdown, and ZUGFeRD 1.0 does not ask for the amount due.
TEST(CalculationCheckerTest, MissingTotalsByProfile)
{
    const struct
    {
        const char* name;
        EInvoiceProfile profile;
        // In the order in which the check reports them; the topic compares as a list, so a changed
        // order fails as well.
        QList<CheckResult::TotalField> fields;
    } cases[] = {
        { "XRechnung", EInvoiceProfile::xrechnung(u"3.0"_qs),
            { CheckResult::TotalField::lineTotal, CheckResult::TotalField::netTotal,
                CheckResult::TotalField::grossTotal, CheckResult::TotalField::amountDue,
                CheckResult::TotalField::vatBreakdown } },
        { "Factur-X MINIMUM", EInvoiceProfile::facturX(u"MINIMUM"_qs),
            { CheckResult::TotalField::netTotal, CheckResult::TotalField::grossTotal,
                CheckResult::TotalField::amountDue } },
        { "Factur-X BASIC WL", EInvoiceProfile::facturX(u"BASIC WL"_qs),
            { CheckResult::TotalField::lineTotal, CheckResult::TotalField::netTotal,
                CheckResult::TotalField::grossTotal, CheckResult::TotalField::amountDue,
                CheckResult::TotalField::vatBreakdown } },
        { "ZUGFeRD 1.0", EInvoiceProfile::zugferd1(),
            { CheckResult::TotalField::lineTotal, CheckResult::TotalField::netTotal,
                CheckResult::TotalField::grossTotal, CheckResult::TotalField::vatBreakdown } },
    };
    for (const auto& c : cases) {
        EInvoiceDocument document;
        document.profile = c.profile;
        const QList<CheckResult> results = CalculationChecker::checkMissingTotals(document);
        ASSERT_EQ(results.size(), 1) << c.name;
        EXPECT_EQ(results.at(0).topic, CheckResult::Topic(CheckResult::TotalsMissing { c.fields })) << c.name;
        EXPECT_EQ(results.at(0).title, u"Summenangaben fehlen"_qs);
    }
    EInvoiceDocument minimum;
    minimum.profile = EInvoiceProfile::facturX(u"MINIMUM"_qs);
    EXPECT_EQ(CalculationChecker::checkMissingTotals(minimum).at(0).detail,
        u"Nicht enthalten oder nicht lesbar: Nettosumme (BT-109), Bruttosumme (BT-112), fälliger Betrag (BT-115). "
        u"Die Rechenprüfung ist deshalb unvollständig."_qs);

    // A breakdown derived from the lines counts as present.
    EInvoiceDocument derived = soundInvoice();
    // The lines still carry rate, category and net amount, which is enough to derive a breakdown
    // from them.
    derived.vatBreakdown.clear();
    EXPECT_TRUE(CalculationChecker::checkMissingTotals(derived).isEmpty());
}

// Two runs on one document. The first has a tax registration, an open amount without due date or
// terms, and an unknown specification, giving three results. The second removes those causes and
// the tax number, so the missing core data and the seller tax hint are left.
TEST(CalculationCheckerTest, CoreDataSellerTaxPaymentTermsAndSpecification)
{
    EInvoiceDocument document;
    document.seller.taxRegistrationID = u"12/345/67890"_qs;
    document.totals.due = decimalOf("50.00");
    document.customizationID = u"urn:example:eigene"_qs;
    document.profile = EInvoiceProfile::unknown();
    document.buyer.name = u""_qs;
    QList<CheckResult> results = CalculationChecker::checkCoreData(document);
    // An ASSERT, because the results are read by index afterwards. The missing tax hint is part of
    // the count: a tax registration ID alone suffices, without a VAT ID.
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results.at(0).severity, Severity::warning);
    EXPECT_EQ(results.at(0).title, u"Pflichtangaben fehlen"_qs);
    // An empty buyer name counts as present.
    EXPECT_EQ(results.at(0).detail,
        u"Rechnungsnummer (BT-1), Rechnungsdatum (BT-2), Währung (BT-5), Verkäufername (BT-27)"_qs);
    EXPECT_EQ(results.at(0).topic,
        CheckResult::Topic(CheckResult::CoreData { { CheckResult::CoreField::number, CheckResult::CoreField::issueDate,
            CheckResult::CoreField::currency, CheckResult::CoreField::sellerName } }));
    EXPECT_EQ(results.at(1).severity, Severity::info);
    EXPECT_EQ(results.at(1).rule, u"BR-CO-25"_qs);
    EXPECT_EQ(results.at(1).detail,
        u"Bei offenem Betrag sollten Fälligkeitsdatum (BT-9) oder Zahlungsbedingungen (BT-20) enthalten sein."_qs);
    EXPECT_EQ(results.at(2).title, u"Unbekannte Spezifikation"_qs);
    EXPECT_EQ(results.at(2).detail, u"CustomizationID: urn:example:eigene"_qs);
    EXPECT_EQ(results.at(2).topic, CheckResult::Topic(CheckResult::UnknownSpecification { u"urn:example:eigene"_qs }));

    document.seller.taxRegistrationID.reset();
    // Nothing is open at 0.00, so BR-CO-25 is silent. The profile stays unknown, but without a
    // customization ID there is no specification to name, and that hint disappears too.
    document.totals.due = decimalOf("0.00");
    document.customizationID.reset();
    results = CalculationChecker::checkCoreData(document);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results.at(1).title, u"Verkäufer ohne Steuerangabe"_qs);
    EXPECT_EQ(results.at(1).detail,
        u"Weder USt-IdNr. (BT-31) noch Steuernummer (BT-32) vorhanden \u2013 nach § 14 UStG ist eine davon Pflicht."_qs);
    EXPECT_TRUE(std::holds_alternative<CheckResult::SellerTaxIdentifier>(results.at(1).topic));
}

// The edits are chosen to produce all three severities at once. Gross and due rise together to
// 178.60, so BR-CO-16 still passes while BR-CO-15 expects 178.50. The added entry brings the VAT
// sum to 29.50 against 28.50 and states a tax of 1.00 at rate 0, so BR-CO-17 appears once as a
// warning and once as passed.
TEST(CalculationCheckerTest, SortPutsWarningsThenHintsThenPassedKeepingProductionOrder)
{
    EInvoiceDocument document = soundInvoice();
    document.totals.grossTotal = decimalOf("178.60");
    document.totals.due = decimalOf("178.60");
    document.paymentTermsText.reset();
    document.seller.vatID.reset();
    document.vatBreakdown.append(vatEntry("0.00", "0", "1.00", "Z"));
    QStringList order;
    // The digit is the numeric value of the severity: 0 passed, 1 warning, 2 info. The sort order
    // 1, 2, 0 is therefore not the order of the enumerators. Results without a rule are identified
    // by the first twelve characters of their title.
    for (const CheckResult& result : CalculationChecker::check(document)) {
        order.append(
            QStringLiteral("%1:%2").arg(int(result.severity)).arg(result.rule.value_or(result.title.left(12))));
    }
    EXPECT_EQ(order.join(u' '),
        u"1:BR-CO-14 1:BR-CO-15 1:BR-CO-17 1:Verkäufer oh 2:BR-CO-25 0:BR-CO-10 0:BR-CO-13 0:BR-CO-16 0:BR-CO-17 "
        u"0:Steuerbasis  0:Steuerbasis  0:Kernangaben "_qs);
}

// Absent figures must not be taken as zeros that happen to agree or disagree. Each sum rule stays
// silent, and apart from BR-CO-25 only checks without a rule identifier may report.
TEST(CalculationCheckerTest, DocumentWithoutFiguresHasOnlyTheOwnChecks)
{
    EInvoiceDocument document;
    for (const CheckResult& result : CalculationChecker::check(document))
        EXPECT_FALSE(result.rule.has_value() && result.rule != u"BR-CO-25") << qPrintable(*result.rule);
}

// Valid invoices read without a warning the data does not earn: the EN 16931 examples and the small
// files of invoices that earlier drew a warning they did not deserve. Some examples state a line amount
// that contradicts their own quantity and price by far more than any rounding. EN 16931-1 reckons the
// line net amount BT-131 as BT-129 × BT-146 / BT-149 plus line charges less line allowances
// (PEPPOL-EN16931-R120 enforces it; the CEN rules leave it unchecked): each such line is named here with
// the line warning it earns, and no other example may draw one.
const QString norwegianExampleLines = u"Position 1: erwartet 1,00\u00A0NOK, angegeben 1.273,00\u00A0NOK\n"
                                      u"Position 2: erwartet -1,00\u00A0NOK, angegeben -3,96\u00A0NOK\n"
                                      u"Position 3: erwartet 2,00\u00A0NOK, angegeben 4,96\u00A0NOK\n"
                                      u"Position 4: erwartet -1,00\u00A0NOK, angegeben -25,00\u00A0NOK\n"
                                      u"Position 5: erwartet 250,00\u00A0NOK, angegeben 187,50\u00A0NOK"_qs;
// Keyed by the bare file name, with the complete detail text as value, so a further line in a
// finding or a changed amount fails the test. The shared Norwegian text has to stay defined above
// this map: both are built during static initialisation, in the order in which they are written.
const std::map<QString, QString> exampleLineFindings = {
    // A return of 6 at 18.33 with a positive quantity and a negative amount.
    { u"CII_example1.xml"_qs, u"Position 20: erwartet 109,98\u00A0€, angegeben -109,98\u00A0€"_qs },
    { u"ubl-tc434-example1.xml"_qs, u"Position 20: erwartet 109,98\u00A0€, angegeben -109,98\u00A0€"_qs },
    // Each price stated as well as its base quantity (1273 per 1273): one unit costs 1.00, and so on.
    { u"CII_business_example_01.xml"_qs, norwegianExampleLines },
    { u"CII_example2.xml"_qs, norwegianExampleLines },
    // Two at 1273 and two at 800, each line stating the price of one.
    { u"ubl-tc434-example2.xml"_qs, u"Position 1: erwartet 2.546,00\u00A0NOK, angegeben 1.273,00\u00A0NOK"_qs },
    { u"ubl-tc434-example3.xml"_qs,
        u"Position 1: erwartet 1.600,00\u00A0DKK, angegeben 800,00\u00A0DKK\n"
        u"Position 2: erwartet 1.600,00\u00A0DKK, angegeben 800,00\u00A0DKK"_qs },
};

TEST(CalculationCheckerTest, ValidInvoicesOfTheFixturesGetNoWarning)
{
    QFileInfoList files;
    for (const QString& folder : { QStringLiteral(EN16931_EXAMPLES_DIR "/cii"), QStringLiteral(EN16931_EXAMPLES_DIR "/ubl"),
             QStringLiteral(READING_FIXTURES_DIR "/checks") })
        files += QDir(folder).entryInfoList({ u"*.xml"_qs }, QDir::Files);
    // Guards against an empty run. With a wrong directory the loop would have nothing to do and
    // the test would pass without checking anything.
    EXPECT_GE(files.size(), 17);
    int lineFindings = 0;
    for (const QFileInfo& file : std::as_const(files)) {
        const EInvoiceParser::Result result = EInvoiceParser::parseContentsOf(file.filePath());
        ASSERT_TRUE(std::holds_alternative<EInvoiceDocument>(result)) << qPrintable(file.fileName());
        const EInvoiceDocument& document = std::get<EInvoiceDocument>(result);
        // The project's own fixtures get no exemption: a line amount warning there counts as
        // undeserved even if the file name appears in the map.
        const bool ownFixture = file.filePath().startsWith(QStringLiteral(READING_FIXTURES_DIR));
        EXPECT_TRUE(document.number.has_value()) << qPrintable(file.fileName());
        int sumRules = 0;
        QStringList warnings;
        for (const CheckResult& check : CalculationChecker::check(document)) {
            // The prefix covers BR-CO-10 to BR-CO-17 but not BR-CO-25, which is a hint and not a
            // sum. BR-CO-17 counts once per VAT entry.
            sumRules += check.rule && check.rule->startsWith(u"BR-CO-1") ? 1 : 0;
            if (check.severity != Severity::warning)
                continue;
            const auto finding = exampleLineFindings.find(file.fileName());
            if (std::holds_alternative<CheckResult::LineAmounts>(check.topic) && !ownFixture
                && finding != exampleLineFindings.end()) {
                // The exemption is for this exact text only. Any other warning of the same file,
                // such as one from a sum rule, still ends up in the list below.
                EXPECT_EQ(check.detail.value_or(QString()), finding->second) << qPrintable(file.fileName());
                ++lineFindings;
                continue;
            }
            warnings << check.rule.value_or(u""_qs) + u" "_qs + check.title + u": "_qs + check.detail.value_or(u""_qs);
        }
        // Comparing with an empty list instead of asking for its size prints the collected
        // warnings on failure.
        EXPECT_EQ(warnings, QStringList()) << qPrintable(file.fileName());
        // No warning is only worth something if the rules ran. A file whose totals were not read
        // would be silent as well, and this minimum catches that.
        EXPECT_GE(sumRules, 5) << qPrintable(file.fileName());
    }
    // Every named line finding is still earned.
    EXPECT_EQ(lineFindings, int(exampleLineFindings.size()));
}

// Valid invoices that earlier drew a warning they did not deserve, each a small file of its own.
QString checkFixture(const char* name)
{
    // The directory is a macro that expands to a string literal, which the compiler joins with the
    // rest; a macro without quotes would not compile here.
    return QStringLiteral(READING_FIXTURES_DIR "/checks/") + QString::fromLatin1(name);
}

// Returns a value, so GoogleTest's ASSERT macros cannot be used in it. A file that fails to parse
// is recorded as a failure and yields an empty document, and the calling test carries on with
// that.
EInvoiceDocument readFixture(const char* name)
{
    // Not const, so that the document can be moved out of the variant at the end instead of
    // copied.
    EInvoiceParser::Result result = EInvoiceParser::parseContentsOf(checkFixture(name));
    if (const auto* error = std::get_if<EInvoiceParseError>(&result)) {
        ADD_FAILURE() << name << ": " << qPrintable(error->errorDescription());
        return {};
    }
    return std::get<EInvoiceDocument>(std::move(result));
}

// Shows that the leeway of one unit has a limit: against the reckoned 607.23 an amount of 609 is
// 1.77 off and warns.
TEST(CalculationCheckerTest, ForintInvoiceRoundedToWholeUnitsPassesButAWrongAmountDoesNot)
{
    EInvoiceDocument document = readFixture("huf-rounded-to-forint.xml");
    // Protects the access to the first entry further down, which would be out of range if the
    // fixture had not been read.
    ASSERT_EQ(document.vatBreakdown.size(), 1);
    const QList<CheckResult> checked = CalculationChecker::check(document);
    const CheckResult* passed = findRule(checked, u"BR-CO-17"_qs);
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(passed->severity, Severity::passed);
    EXPECT_EQ(text(passed->expected), u"607.23"_qs);

    document.vatBreakdown[0].taxAmount = decimalOf("609");
    const QList<CheckResult> results = CalculationChecker::check(document);
    const CheckResult* failed = findRule(results, u"BR-CO-17"_qs);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->severity, Severity::warning);
}

// The same payment of 10.00 counts or not depending on the specification the document names. With
// the extension 129.00 is due, without it 119.00.
TEST(CalculationCheckerTest, ThirdPartyPaymentsOfTheXRechnungExtensionCountIntoTheAmountDue)
{
    EInvoiceDocument document = readFixture("xrechnung-extension-third-party.xml");
    EXPECT_EQ(document.totals.thirdPartyPayments, QList<Decimal>({ decimalOf("10.00") }));
    const QList<CheckResult> checked = CalculationChecker::check(document);
    const CheckResult* passed = findRule(checked, u"BR-CO-16"_qs);
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(passed->severity, Severity::passed);
    EXPECT_EQ(text(passed->expected), u"129.00"_qs);

    // An amount due without the payment is wrong in an extension document ...
    document.totals.due = decimalOf("119.00");
    QList<CheckResult> results = CalculationChecker::check(document);
    const CheckResult* failed = findRule(results, u"BR-CO-16"_qs);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->severity, Severity::warning);
    // The formula text names the third-party payments here, so the reader can see why 119.00 is
    // not accepted.
    EXPECT_TRUE(failed->detail->startsWith(u"Brutto \u2212 bereits gezahlt + Rundung + Zahlungen Dritter"_qs))
        << qPrintable(*failed->detail);

    // ... and right in one without the extension, which counts no third-party payments.
    document.customizationID = u"urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0"_qs;
    // Reassigning the list invalidates the pointer found before, which is not used again. The
    // payment is still in the document; only the customization ID has changed, and that alone
    // switches the rule.
    results = CalculationChecker::check(document);
    EXPECT_EQ(findRule(results, u"BR-CO-16"_qs)->severity, Severity::passed);
}

// A seller whose lines are all outside the scope of VAT needs no tax identifier, so the hint would
// be undeserved there.
TEST(CalculationCheckerTest, SellerTaxHintOnlyInsideTheScopeOfVAT)
{
    EInvoiceDocument document = readFixture("outside-vat-scope.xml");
    EXPECT_TRUE(withTopic<CheckResult::SellerTaxIdentifier>(CalculationChecker::check(document)).isEmpty());

    // One line inside the scope brings the hint back.
    ASSERT_EQ(document.lines.size(), 2);
    // Only the second line changes, the first stays outside the scope. One taxable line is thus
    // enough for the hint, whatever the others are.
    document.lines[1].vat.categoryCode = u"S"_qs;
    document.lines[1].vat.rate = decimalOf("19");
    EXPECT_EQ(withTopic<CheckResult::SellerTaxIdentifier>(CalculationChecker::check(document)).size(), 1);
}

// Number and scheme are read into separate fields, so the location ID must come out without its
// scheme. The two ASSERTs guard the nested optionals, which are dereferenced right after them.
TEST(CalculationCheckerTest, DeliverToLocationIsReadFromGlobalIDWithItsScheme)
{
    const EInvoiceDocument document = readFixture("ship-to-global-id.xml");
    ASSERT_TRUE(document.delivery.has_value());
    ASSERT_TRUE(document.delivery->locationID.has_value());
    EXPECT_EQ(document.delivery->locationID->value, u"4000001123452"_qs);
    EXPECT_EQ(text(document.delivery->locationID->schemeID), u"0088"_qs);
    EXPECT_EQ(text(document.delivery->partyName), u"Lager Nord"_qs);
}

} // namespace
