// The interface texts of a received e-invoice.
#include "einvoice_reading/views/EInvoicePresentation.h"
#include "receipts/EInvoiceReading.h"
#include "tax/CurrencyStore.h"

#include "ReadableViewTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace EInvoicePresentation;
using ReadableViewTestSupport::dec;

// Fixture for the German interface texts. They depend on one piece of state shared by the whole
// process, the company's country in CurrencyStore, which amountText falls back on when it is given
// no currency code. The tests themselves only call free functions and compare the strings they
// return.
class EInvoicePresentationTest : public ::testing::Test
{
protected:
    // Runs after a failed test as well, so the Swiss setting of one test cannot reach the euro
    // expectations of another.
    void TearDown() override { CurrencyStore::setActiveCompanyCountry(std::nullopt); }
};

// A known code wins over the syntax flag: 380 stays Rechnung although the syntax says credit note.
// Code 999 is not known, so the flag decides, and only without the flag does the raw code appear.
// Blanks around a code are ignored, as the padded 381 shows.
TEST_F(EInvoicePresentationTest, typeLabelFollowsKnownCodesThenTheSyntax)
{
    struct Case
    {
        std::optional<QString> code;
        bool creditNote;
        QString expected;
    };
    const QList<Case> cases {
        { QStringLiteral(" 381 "), false, QStringLiteral("Gutschrift") },
        { QStringLiteral("380"), true, QStringLiteral("Rechnung") },
        { QStringLiteral("999"), true, QStringLiteral("Gutschrift") },
        { QStringLiteral("999"), false, QStringLiteral("Dokumentart 999") },
        { QString(), false, QStringLiteral("Rechnung") },
        { std::nullopt, true, QStringLiteral("Gutschrift") },
        { std::nullopt, false, QStringLiteral("Rechnung") },
    };
    for (const Case& c : cases) {
        EInvoiceDocument document;
        document.typeCode = c.code;
        document.isCreditNoteSyntax = c.creditNote;
        EXPECT_EQ(typeCodeLabel(document), c.expected) << qPrintable(c.code.value_or(QStringLiteral("none")));
    }
}

// Unlike the type code, a scheme code is not trimmed and its case counts: 0088 with a trailing
// blank and em in small letters both yield no name.
TEST_F(EInvoicePresentationTest, schemeNamesAreComparedExactly)
{
    const QList<std::pair<std::optional<QString>, std::optional<QString>>> cases {
        { QStringLiteral("0088"), QStringLiteral("GLN") },
        { QStringLiteral("0088 "), std::nullopt },
        { QStringLiteral("9930"), QStringLiteral("USt-IdNr. (DE)") },
        { QStringLiteral("0204"), QStringLiteral("Leitweg-ID") },
        { QStringLiteral("EM"), QStringLiteral("E-Mail") },
        { QStringLiteral("em"), std::nullopt },
        { QStringLiteral("0192"), QStringLiteral("Organisationsnummer (NO)") },
        { QStringLiteral("VA"), QStringLiteral("USt-IdNr.") },
        { std::nullopt, std::nullopt },
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(schemeName(code), expected) << qPrintable(code.value_or(QStringLiteral("none")));
}

// An unknown code comes back as it stands, so the reader still sees some unit, while an empty and
// a missing code both give an empty text.
TEST_F(EInvoicePresentationTest, unitsAreNamedOrPassedThrough)
{
    EXPECT_EQ(unitName(QStringLiteral("H87")), QStringLiteral("Stück"));
    EXPECT_EQ(unitName(QStringLiteral("MTK")), QStringLiteral("m²"));
    EXPECT_EQ(unitName(QStringLiteral("XYZ")), QStringLiteral("XYZ"));
    EXPECT_EQ(unitName(QString()), QString());
    EXPECT_EQ(unitName(std::nullopt), QString());
    EXPECT_EQ(unitName(QStringLiteral("DAY")), QStringLiteral("Tag")) << "a unit's own name, without a count";
}

// The value decides the word form: 1 gives Tag, while 0, 2 and 1.5 give Tage. Stück and kg keep
// one form, and an unknown code follows the number unchanged.
TEST_F(EInvoicePresentationTest, countedUnitsTakeThePluralFormOfTheirCount)
{
    const struct
    {
        const char* number;
        const char* code;
        QString shown;
    } cases[] = {
        { "1", "DAY", QStringLiteral("1 Tag") },
        { "2", "DAY", QStringLiteral("2 Tage") },
        { "0", "DAY", QStringLiteral("0 Tage") },
        { "1.5", "DAY", QStringLiteral("1,5 Tage") },
        { "1", "WEE", QStringLiteral("1 Woche") },
        { "3", "WEE", QStringLiteral("3 Wochen") },
        { "1", "MON", QStringLiteral("1 Monat") },
        { "12", "MON", QStringLiteral("12 Monate") },
        { "1", "ANN", QStringLiteral("1 Jahr") },
        { "22", "ANN", QStringLiteral("22 Jahre") },
        { "3", "H87", QStringLiteral("3 Stück") },
        { "2.5", "KGM", QStringLiteral("2,5 kg") },
        { "4", "XYZ", QStringLiteral("4 XYZ") },
    };
    for (const auto& c : cases) {
        const std::optional<Decimal> count = dec(c.number);
        // The number goes in twice, as the text to show and as the value that chooses the word
        // form.
        EXPECT_EQ(quantityText(decimalText(count), count, QString::fromLatin1(c.code)), c.shown) << c.number << c.code;
    }
    // Without a unit code the number stands alone, with no blank behind it.
    EXPECT_EQ(quantityText(QStringLiteral("5"), dec("5"), std::nullopt), QStringLiteral("5"));
    // No count: the unit's own name after the number's placeholder.
    EXPECT_EQ(quantityText(QStringLiteral("–"), std::nullopt, QStringLiteral("DAY")), QStringLiteral("– Tag"));
}

TEST_F(EInvoicePresentationTest, numbersDatesAndIBANsReadGerman)
{
    EXPECT_EQ(percentText(dec("19.00")), QStringLiteral("19 %"));
    EXPECT_EQ(percentText(dec("7.5")), QStringLiteral("7,5 %"));
    EXPECT_EQ(percentText(std::nullopt), QStringLiteral("–"));
    // Four fraction digits at most: the fifth digit, a 9, rounds 5678 up to 5679.
    EXPECT_EQ(decimalText(dec("1234.56789")), QStringLiteral("1.234,5679"));
    EXPECT_EQ(dateText(QDate(2025, 3, 31)), QStringLiteral("31.03.2025"));
    EXPECT_EQ(dateText(std::nullopt), QStringLiteral("–"));
    // Blanks and the tab are dropped first, then the characters are raised to capitals and grouped
    // anew in fours.
    EXPECT_EQ(
        formattedIBAN(QStringLiteral("de89 3704\t0044 0532 0130 00")), QStringLiteral("DE89 3704 0044 0532 0130 00"));
}

// Two fraction digits are the least that is shown, and the seventh digit of 1.1234567 rounds the
// sixth up. The gap before the sign is a non-breaking space, so an ordinary blank in an
// expectation would fail.
TEST_F(EInvoicePresentationTest, finerAmountsKeepUpToSixFractionDigits)
{
    EXPECT_EQ(amountText(dec("119.00"), QStringLiteral("EUR")), QStringLiteral("119,00\u00A0€"));
    EXPECT_EQ(amountText(dec("0.0125"), QStringLiteral("EUR")), QStringLiteral("0,0125\u00A0€"));
    EXPECT_EQ(amountText(dec("1.1234567"), QStringLiteral("EUR")), QStringLiteral("1,123457\u00A0€"));
    EXPECT_EQ(amountText(std::nullopt, QStringLiteral("EUR")), QStringLiteral("–"));
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    EXPECT_TRUE(amountText(dec("10"), std::nullopt).contains(QStringLiteral("CHF")));
}

// The code is trimmed and small letters are accepted. A blank code gives nothing, and an unknown
// one comes back trimmed but in its own letters, xq1 and not XQ1.
TEST_F(EInvoicePresentationTest, countryNamesComeFromTheInterfaceLocale)
{
    EXPECT_EQ(countryName(QStringLiteral(" de ")), QStringLiteral("Deutschland"));
    EXPECT_EQ(countryName(QStringLiteral("ch")), QStringLiteral("Schweiz"));
    EXPECT_EQ(countryName(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(countryName(QStringLiteral(" xq1 ")), QStringLiteral("xq1"));
}

// One result is changed step by step, so each block inherits whatever severity, topic and amounts
// were set before it. Moving a block changes what the later ones test.
TEST_F(EInvoicePresentationTest, checkTextsComeFromTheTopicNotTheStoredTitle)
{
    CheckResult result;
    result.severity = CheckResult::Severity::warning;
    result.title = QStringLiteral("stored title");
    result.detail = QStringLiteral("stored detail");
    result.topic = CheckResult::GrossTotal {};
    result.expected = *dec("119.00");
    result.actual = *dec("118.00");
    EXPECT_EQ(checkTitle(result), QStringLiteral("Bruttobetrag"));
    EXPECT_EQ(
        checkDetail(result, QStringLiteral("EUR")), QStringLiteral("Berechnet 119,00\u00A0€, angegeben 118,00\u00A0€"));
    // A passed check has no detail, even though both amounts are still set.
    result.severity = CheckResult::Severity::passed;
    EXPECT_EQ(checkDetail(result, QStringLiteral("EUR")), std::nullopt);

    // Base and rate come from the topic and stand in front; the two amounts behind them are still
    // those of the result's own fields.
    result.topic = CheckResult::VATAmount { 2, *dec("100"), *dec("19") };
    result.severity = CheckResult::Severity::warning;
    EXPECT_EQ(checkTitle(result), QStringLiteral("Umsatzsteuerbetrag (Eintrag 2)"));
    EXPECT_EQ(checkDetail(result, QStringLiteral("EUR")),
        QStringLiteral("100,00\u00A0€ × 19 %: Berechnet 119,00\u00A0€, angegeben 118,00\u00A0€"));

    // Line amounts bring their own numbers, 10 and 11, so the result's expected and actual stay
    // out of the text. Without a currency code the amounts read in euros, as no company country is
    // set.
    result.topic = CheckResult::LineAmounts { { { QStringLiteral("2"), *dec("10"), *dec("11") } } };
    EXPECT_EQ(checkTitle(result), QStringLiteral("Positionsbeträge weichen ab"));
    EXPECT_EQ(checkDetail(result, std::nullopt),
        QStringLiteral("Position 2: berechnet 10,00\u00A0€, angegeben 11,00\u00A0€"));

    result.topic
        = CheckResult::TotalsMissing { { CheckResult::TotalField::netTotal, CheckResult::TotalField::amountDue } };
    EXPECT_EQ(checkDetail(result, std::nullopt), QStringLiteral("Nicht angegeben: Nettobetrag, Fälliger Betrag"));

    // The passed core-data check covers five fields only; totals and the seller's tax number have
    // checks of their own, so its title names what it stands for rather than claiming completeness.
    result.topic = CheckResult::CoreData {};
    result.severity = CheckResult::Severity::passed;
    EXPECT_EQ(checkTitle(result), QStringLiteral("Kernangaben vollständig (Nummer, Datum, Währung, Parteien)"));
    result.topic = CheckResult::CoreData { { CheckResult::CoreField::issueDate } };
    result.severity = CheckResult::Severity::warning;
    EXPECT_EQ(checkTitle(result), QStringLiteral("Pflichtangaben fehlen"));
    EXPECT_EQ(checkDetail(result, std::nullopt), QStringLiteral("Rechnungsdatum"));
}

// The day is kept as a moment at noon, far from both midnights, so an hour's shift for summer time
// cannot move it to a neighbouring day. A missing date stays missing.
TEST_F(EInvoicePresentationTest, localDayKeepsTheCalendarDayInEveryZone)
{
    const std::optional<Date> day = EInvoiceReading::localDay(QDate(2025, 3, 31));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->localDay(), QDate(2025, 3, 31));
    EXPECT_EQ(day->toLocalDateTime().time().hour(), 12);
    EXPECT_FALSE(EInvoiceReading::localDay(std::nullopt));
}

} // namespace
