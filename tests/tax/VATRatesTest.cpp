// VAT rates, regions, choices and the statutory exemption reasons.
#include "TaxTestSupport.h"

#include "store/LocalizedStrings.h"
#include "tax/CompanyCountry.h"
#include "tax/CurrencyStore.h"
#include "tax/TaxRegion.h"
#include "tax/VATBreakdownRow.h"
#include "tax/VATChoice.h"
#include "tax/VATExemption.h"
#include "tax/VATExemptionReason.h"
#include "tax/VATRate.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks VAT rates as numbers and as text, the choices offered for a rate list, the breakdown rows
// and the exemption reasons with their codes. Rates are fractions, so 0.19 means 19 %, and a
// preset's label joins the rate, the region's tax word and the number style of a language. The two
// helpers here reduce a region's presets to plain lists, keeping the order, so that values and
// labels can be compared apart. Interface language and active company country are shared by the
// whole test program, and some tests change them.
QList<double> ratesOf(TaxRegion region)
{
    QList<double> result;
    for (const VATRate& rate : region.presetRates(DocumentLanguage::german))
        result.append(rate.rate);
    return result;
}

QStringList labelsOf(TaxRegion region, DocumentLanguage language)
{
    QStringList result;
    for (const VATRate& rate : region.presetRates(language))
        result.append(rate.label);
    return result;
}

} // namespace

// The standard and reduced rates in force as published by the tax administrations:
// - DE, AT, FR, LU, NL: European Commission, Taxes in Europe Database (TEDB), "VAT rates applied in
//   the Member States" — DE 19/7; AT 20/13/10; FR 20/10/5.5/2.1; LU 17/14/8/3 (from 1 January 2024,
//   after the temporary 16/13/7/3 of 2023); NL 21/9.
// - AT 4.9 %: UStG 1994 as amended for basic foodstuffs from 1 July 2026 (Federal Ministry of
//   Finance, reduced rate of 4.9 % on a defined basket of food).
// - CH: Federal Tax Administration (ESTV), rates from 1 January 2024: 8.1 % normal, 3.8 % special
//   rate for accommodation, 2.6 % reduced.
TEST(VATRateTest, PresetRatesMatchThePublishedRates)
{
    EXPECT_EQ(ratesOf(TaxRegion::germany), QList<double>({ 0.19, 0.07, 0 }));
    EXPECT_EQ(ratesOf(TaxRegion::austria), QList<double>({ 0.2, 0.13, 0.1, 0.049, 0 }));
    EXPECT_EQ(ratesOf(TaxRegion::switzerland), QList<double>({ 0.081, 0.038, 0.026, 0 }));
    EXPECT_EQ(ratesOf(TaxRegion::france), QList<double>({ 0.2, 0.1, 0.055, 0.021, 0 }));
    EXPECT_EQ(ratesOf(TaxRegion::luxembourg), QList<double>({ 0.17, 0.14, 0.08, 0.03, 0 }));
    EXPECT_EQ(ratesOf(TaxRegion::netherlands), QList<double>({ 0.21, 0.09, 0 }));
    EXPECT_EQ(ratesOf(TaxRegion::custom), QList<double>({ 0.19, 0 }));
}

TEST(VATRateTest, PresetLabelsPerLanguage)
{
    const QString exempt = QStringLiteral("0 % (steuerfrei)");
    EXPECT_EQ(labelsOf(TaxRegion::austria, DocumentLanguage::german),
        QStringList({ "20 % USt.", "13 % USt.", "10 % USt.", "4,9 % USt.", exempt }));
    // Swiss labels have a decimal point even in German, where the Austrian ones above have a
    // comma.
    EXPECT_EQ(labelsOf(TaxRegion::switzerland, DocumentLanguage::german),
        QStringList({ "8.1 % MWST", "3.8 % MWST", "2.6 % MWST", exempt }));
    EXPECT_EQ(labelsOf(TaxRegion::france, DocumentLanguage::german).last(), QStringLiteral("0 % (exonéré)"));
    EXPECT_EQ(labelsOf(TaxRegion::france, DocumentLanguage::english),
        QStringList({ "20% VAT", "10% VAT", "5.5% VAT", "2.1% VAT", "0% (tax-exempt)" }));
    EXPECT_EQ(labelsOf(TaxRegion::custom, DocumentLanguage::german), QStringList({ "19 %", exempt }));
    EXPECT_EQ(labelsOf(TaxRegion::netherlands, DocumentLanguage::dutch).first(), QStringLiteral("21% btw"));
    // The standard rate equals the region's first German preset, label included. The outer
    // parentheses protect the comma in the braces from the macro.
    EXPECT_EQ(CompanyCountry(CompanyCountry::switzerland).standardVATRate(), (VATRate { 0.081, "8.1 % MWST" }));
    EXPECT_EQ(CompanyCountry(CompanyCountry::luxembourg).standardVATRate(), (VATRate { 0.17, "17 % MwSt." }));
}

TEST(VATRateTest, StandardRateOfACountryKeepsItsLabelInEveryInterfaceLanguage)
{
    // The labels below are expected unchanged although the interface is now English: they belong
    // to the company's country and must not vary with the screen language.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    EXPECT_EQ(CompanyCountry(CompanyCountry::germany).standardVATRate(), (VATRate { 0.19, "19 % MwSt." }));
    EXPECT_EQ(CompanyCountry(CompanyCountry::netherlands).standardVATRate(), (VATRate { 0.21, "21 % MwSt." }));
    EXPECT_EQ(CompanyCountry(CompanyCountry::france).standardVATRate(), (VATRate { 0.2, "20 % TVA" }));
    LocalizedStrings::setInterfaceLanguage(QString());
}

TEST(VATRateTest, TaxWords)
{
    // One word for each of the first six regions, in the order of allCases. The loop ends with
    // this list, so custom, the seventh, is checked on its own below.
    const QStringList german = { "MwSt.", "USt.", "MWST", "TVA", "MwSt.", "MwSt." };
    for (int i = 0; i < german.size(); ++i)
        EXPECT_EQ(TaxRegion::allCases().at(i).taxWord(DocumentLanguage::german), german.at(i));
    EXPECT_EQ(TaxRegion(TaxRegion::austria).taxWord(DocumentLanguage::french), QStringLiteral("TVA"));
    EXPECT_EQ(TaxRegion(TaxRegion::custom).taxWord(DocumentLanguage::german), QStringLiteral("Steuer"));
    EXPECT_EQ(TaxRegion(TaxRegion::custom).taxWord(DocumentLanguage::english), QStringLiteral("Tax"));
}

// The number is written in hundredths of a percent without trailing zeros, but a zero inside is
// kept: 0.0705 gives 7,05 and 0.1 gives 10. Rounding is needed because 0.07 times 100 is slightly
// more than 7 in binary doubles. Infinity, NaN and a value as large as 1e8 come out as 0.
TEST(VATRateTest, PercentNumbers)
{
    struct Case
    {
        double rate;
        const char* expected;
    };
    const Case cases[] = {
        { 0.07, "7" }, { 0.049, "4,9" }, { 0.0775, "7,75" }, { 0.0705, "7,05" }, { 0, "0" }, { -0.19, "-19" },
        { 0.055, "5,5" }, { 0.1, "10" }, { 0.19, "19" }, { 0.0275, "2,75" },
        { std::numeric_limits<double>::infinity(), "0" }, { std::numeric_limits<double>::quiet_NaN(), "0" },
        { 1e8, "0" }, // 10^12 hundredths of a percent
    };
    for (const Case& c : cases)
        EXPECT_EQ(VATRate::percentNumber(c.rate, QStringLiteral(",")), QString::fromLatin1(c.expected)) << c.rate;
}

TEST(VATRateTest, PercentLabelsUseTheLanguagesNumberStyle)
{
    // Of these languages German and French put a space before the percent sign, while Dutch,
    // English and Polish do not; only English has a decimal point.
    EXPECT_EQ(VATRate::percentLabel(0.19, DocumentLanguage::german), QStringLiteral("19 %"));
    EXPECT_EQ(VATRate::percentLabel(0.081, DocumentLanguage::french), QStringLiteral("8,1 %"));
    EXPECT_EQ(VATRate::percentLabel(0.081, DocumentLanguage::dutch), QStringLiteral("8,1%"));
    EXPECT_EQ(VATRate::percentLabel(0.081, DocumentLanguage::english), QStringLiteral("8.1%"));
    EXPECT_EQ(VATRate::percentLabel(0.049, DocumentLanguage::polish), QStringLiteral("4,9%"));
}

// Rates follow the language, and in German the Swiss documents' form: a Swiss company's screens say
// "8.1 %" as its PDFs do, beside amounts written "CHF 1’850.50".
TEST(VATRateTest, RatesAreWrittenInTheLanguagesStyleAndTheSwissDocumentsForm)
{
    EXPECT_EQ(TaxRegion(TaxRegion::switzerland).percentLabel(0.081, DocumentLanguage::german), QStringLiteral("8.1 %"));
    EXPECT_EQ(TaxRegion(TaxRegion::switzerland).percentLabel(0.081, DocumentLanguage::english), QStringLiteral("8.1%"));
    EXPECT_EQ(TaxRegion(TaxRegion::austria).percentLabel(0.049, DocumentLanguage::german), QStringLiteral("4,9 %"));

    // screenLabel and screenTaxWord take no region. They follow this shared setting, so each
    // change here shows in the next call.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    EXPECT_EQ(VATRate::screenLabel(0.026), QStringLiteral("2.6 %"));
    EXPECT_EQ(VATRate::screenTaxWord(), QStringLiteral("MWST"));
    EXPECT_TRUE(CurrencyStore::format(1850.5).contains(QStringLiteral("1’850.50"))) << qPrintable(CurrencyStore::format(1850.5));
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("AT"));
    EXPECT_EQ(VATRate::screenTaxWord(), QStringLiteral("USt."));
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
    EXPECT_EQ(VATRate::screenLabel(0.026), QStringLiteral("2,6 %"));
    EXPECT_EQ(VATRate::screenTaxWord(), QStringLiteral("MwSt."));
    // Clears the shared setting so that later tests do not inherit a country; the label then has
    // the ordinary German form.
    CurrencyStore::setActiveCompanyCountry(std::nullopt);
    EXPECT_EQ(VATRate::screenLabel(0.19), QStringLiteral("19 %"));
}

TEST(VATRateTest, LabelOfAnyRateSearchesAllRegionsInOrder)
{
    // Austria and France both have 20 %, and Austria comes first in the region order, so its tax
    // word wins.
    EXPECT_EQ(VATRate::labelFor(0.2, DocumentLanguage::german), QStringLiteral("20 % USt."));
    EXPECT_EQ(VATRate::labelFor(0.0705, DocumentLanguage::german), QStringLiteral("7 % MwSt.")); // within 0.001
    // The nearest presets, 0.07 and 0.08, are 0.005 away and outside the tolerance, so only the
    // number is written, without a tax word.
    EXPECT_EQ(VATRate::labelFor(0.075, DocumentLanguage::german), QStringLiteral("7,5 %"));
}

TEST(VATRateTest, JSONForm)
{
    const QList<VATRate> rates = { { 0.19, "19 %" }, { 0.0, "0 %" } };
    EXPECT_EQ(VATRate::decodeList(VATRate::encodeList(rates)), rates);
    // One entry without its label makes the whole list unreadable; the entry is not skipped or
    // filled in.
    EXPECT_FALSE(VATRate::decodeList(QByteArray(R"([{"rate":0.19}])")));
    EXPECT_FALSE(VATRate::decodeList(QByteArray("not json")));
}

TEST(VATChoiceTest, ChoicesOfARateList)
{
    auto identities = [](const QList<VATChoice>& choices) {
        QStringList result;
        for (const VATChoice& choice : choices)
            result.append(choice.identity());
        return result;
    };
    // The list has no zero rate, so one is added after the given rates, and exempt closes the
    // list.
    EXPECT_EQ(identities(VATChoice::choices({ { 0.19, "" }, { 0.07, "" } })),
        QStringList({ "0.19", "0.07", "0.0", "exempt" }));
    // A zero rate already in the list stays in its place and is not added a second time.
    EXPECT_EQ(identities(VATChoice::choices({ { 0.19, "" }, { 0, "" }, { 0.07, "" } })),
        QStringList({ "0.19", "0.0", "0.07", "exempt" }));
    EXPECT_EQ((VATChoice { 0.055, false }.identity()), QStringLiteral("0.055"));
    // Exempt and zero-rated both carry no tax but are different cases in law, so they must not
    // compare equal.
    EXPECT_FALSE(VATChoice::exempt() == (VATChoice { 0, false }));
    // 0.0 and -0.0 compare equal as doubles, and equal keys need equal hashes, or a lookup in a
    // QHash or QSet can miss.
    EXPECT_EQ(qHash(VATChoice { 0.0, false }), qHash(VATChoice { -0.0, false }));
}

TEST(VATChoiceTest, Labels)
{
    const QList<VATRate> german = TaxRegion(TaxRegion::germany).presetRates(DocumentLanguage::german);
    EXPECT_EQ((VATChoice { 0.0700001, false }.longLabel(german)), QStringLiteral("7 % MwSt."));
    EXPECT_EQ((VATChoice { 0.075, false }.longLabel(german)), QStringLiteral("7,5 %"));
    // The list holds a zero preset too, but the text for a zero-rated choice comes from the string
    // table, not from that preset's label.
    EXPECT_EQ((VATChoice { 0, false }.longLabel(german)), LocalizedStrings::text(QStringLiteral("vat.zeroRated.long")));
    EXPECT_EQ(VATChoice::exempt().longLabel(german), LocalizedStrings::text(QStringLiteral("vat.exempt.long")));
    EXPECT_EQ((VATChoice { 0.19, false }.summaryText(std::nullopt)), QStringLiteral("MwSt. 19 %"));
    EXPECT_EQ((VATChoice { 0.081, false }.summaryText(TaxRegion::switzerland)), QStringLiteral("MWST 8.1 %"));
    EXPECT_EQ(VATChoice::exempt().summaryText(TaxRegion::germany),
        LocalizedStrings::text(QStringLiteral("vat.exempt.summary")));
}

TEST(VATBreakdownRowTest, RowsFromCategories)
{
    // A type made up for the test. rows can accept it because it is a template that reads members
    // by name, so no real totals calculation is needed here.
    struct Category
    {
        double rate;
        QString categoryCode;
        double lineNet;
        double allowance;
        double tax;
    };
    const QList<Category> categories = { { 0.19, "S", 100, 10, 17.1 }, { 0, "E", 50, 5, 0 } };
    const QList<VATBreakdownRow> rows = VATBreakdownRow::rows(categories);
    ASSERT_EQ(rows.size(), 2);
    // The net amount is lineNet minus allowance, 100 - 10 = 90, and 19 % of 90 gives the tax of
    // 17.1.
    EXPECT_EQ(rows.at(0), (VATBreakdownRow { 0.19, 90, 17.1, false }));
    // Category code E sets the exempt flag: 50 - 5 = 45 remains as the net amount, and the
    // identity is "exempt", not the "0.0" of a zero rate.
    EXPECT_EQ(rows.at(1), (VATBreakdownRow { 0, 45, 0, true }));
    EXPECT_EQ(rows.at(1).identity(), QStringLiteral("exempt"));
}

// The VATEX codes of the CEF "VAT exemption reason code" list (VATEX, as used by the EN 16931
// validation artefacts of CEN/TC 434; VATEX-EU-135-1 since version 8 of the list). Only the codes of
// the articles the reasons cite are listed here.
TEST(VATExemptionReasonTest, CodesAreInTheOfficialVATEXList)
{
    // Membership in this set catches a mistyped code. It cannot tell whether a valid code belongs
    // to the right reason, which the pairs further down check for a selection of reasons.
    const QSet<QString> official = {
        "VATEX-EU-132",
        "VATEX-EU-132-1A",
        "VATEX-EU-132-1B",
        "VATEX-EU-132-1C",
        "VATEX-EU-132-1D",
        "VATEX-EU-132-1E",
        "VATEX-EU-132-1F",
        "VATEX-EU-132-1G",
        "VATEX-EU-132-1H",
        "VATEX-EU-132-1I",
        "VATEX-EU-132-1J",
        "VATEX-EU-132-1K",
        "VATEX-EU-132-1L",
        "VATEX-EU-132-1M",
        "VATEX-EU-132-1N",
        "VATEX-EU-132-1O",
        "VATEX-EU-132-1P",
        "VATEX-EU-132-1Q",
        "VATEX-EU-135-1",
        "VATEX-FR-CGI261-1",
        "VATEX-FR-CGI261-2",
        "VATEX-FR-CGI261-3",
        "VATEX-FR-CGI261-4",
        "VATEX-FR-CGI261-5",
        "VATEX-FR-CGI261-7",
        "VATEX-FR-CGI261-8",
        "VATEX-FR-CGI261A",
        "VATEX-FR-CGI261B",
        "VATEX-FR-CGI261C-1",
        "VATEX-FR-CGI261C-2",
        "VATEX-FR-CGI261C-3",
        "VATEX-FR-CGI261D-1",
        "VATEX-FR-CGI261D-1BIS",
        "VATEX-FR-CGI261D-2",
        "VATEX-FR-CGI261D-3",
        "VATEX-FR-CGI261D-4",
    };
    for (VATExemptionReason reason : VATExemptionReason::allCases()) {
        if (const std::optional<QString> code = reason.vatexCode()) {
            EXPECT_TRUE(official.contains(*code)) << qPrintable(*code);
        }
    }
    // The articles of Directive 2006/112/EC behind the codes: 132(1)(c) medical care, (g) welfare,
    // (i) education, (n) culture; 135(1) finance, insurance and letting of immovable property.
    using R = VATExemptionReason;
    const QList<QPair<R, QString>> expected = {
        { R::deMedical, "VATEX-EU-132-1C" },
        { R::deCare, "VATEX-EU-132-1G" },
        { R::deEducation, "VATEX-EU-132-1I" },
        { R::deCulture, "VATEX-EU-132-1N" },
        { R::deRental, "VATEX-EU-135-1" },
        { R::atInsurance, "VATEX-EU-135-1" },
        { R::frMedical, "VATEX-FR-CGI261-4" },
        { R::frRental, "VATEX-FR-CGI261D-2" },
        { R::frInsurance, "VATEX-FR-CGI261C-2" },
        { R::frFinancial, "VATEX-FR-CGI261C-1" },
        { R::luMedical, "VATEX-EU-132-1C" },
        { R::nlEducation, "VATEX-EU-132-1I" },
    };
    for (const auto& [reason, code] : expected)
        EXPECT_EQ(reason.vatexCode(), code) << qPrintable(reason.rawValue());
    // The Swiss reasons carry no code, since the codes cite EU and French law.
    for (R reason : VATExemptionReason::reasons(CompanyCountry::switzerland))
        EXPECT_FALSE(reason.vatexCode());
    EXPECT_FALSE(VATExemptionReason(R::nlAuthors).vatexCode());
}

TEST(VATExemptionReasonTest, ThirtyFourReasonsByCountry)
{
    EXPECT_EQ(VATExemptionReason::allCases().size(), 34);
    // In the order DE, AT, CH, FR, LU, NL. The numbers add up to the 34 above, so a new reason has
    // to be counted in both places.
    const QList<int> perCountry = { 7, 5, 6, 5, 5, 6 };
    for (int i = 0; i < perCountry.size(); ++i)
        EXPECT_EQ(VATExemptionReason::reasons(CompanyCountry::allCases().at(i)).size(), perCountry.at(i));
    QSet<QString> keys;
    for (VATExemptionReason reason : VATExemptionReason::allCases()) {
        keys.insert(reason.rawValue());
        EXPECT_EQ(VATExemptionReason::fromRawValue(reason.rawValue()), reason);
        EXPECT_FALSE(reason.shortName().isEmpty());
        EXPECT_TRUE(reason.legalText().endsWith(QLatin1Char('.')));
    }
    // A set drops duplicates, so 34 keys mean that no two reasons share a raw value.
    EXPECT_EQ(keys.size(), 34);
    const VATExemptionReason care = VATExemptionReason::deCare;
    EXPECT_EQ(care.shortName(), QStringLiteral("Betreuung und Pflege (§ 4 Nr. 16 UStG)"));
    EXPECT_EQ(care.legalText(), QStringLiteral("Steuerfreie Betreuungs- oder Pflegeleistung nach § 4 Nr. 16 UStG."));
    EXPECT_EQ(VATExemptionReason(VATExemptionReason::frRental).legalText(),
        QStringLiteral("Exonération de TVA, article 261 D, 2° du CGI."));
    EXPECT_EQ(VATExemptionReason::reasons(CompanyCountry::netherlands).last(), VATExemptionReason::nlAuthors);
}

TEST(VATExemptionTest, StoredValue)
{
    // Blanks and line ends around the stored text are ignored before it is matched with a preset's
    // key.
    EXPECT_EQ(VATExemption::fromStoredValue(QStringLiteral("  de.4.16 \n")),
        VATExemption::preset(VATExemptionReason::deCare));
    // Only a whole key matches: the extra letter makes this free text, not the preset de.4.16 with
    // a remainder.
    EXPECT_EQ(
        VATExemption::fromStoredValue(QStringLiteral("de.4.16a")), VATExemption::custom(QStringLiteral("de.4.16a")));
    EXPECT_FALSE(VATExemption::fromStoredValue(QStringLiteral("   ")));
    EXPECT_FALSE(VATExemption::fromStoredValue(std::nullopt));
    EXPECT_EQ(VATExemption::preset(VATExemptionReason::atInsurance).vatexCode(), QStringLiteral("VATEX-EU-135-1"));
    EXPECT_FALSE(VATExemption::custom(QStringLiteral("frei")).vatexCode());
    // A custom text that happens to equal a key is still no preset, although reading the same text
    // from storage yields the preset.
    EXPECT_FALSE(VATExemption::custom(QStringLiteral("de.4.16")) == VATExemption::preset(VATExemptionReason::deCare));
    EXPECT_EQ(VATExemption::preset(VATExemptionReason::deCare).storedValue(), QStringLiteral("de.4.16"));
}
