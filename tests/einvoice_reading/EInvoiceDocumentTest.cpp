// The document model's derived values: VAT breakdown, VAT totals by currency, calendar days,
// profile detection, the summary line and compact identifiers.
#include "ReadingTestSupport.h"

#include <QTimeZone>

namespace {

using Document = EInvoiceDocument;

Decimal d(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

Document::Line line(const char* total, const char* category, const char* rate)
{
    Document::Line result;
    result.lineTotal = d(total);
    result.vat.categoryCode = QString::fromLatin1(category);
    result.vat.rate = d(rate);
    return result;
}

Document::AllowanceCharge entry(bool charge, const char* amount, const char* category, const char* rate)
{
    Document::AllowanceCharge result;
    result.isCharge = charge;
    result.amount = d(amount);
    result.vatCategory = QString::fromLatin1(category);
    result.vatRate = d(rate);
    return result;
}

QStringList rows(const QList<Document::VATBreakdownEntry>& breakdown)
{
    QStringList result;
    for (const auto& row : breakdown)
        result.append(QStringLiteral("%1 %2 %3 %4")
                          .arg(text(row.categoryCode), text(row.rate), text(row.basisAmount), text(row.taxAmount)));
    return result;
}

TEST(EInvoiceDocumentTest, OwnBreakdownIsUsedUnchanged)
{
    Document document;
    document.lines = { line("100.00", "S", "19") };
    Document::VATBreakdownEntry own;
    own.basisAmount = d("1");
    document.vatBreakdown = { own };
    ASSERT_EQ(document.effectiveVATBreakdown().size(), 1);
    EXPECT_EQ(document.effectiveVATBreakdown().first().id, own.id);
    EXPECT_FALSE(document.hasDerivedVATBreakdown());
}

struct DerivedCase
{
    const char* name;
    std::function<void(Document&)> build;
    QStringList expected;
};

class DerivedBreakdown : public ::testing::TestWithParam<DerivedCase>
{
};

TEST_P(DerivedBreakdown, SumsLinesAndDocumentAllowancesPerCategoryAndRate)
{
    Document document;
    GetParam().build(document);
    EXPECT_EQ(rows(document.derivedVATBreakdown()), GetParam().expected);
    EXPECT_EQ(document.hasDerivedVATBreakdown(), !GetParam().expected.isEmpty());
    if (!GetParam().expected.isEmpty()) {
        EXPECT_EQ(document.effectiveVATBreakdown().first().taxTypeCode, u"VAT");
        EXPECT_FALSE(document.effectiveVATBreakdown().first().exemptionReason);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DerivedBreakdown,
    ::testing::Values(
        DerivedCase { "OrderOfFirstAppearance",
            [](Document& doc) {
                doc.lines = { line("100.00", "S", "19"), line("10.00", "S", "7"), line("50.00", "S", "19") };
            },
            { "S 19 150.00 28.50", "S 7 10.00 0.70" } },
        DerivedCase { "RatesEqualByValue",
            [](Document& doc) {
                doc.lines = { line("100.00", "S", "19"), line("50.00", "S", "19.00") };
            },
            { "S 19 150.00 28.50" } },
        DerivedCase { "Allowance",
            [](Document& doc) {
                doc.lines = { line("100.00", "S", "19") };
                doc.allowances = { entry(false, "10.00", "S", "19") };
            },
            { "S 19 90.00 17.10" } },
        DerivedCase { "Charge",
            [](Document& doc) {
                doc.lines = { line("100.00", "S", "19") };
                doc.charges = { entry(true, "10.00", "S", "19") };
            },
            { "S 19 110.00 20.90" } },
        DerivedCase { "AllowanceWithoutRate",
            [](Document& doc) {
                doc.lines = { line("100.00", "S", "19") };
                doc.allowances = { entry(false, "10.00", "S", "19") };
                doc.allowances.first().vatRate.reset();
            },
            {} },
        DerivedCase { "AllowanceWithoutAmount",
            [](Document& doc) {
                doc.lines = { line("100.00", "S", "19") };
                doc.allowances = { entry(false, "10.00", "S", "19") };
                doc.allowances.first().amount.reset();
            },
            {} },
        DerivedCase { "QuantityWithoutTotal",
            [](Document& doc) {
                Document::Line counted;
                counted.quantity = d("2");
                counted.vat.rate = d("19");
                doc.lines = { line("100.00", "S", "19"), counted };
            },
            {} },
        DerivedCase { "TextLinesIgnored",
            [](Document& doc) {
                doc.lines = { line("100.00", "S", "19"), Document::Line() };
            },
            { "S 19 100.00 19.00" } },
        DerivedCase { "RoundsHalfAwayFromZero",
            [](Document& doc) {
                doc.lines = { line("0.10", "S", "5"), line("-0.10", "AE", "5") };
            },
            { "S 5 0.10 0.01", "AE 5 -0.10 -0.01" } },
        DerivedCase { "ZUGFeRD1CreditNoteSignsTheCharge",
            [](Document& doc) {
                doc.profile = EInvoiceProfile::zugferd1();
                doc.lines = { line("-100.00", "S", "19") };
                doc.charges = { entry(true, "10.00", "S", "19") };
            },
            { "S 19 -110.00 -20.90" } },
        DerivedCase { "OtherProfilesKeepTheChargeSign",
            [](Document& doc) {
                doc.profile = EInvoiceProfile::en16931();
                doc.lines = { line("-100.00", "S", "19") };
                doc.charges = { entry(true, "10.00", "S", "19") };
            },
            { "S 19 -90.00 -17.10" } },
        DerivedCase { "UBLCreditNoteNotSigned",
            [](Document& doc) {
                doc.syntax = Document::Syntax::ubl;
                doc.isCreditNoteSyntax = true;
                doc.lines = { line("100.00", "S", "19") };
            },
            { "S 19 100.00 19.00" } },
        DerivedCase { "AbsentCategoryIsItsOwnKey",
            [](Document& doc) {
                doc.lines = { line("10.00", "S", "19"), line("20.00", "S", "19") };
                doc.lines[1].vat.categoryCode.reset();
            },
            { "S 19 10.00 1.90", "<absent> 19 20.00 3.80" } }),
    [](const auto& info) { return std::string(info.param.name); });

struct VATTotalsCase
{
    const char* name;
    QList<std::pair<Document::Amount, Document::Text>> amounts;
    Document::Text documentCurrency;
    Document::Text taxCurrency;
    const char* vatTotal;
    const char* vatTotalCurrency;
    const char* inTaxCurrency;
};

class VATTotals : public ::testing::TestWithParam<VATTotalsCase>
{
};

TEST_P(VATTotals, TellTotalsApartByCurrency)
{
    Document::Totals totals;
    totals.applyVATTotals(GetParam().amounts, GetParam().documentCurrency, GetParam().taxCurrency);
    EXPECT_EQ(text(totals.vatTotal), QString::fromLatin1(GetParam().vatTotal));
    EXPECT_EQ(text(totals.vatTotalCurrency), QString::fromLatin1(GetParam().vatTotalCurrency));
    EXPECT_EQ(text(totals.vatTotalInTaxCurrency), QString::fromLatin1(GetParam().inTaxCurrency));
}

INSTANTIATE_TEST_SUITE_P(Table, VATTotals,
    ::testing::Values(VATTotalsCase { "DocumentAndForeign", { { d("100"), u"EUR"_qs }, { d("80"), u"GBP"_qs } },
                          u"EUR"_qs, std::nullopt, "100", "EUR", "80" },
        VATTotalsCase { "ForeignFirst", { { d("80"), u"GBP"_qs }, { d("100"), u"EUR"_qs } }, u"EUR"_qs, u"GBP"_qs,
            "100", "EUR", "80" },
        VATTotalsCase { "ForeignOnly", { { d("80"), u"GBP"_qs } }, u"EUR"_qs, std::nullopt, "80", "GBP", "<absent>" },
        VATTotalsCase { "ForeignOnlyInTaxCurrency", { { d("80"), u"GBP"_qs } }, u"EUR"_qs, u"GBP"_qs, "<absent>",
            "<absent>", "80" },
        VATTotalsCase { "TwoWithoutCurrency", { { d("100"), std::nullopt }, { d("95"), std::nullopt } }, u"EUR"_qs,
            std::nullopt, "100", "<absent>", "95" },
        VATTotalsCase { "NoDocumentCurrency", { { d("19.00"), u"EUR"_qs }, { d("4.75"), u"GBP"_qs } }, std::nullopt,
            std::nullopt, "19.00", "EUR", "4.75" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EInvoiceDocumentTest, CalendarDaysAreTheDaysWritten)
{
    EXPECT_EQ(Document::calendarDate(2024, 2, 29), QDate(2024, 2, 29));
    EXPECT_FALSE(Document::calendarDate(2023, 2, 29));
    EXPECT_FALSE(Document::calendarDate(2024, 4, 31));
    EXPECT_FALSE(Document::calendarDate(2024, 13, 1));
    EXPECT_FALSE(Document::calendarDate(2024, 1, 0));
    EXPECT_FALSE(Document::calendarDate(std::nullopt, 1, 1));
    // Whatever zone the machine is in, the day is the one written; as an instant it is 00:00 UTC.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Pacific/Kiritimati");
    const auto day = Document::calendarDate(2024, 3, 1);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->startOfDay(QTimeZone::utc()).toSecsSinceEpoch(), 1709251200);
    if (zone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
}

struct ProfileCase
{
    const char* identifier;
    EInvoiceProfile::Kind kind;
    const char* displayName;
    bool complete;
};

class ProfileDetection : public ::testing::TestWithParam<ProfileCase>
{
};

TEST_P(ProfileDetection, ByTheSpecificationIdentifier)
{
    const auto id
        = GetParam().identifier ? std::optional<QString>(QString::fromLatin1(GetParam().identifier)) : std::nullopt;
    const EInvoiceProfile profile = EInvoiceProfile::detect(id);
    EXPECT_EQ(profile.kind(), GetParam().kind);
    EXPECT_EQ(profile.displayName(), QString::fromUtf8(GetParam().displayName));
    EXPECT_EQ(profile.isCompleteInvoice(), GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileDetection,
    ::testing::Values(ProfileCase { "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0",
                          EInvoiceProfile::Kind::xrechnung, "XRechnung 3.0", true },
        ProfileCase { "urn:cen.eu:en16931:2017#compliant#urn:xoev-de:kosit:standard:xrechnung_2.3",
            EInvoiceProfile::Kind::xrechnung, "XRechnung 2.3", true },
        ProfileCase { "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:extension",
            EInvoiceProfile::Kind::xrechnung, "XRechnung", true },
        ProfileCase { "urn:cen.eu:en16931:2017#conformant#urn:factur-x.eu:1p0:extended", EInvoiceProfile::Kind::facturX,
            "Factur-X/ZUGFeRD EXTENDED", true },
        ProfileCase {
            "urn:factur-x.eu:1p0:minimum", EInvoiceProfile::Kind::facturX, "Factur-X/ZUGFeRD MINIMUM", false },
        ProfileCase {
            "urn:factur-x.eu:1p0:basicwl", EInvoiceProfile::Kind::facturX, "Factur-X/ZUGFeRD BASIC WL", false },
        ProfileCase { "urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basic", EInvoiceProfile::Kind::facturX,
            "Factur-X/ZUGFeRD BASIC", true },
        ProfileCase { "urn:cen.eu:en16931:2017#conformant#urn:zugferd.de:2p0:minimum:basic",
            EInvoiceProfile::Kind::facturX, "Factur-X/ZUGFeRD MINIMUM", false },
        ProfileCase { "urn:zugferd.de:2p1:comfort", EInvoiceProfile::Kind::facturX, "Factur-X/ZUGFeRD EN 16931", true },
        ProfileCase { "urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0",
            EInvoiceProfile::Kind::peppolBIS, "Peppol BIS Billing 3.0", true },
        ProfileCase { "URN:FERD:CROSSINDUSTRYDOCUMENT:INVOICE:1P0:COMFORT", EInvoiceProfile::Kind::zugferd1,
            "ZUGFeRD 1.0", true },
        ProfileCase { " urn:cen.eu:en16931:2017 \n", EInvoiceProfile::Kind::en16931, "EN 16931", true },
        ProfileCase { "urn:example:other", EInvoiceProfile::Kind::unknown, "Unbekanntes Profil", true },
        ProfileCase { "   ", EInvoiceProfile::Kind::unknown, "Unbekanntes Profil", true },
        ProfileCase { nullptr, EInvoiceProfile::Kind::unknown, "Unbekanntes Profil", true }));

TEST(EInvoiceDocumentTest, SummaryNamesProfileAndSyntax)
{
    Document document;
    document.syntax = Document::Syntax::ubl;
    document.customizationID = u"urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0"_qs;
    document.profile = EInvoiceProfile::detect(document.customizationID);
    EXPECT_EQ(document.formatSummary(), u"XRechnung 3.0 · UBL");
    document.isCreditNoteSyntax = true;
    EXPECT_EQ(document.formatSummary(), u"XRechnung 3.0 · UBL CreditNote");
    document.syntax = Document::Syntax::cii;
    document.customizationID = u"urn:example"_qs;
    document.profile = EInvoiceProfile::detect(document.customizationID);
    EXPECT_EQ(document.formatSummary(), u"Unbekanntes Profil · CII");
    document.customizationID.reset();
    EXPECT_EQ(document.formatSummary(), u"CII");
}

TEST(EInvoiceDocumentTest, CompactIdentifiersDropAllWhitespace)
{
    EXPECT_EQ(Document::compactIdentifier(u"DE89 3704 0044\t0532\u00A00130 00"_qs), u"DE89370400440532013000");
    EXPECT_FALSE(Document::compactIdentifier(u"   "_qs));
    EXPECT_FALSE(Document::compactIdentifier(std::nullopt));
}

TEST(EInvoiceDocumentTest, SyntaxLabels)
{
    EXPECT_EQ(Document::syntaxFromLabel(u"UN/CEFACT CII"_qs), Document::Syntax::cii);
    EXPECT_EQ(Document::syntaxFromLabel(u"OASIS UBL"_qs), Document::Syntax::ubl);
    EXPECT_FALSE(Document::syntaxFromLabel(u"UBL"_qs));
    EXPECT_EQ(Document::syntaxLabel(Document::Syntax::ubl), u"OASIS UBL");
}

} // namespace
