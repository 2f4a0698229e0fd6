// The company catalogues: countries, legal forms, register fields, and the tax-mode names and
// legal notes in every company country and document language.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "company/LegalForm.h"
#include "company/RegistrationFieldConfig.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "tax/CompanyCountry.h"
#include "tax/Currency.h"
#include "tax/TaxMode.h"

#include <QSet>

#include <gtest/gtest.h>

using C = CompanyCountry;

namespace {

// Expected texts are held against the catalogues of countries, currencies, legal forms, register
// fields and tax modes. They are written as char16_t literals, which text() turns into QString, so
// accents and flags are compared exactly. The interface language is state of the whole process,
// and the tests that change it set German again because the tables hold German texts. The document
// language is passed as an argument and needs no reset. One table of tax-mode texts serves three
// tests and the set of wordings that stay untranslated.
QString text(const char16_t* value)
{
    return QString::fromUtf16(value);
}

} // namespace

TEST(CompanyCountryCatalogueTest, TheSixCountries)
{
    // The rows stand in the order of allCases(), because the loop below pairs them by position.
    const struct
    {
        C country;
        const char16_t *code, *name, *flag, *taxNumber, *vatID;
        double rate;
        const char16_t* rateLabel;
    } rows[] = {
        { C::germany, u"DE", u"Deutschland", u"🇩🇪", u"Steuernummer", u"USt-IdNr.", 0.19, u"19 % MwSt." },
        { C::austria, u"AT", u"Österreich", u"🇦🇹", u"Steuernummer", u"UID-Nummer", 0.2, u"20 % USt." },
        { C::switzerland, u"CH", u"Schweiz", u"🇨🇭", u"UID", u"MWST-Nr.", 0.081, u"8.1 % MWST" },
        { C::france, u"FR", u"Frankreich", u"🇫🇷", u"Numéro fiscal (SPI)", u"N° TVA intracommunautaire", 0.2,
            u"20 % TVA" },
        { C::luxembourg, u"LU", u"Luxemburg", u"🇱🇺", u"Matricule", u"N° TVA", 0.17, u"17 % MwSt." },
        { C::netherlands, u"NL", u"Niederlande", u"🇳🇱", u"Omzetbelastingnummer", u"Btw-id", 0.21, u"21 % MwSt." },
    };
    // An assertion rather than an expectation: the loop reads six positions, and with a shorter
    // list it would reach past the end.
    ASSERT_EQ(C::allCases().size(), 6);
    for (qsizetype i = 0; i < 6; ++i) {
        const auto& row = rows[i];
        const C country = row.country;
        EXPECT_EQ(C::allCases().at(i), country);
        EXPECT_EQ(country.rawValue(), text(row.code));
        EXPECT_EQ(C::fromRawValue(text(row.code)), country);
        // The exact lookup is strict about case: "de" finds nothing, although DE is Germany.
        // Reading a stored value, further down, is more lenient.
        EXPECT_EQ(C::fromRawValue(text(row.code).toLower()), std::nullopt);
        EXPECT_EQ(country.displayName(), text(row.name));
        EXPECT_EQ(country.flag(), text(row.flag));
        EXPECT_EQ(country.taxNumberLabel(), text(row.taxNumber));
        EXPECT_EQ(country.vatIDLabel(), text(row.vatID));
        // Rates are fractions, not percentages: the Swiss 8.1 % is 0.081. The comparison allows
        // for the rounding of floating-point numbers.
        EXPECT_DOUBLE_EQ(country.standardVATRate().rate, row.rate);
        EXPECT_EQ(country.standardVATRate().label, text(row.rateLabel));
    }
    // An unknown or empty stored country counts as Germany.
    for (const char* stored : { "", "de ", "US", "xx" })
        EXPECT_EQ(C::fromStored(QString::fromLatin1(stored)), C::germany) << stored;
    // Lower case is accepted here and gives Luxembourg, not the German fallback, so case is
    // ignored when a stored value is read.
    EXPECT_EQ(C::fromStored(QStringLiteral("lu")), C::luxembourg);

    EXPECT_EQ(Currency::fromRawValue(u"EUR"), Currency::eur);
    EXPECT_EQ(Currency::fromRawValue(u"CHF"), Currency::chf);
    // Currency codes are matched exactly, like country codes, and a miss is reported as no value
    // instead of a default.
    EXPECT_EQ(Currency::fromRawValue(u"chf"), std::nullopt);
    EXPECT_EQ(Currency(Currency::chf).rawValue(), QStringLiteral("CHF"));
}

TEST(LegalFormTest, CataloguesOfEveryCountry)
{
    // Each row is one legal form, and within a country the order of the rows is the order expected
    // from the catalogue. The same identifier may occur in several countries with other names or
    // roles: "sarl" has Gérant in France and Geschäftsführer in Luxembourg.
    const struct
    {
        C country;
        const char16_t *id, *displayName, *representative;
    } rows[] = {
        { C::germany, u"einzelunternehmen", u"Einzelunternehmen", u"Inhaber" },
        { C::germany, u"freiberufler", u"Freiberufler", u"Inhaber" },
        { C::germany, u"ek", u"e.K.", u"Inhaber" },
        { C::germany, u"gbr", u"GbR", u"Geschäftsführer" },
        { C::germany, u"ohg", u"OHG", u"Geschäftsführer" },
        { C::germany, u"kg", u"KG", u"Geschäftsführer" },
        { C::germany, u"gmbhcokg", u"GmbH & Co. KG", u"Geschäftsführer" },
        { C::germany, u"ugcokg", u"UG (haftungsbeschränkt) & Co. KG", u"Geschäftsführer" },
        { C::germany, u"gmbh", u"GmbH", u"Geschäftsführer" },
        { C::germany, u"ug", u"UG (haftungsbeschränkt)", u"Geschäftsführer" },
        { C::germany, u"ag", u"AG", u"Vorstandsvorsitzender" },
        { C::germany, u"sonstige", u"Sonstige", u"Vertretungsberechtigte Person" },
        { C::austria, u"einzelunternehmen", u"Einzelunternehmen", u"Inhaber" },
        { C::austria, u"gesbr", u"GesbR", u"Geschäftsführer" },
        { C::austria, u"og", u"OG", u"Geschäftsführer" },
        { C::austria, u"kg", u"KG", u"Geschäftsführer" },
        { C::austria, u"gmbh", u"GmbH", u"Geschäftsführer" },
        { C::austria, u"ag", u"AG", u"Vorstandsvorsitzender" },
        { C::austria, u"sonstige", u"Sonstige", u"Vertretungsberechtigte Person" },
        { C::switzerland, u"einzelunternehmen", u"Einzelunternehmen", u"Inhaber" },
        { C::switzerland, u"kollektivgesellschaft", u"Kollektivgesellschaft", u"Geschäftsführer" },
        { C::switzerland, u"kommanditgesellschaft", u"Kommanditgesellschaft", u"Geschäftsführer" },
        { C::switzerland, u"gmbh", u"GmbH", u"Geschäftsführer" },
        { C::switzerland, u"ag", u"AG", u"Verwaltungsratspräsident" },
        { C::switzerland, u"sonstige", u"Sonstige", u"Vertretungsberechtigte Person" },
        { C::france, u"auto_entrepreneur", u"Auto-entrepreneur", u"Propriétaire" },
        { C::france, u"ei", u"EI (Entreprise individuelle)", u"Propriétaire" },
        { C::france, u"eurl", u"EURL", u"Gérant" },
        { C::france, u"sarl", u"SARL", u"Gérant" },
        { C::france, u"sas", u"SAS", u"Président" },
        { C::france, u"sasu", u"SASU", u"Président" },
        { C::france, u"sa", u"SA", u"Président" },
        { C::france, u"sonstige", u"Sonstige", u"Vertretungsberechtigte Person" },
        { C::luxembourg, u"einzelunternehmen", u"Entreprise individuelle", u"Inhaber" },
        { C::luxembourg, u"sarl", u"SARL", u"Geschäftsführer" },
        { C::luxembourg, u"sarls", u"SARL-S", u"Geschäftsführer" },
        { C::luxembourg, u"sa", u"SA", u"Verwaltungsratspräsident" },
        { C::luxembourg, u"sas", u"SAS", u"Vertretungsberechtigte Person" },
        { C::luxembourg, u"snc", u"SNC", u"Geschäftsführer" },
        { C::luxembourg, u"secs", u"SECS", u"Geschäftsführer" },
        { C::luxembourg, u"sc", u"SC (société coopérative)", u"Geschäftsführer" },
        { C::luxembourg, u"sonstige", u"Sonstige", u"Vertretungsberechtigte Person" },
        { C::netherlands, u"einzelunternehmen", u"Eenmanszaak", u"Inhaber" },
        { C::netherlands, u"vof", u"V.O.F.", u"Geschäftsführer" },
        { C::netherlands, u"cv", u"C.V.", u"Geschäftsführer" },
        { C::netherlands, u"maatschap", u"Maatschap", u"Geschäftsführer" },
        { C::netherlands, u"bv", u"B.V.", u"Geschäftsführer" },
        { C::netherlands, u"nv", u"N.V.", u"Geschäftsführer" },
        { C::netherlands, u"cooperatie", u"Coöperatie", u"Geschäftsführer" },
        { C::netherlands, u"stichting", u"Stichting", u"Vertretungsberechtigte Person" },
        { C::netherlands, u"vereniging", u"Vereniging", u"Vertretungsberechtigte Person" },
        { C::netherlands, u"sonstige", u"Sonstige", u"Vertretungsberechtigte Person" },
    };
    // One list for each country. The country itself serves as the index, so its values must run
    // from 0 to 5, and a further country needs a larger array here.
    QList<LegalForm> expected[6];
    for (const auto& row : rows)
        expected[row.country].append({ text(row.id), text(row.displayName), text(row.representative) });
    // Goes through the countries and not the rows, so a country whose rows were forgotten would
    // show up as a difference.
    for (C country : C::allCases()) {
        // Comparing whole lists checks order, number and all texts at once; a form added to the
        // catalogue needs its row above.
        EXPECT_EQ(LegalForm::forms(country), expected[country]) << qPrintable(country.rawValue());
        // The catch-all form closes the list in each country, so new forms belong before it.
        EXPECT_EQ(LegalForm::forms(country).last().id, QStringLiteral("sonstige"));
    }
    // Fixed totals guard against a form being removed from the catalogue and the table together.
    EXPECT_EQ(LegalForm::forms(C::germany).size(), 12);
    EXPECT_EQ(LegalForm::forms(C::netherlands).size(), 10);

    // The search covers only the given country: "gmbh" exists in three of the catalogues but not
    // in the French one.
    EXPECT_EQ(LegalForm::find(QStringLiteral("gmbh"), C::france), std::nullopt);
    // Identifiers are compared exactly, so the display name GmbH is not accepted in place of
    // "gmbh".
    EXPECT_EQ(LegalForm::find(QStringLiteral("GmbH"), C::germany), std::nullopt);
    for (C country : C::allCases())
        EXPECT_EQ(LegalForm::find(QStringLiteral("sonstige"), country)->displayName, QStringLiteral("Sonstige"));
    // The same identifier gives two different roles here and two lines below, so an identifier
    // means nothing without its country.
    EXPECT_EQ(LegalForm::find(QStringLiteral("sas"), C::luxembourg)->representativeLabel,
        QStringLiteral("Vertretungsberechtigte Person"));
    EXPECT_EQ(LegalForm::find(QStringLiteral("sas"), C::france)->representativeLabel, QStringLiteral("Président"));
}

TEST(LegalFormTest, RolesFollowTheInterfaceLanguageExceptTheFrenchOnes)
{
    // The language has to be set before the lookups, because a form takes its texts at the moment
    // it is found.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    const LegalForm german = *LegalForm::find(QStringLiteral("gmbh"), C::germany);
    const LegalForm french = *LegalForm::find(QStringLiteral("sarl"), C::france);
    const LegalForm other = *LegalForm::find(QStringLiteral("sonstige"), C::france);
    // German is restored before the checks. The three forms keep their English texts all the same,
    // since they hold finished strings and do not look them up again.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    EXPECT_EQ(german.representativeLabel, QStringLiteral("Managing director"));
    // The abbreviation is a name in law and stays as it is, while the role next to it is
    // translated.
    EXPECT_EQ(german.displayName, QStringLiteral("GmbH"));
    // The French role is kept in its own language whatever the interface speaks.
    EXPECT_EQ(french.representativeLabel, QStringLiteral("Gérant"));
    // Even in the French catalogue the catch-all form is not a French term, so its name follows
    // the interface.
    EXPECT_EQ(other.displayName, QStringLiteral("Other"));
}

TEST(LegalFormTest, ManagementKindOnlyForGermanCompanies)
{
    using K = ManagementKind;
    // The kind depends on both identifier and country. A plain "kg" has none although "gmbhcokg"
    // leads to the general partner, so it is no matter of finding "kg" within the text. "ag" means
    // an executive board in Germany and nothing in Austria.
    const struct
    {
        // Absent when a profile has no legal form yet; the answer is then no kind, not an error.
        std::optional<QString> id;
        C country;
        std::optional<K> kind;
    } cases[] = {
        { QStringLiteral("gmbh"), C::germany, K::managingDirectors },
        { QStringLiteral("ug"), C::germany, K::managingDirectors },
        { QStringLiteral("ag"), C::germany, K::executiveBoard },
        { QStringLiteral("gmbhcokg"), C::germany, K::generalPartner },
        { QStringLiteral("ugcokg"), C::germany, K::generalPartner },
        { QStringLiteral("kg"), C::germany, std::nullopt },
        { QStringLiteral("GmbH"), C::germany, std::nullopt },
        { std::nullopt, C::germany, std::nullopt },
        { QStringLiteral("ag"), C::austria, std::nullopt },
        { QStringLiteral("gmbh"), C::switzerland, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LegalForm::managementKind(c.id, c.country), c.kind) << qPrintable(c.id.value_or(QStringLiteral("-")));
}

TEST(RegistrationFieldConfigTest, FieldsPerCountry)
{
    using F = RegistrationField;
    // Flattens each field to label, placeholder and profile attribute joined by bars, so one list
    // comparison covers all three and their order.
    const auto fields = [](C country) {
        QStringList result;
        for (const RegistrationFieldConfig& field : RegistrationFieldConfig::fields(country))
            result.append(
                field.label + QLatin1Char('|') + field.placeholder + QLatin1Char('|') + field.key.profileAttribute());
        return result;
    };
    // The label of the seat is a text key and not a finished text, unlike the two labels before
    // it. The Dutch entry has a key of its own, so the two countries can word it differently.
    EXPECT_EQ(fields(C::germany),
        QStringList({ "Registergericht|Amtsgericht München|registerCourt", "Registernummer|HRB 12345|registerNumber",
            "registeredSeat.label|Potsdam|registeredSeat" }));
    // The register number goes into the same profile attribute in Germany, Austria and the
    // Netherlands. A value entered under one of these countries is therefore found again under the
    // others, with another label.
    EXPECT_EQ(fields(C::austria), QStringList({ "Firmenbuchnummer|FN 123456a|registerNumber" }));
    // An empty list is a valid answer: a Swiss company has no register fields to fill in.
    EXPECT_EQ(fields(C::switzerland), QStringList());
    EXPECT_EQ(fields(C::france),
        QStringList({ "RCS|RCS Paris 123 456 789|rcs", "SIRET|12345678901234|siret",
            QString::fromUtf8("Capital social|10.000 €|shareCapital") }));
    // Shares the attribute for the register number with France but not its label, and adds a
    // permit number that no other country here asks for.
    EXPECT_EQ(fields(C::luxembourg),
        QStringList({ "RCS-Nummer|B123456|rcs", "Niederlassungsgenehmigung|10012345/0|businessPermitNumber" }));
    EXPECT_EQ(fields(C::netherlands),
        QStringList({ "KvK-Nummer|12345678|registerNumber", "registeredSeat.label.NL|Amsterdam|registeredSeat" }));

    // Collected in the order of allCases(), so the expected list below must follow the order of
    // the fields and grow with each new one.
    QStringList symbols;
    for (RegistrationField field : F::allCases())
        symbols.append(field.symbolName());
    EXPECT_EQ(symbols,
        QStringList({ "building.columns", "number", "doc.text", "number.circle", "eurosign.circle", "checkmark.seal",
            "mappin.and.ellipse" }));
    // Every label has a text of its own in the interface languages.
    for (C country : C::allCases()) {
        for (const RegistrationFieldConfig& field : RegistrationFieldConfig::fields(country)) {
            for (const char* language : { "de", "en", "fr", "pl" }) {
                // The language is passed with the call, so the interface language of the process
                // is left alone and needs no reset afterwards.
                const QString shown = LocalizedStrings::text(field.label, QString::fromLatin1(language));
                // A key without a text would come back as the key itself. Only the seat labels are
                // written as such keys, so their prefix is enough to notice it.
                EXPECT_FALSE(shown.startsWith(QStringLiteral("registeredSeat."))) << language;
            }
        }
    }
}

// A suite of its own, because these checks need profiles in a store, and GoogleTest does not allow
// TEST and TEST_F to share one suite name.
class CataloguesStoreTest : public StoreTest
{
};

TEST_F(CataloguesStoreTest, LegalFormOfAProfileInItsCountry)
{
    auto* profile = view().insert<CompanyProfile>();
    // A new profile has no legal form, and both lookups answer with no value instead of assuming a
    // form.
    EXPECT_EQ(LegalForm::of(*profile), std::nullopt);
    EXPECT_EQ(LegalForm::managementKindOf(*profile), std::nullopt);
    profile->setLegalFormID(QStringLiteral("ag"));
    // An unknown country counts as Germany here too, so "ag" is found in the German catalogue and
    // brings the German role and management kind.
    profile->setCountry(QStringLiteral("xx"));
    EXPECT_EQ(LegalForm::of(*profile)->representativeLabel, QStringLiteral("Vorstandsvorsitzender"));
    EXPECT_EQ(LegalForm::managementKindOf(*profile), ManagementKind::executiveBoard);
    // Only the country changes, and in lower case. The stored "ag" is now read from the Swiss
    // catalogue, which gives the other role, while the management kind disappears because it
    // exists for Germany alone.
    profile->setCountry(QStringLiteral("ch"));
    EXPECT_EQ(LegalForm::of(*profile)->representativeLabel, QStringLiteral("Verwaltungsratspräsident"));
    EXPECT_EQ(LegalForm::managementKindOf(*profile), std::nullopt);
    profile->setLegalFormID(QStringLiteral("gmbhcokg"));
    // The Swiss catalogue has no such form. An identifier left over from another country is
    // therefore treated as no form and not looked up elsewhere.
    EXPECT_EQ(LegalForm::of(*profile), std::nullopt);
}

namespace {

// One combination of tax mode and company country with the texts expected for it. The pointers
// refer to string literals, so the table owns nothing and may be read at any time.
struct TaxModeTexts
{
    TaxMode mode;
    C country;
    const char16_t* name;
    // Also the key for translation into the document languages, which is why a changed wording
    // needs its translations changed with it.
    const char16_t* exemption;
    const char16_t* note; // none for regular
};

// The names, exemption texts and legal notes as the law of each company country words them.
const TaxModeTexts taxModeTexts[] = {
    { TaxMode::regular, C::germany, u"Regelbesteuerung", u"Umsatzsteuer wird ausgewiesen", nullptr },
    { TaxMode::regular, C::austria, u"Regelbesteuerung", u"Umsatzsteuer wird ausgewiesen", nullptr },
    { TaxMode::regular, C::switzerland, u"MWST-pflichtig", u"Mehrwertsteuer wird ausgewiesen", nullptr },
    { TaxMode::regular, C::france, u"Assujetti à la TVA", u"TVA applicable", nullptr },
    { TaxMode::regular, C::luxembourg, u"Regelbesteuerung", u"Mehrwertsteuer wird ausgewiesen", nullptr },
    { TaxMode::regular, C::netherlands, u"Regelbesteuerung", u"Umsatzsteuer wird ausgewiesen", nullptr },
    { TaxMode::kleinunternehmer, C::germany, u"Kleinunternehmer (§ 19 UStG)",
        u"Steuerfrei nach § 19 Abs. 1 UStG (Kleinunternehmerregelung)",
        u"Steuerfreie Leistung nach § 19 Abs. 1 UStG (Kleinunternehmerregelung)." },
    { TaxMode::kleinunternehmer, C::austria, u"Kleinunternehmer (§ 6 Abs. 1 Z 27 UStG)",
        u"Umsatzsteuerbefreit gemäß §6 Abs. 1 Z 27 UStG", u"Umsatzsteuerbefreit gemäß §6 Abs. 1 Z 27 UStG." },
    { TaxMode::kleinunternehmer, C::switzerland, u"Nicht MWST-pflichtig", u"Umsatz unter CHF 100’000",
        u"Nicht MWST-pflichtig." },
    { TaxMode::kleinunternehmer, C::france, u"Franchise en base de TVA (Art. 293 B CGI)",
        u"TVA non applicable, article 293 B du CGI", u"TVA non applicable, article 293 B du code général des impôts." },
    { TaxMode::kleinunternehmer, C::luxembourg, u"Kleinunternehmer (Art. 57bis LTVA)",
        u"Steuerfrei nach Art. 57bis LTVA (Kleinunternehmerregelung, Umsatz bis 50.000 €)",
        u"TVA non applicable – Article 57bis de la loi modifiée du 12 février 1979" },
    { TaxMode::kleinunternehmer, C::netherlands, u"Kleinunternehmer (KOR, Art. 25a Wet OB)",
        u"Steuerfrei nach Art. 25a Wet OB (Kleinunternehmerregelung KOR, Umsatz bis 20.000 €)",
        u"Steuerfrei nach der Kleinunternehmerregelung (KOR, Art. 25a Wet OB)." },
    { TaxMode::reverseCharge, C::germany, u"Reverse Charge", u"Steuerschuldnerschaft des Leistungsempfängers",
        u"Steuerschuldnerschaft des Leistungsempfängers (Reverse Charge)." },
    { TaxMode::reverseCharge, C::austria, u"Reverse Charge", u"Steuerschuldnerschaft des Leistungsempfängers",
        u"Steuerschuldnerschaft des Leistungsempfängers (Reverse Charge)." },
    { TaxMode::reverseCharge, C::switzerland, u"Reverse Charge", u"Steuerschuldnerschaft des Leistungsempfängers",
        u"Steuerschuldnerschaft des Leistungsempfängers (Reverse Charge)." },
    { TaxMode::reverseCharge, C::france, u"Reverse Charge", u"Steuerschuldnerschaft des Leistungsempfängers",
        u"Steuerschuldnerschaft des Leistungsempfängers (Reverse Charge)." },
    { TaxMode::reverseCharge, C::luxembourg, u"Reverse Charge", u"Steuerschuldnerschaft des Leistungsempfängers",
        u"Steuerschuldnerschaft des Leistungsempfängers (Reverse Charge)." },
    { TaxMode::reverseCharge, C::netherlands, u"Reverse Charge", u"Steuerschuldnerschaft des Leistungsempfängers",
        u"btw verlegd" },
    { TaxMode::intraCommunitySupply, C::germany, u"Innergemeinschaftliche Lieferung",
        u"Steuerfreie innergemeinschaftliche Lieferung nach § 4 Nr. 1 Buchst. b i. V. m. § 6a UStG.",
        u"Steuerfreie innergemeinschaftliche Lieferung nach § 4 Nr. 1 Buchst. b i. V. m. § 6a UStG." },
    { TaxMode::intraCommunitySupply, C::austria, u"Innergemeinschaftliche Lieferung",
        u"Steuerfreie innergemeinschaftliche Lieferung gemäß Art. 6 Abs. 1 i. V. m. Art. 7 UStG 1994.",
        u"Steuerfreie innergemeinschaftliche Lieferung gemäß Art. 6 Abs. 1 i. V. m. Art. 7 UStG 1994." },
    { TaxMode::intraCommunitySupply, C::switzerland, u"Innergemeinschaftliche Lieferung",
        u"Von der Steuer befreite Ausfuhr (Art. 23 Abs. 2 Ziff. 1 MWSTG).",
        u"Von der Steuer befreite Ausfuhr (Art. 23 Abs. 2 Ziff. 1 MWSTG)." },
    { TaxMode::intraCommunitySupply, C::france, u"Innergemeinschaftliche Lieferung",
        u"Exonération de TVA, article 262 ter, I du CGI.", u"Exonération de TVA, article 262 ter, I du CGI." },
    { TaxMode::intraCommunitySupply, C::luxembourg, u"Innergemeinschaftliche Lieferung",
        u"Steuerfreie innergemeinschaftliche Lieferung gemäß Art. 43 Abs. 1 Buchst. d LTVA.",
        u"Steuerfreie innergemeinschaftliche Lieferung gemäß Art. 43 Abs. 1 Buchst. d LTVA." },
    { TaxMode::intraCommunitySupply, C::netherlands, u"Innergemeinschaftliche Lieferung",
        u"Innergemeinschaftliche Lieferung, 0 % (Art. 9 Abs. 2 Buchst. b und Tabelle II Buchst. a Nr. 6 Wet OB).",
        u"Innergemeinschaftliche Lieferung, 0 % (Art. 9 Abs. 2 Buchst. b und Tabelle II Buchst. a Nr. 6 Wet OB)." },
    { TaxMode::exportSupply, C::germany, u"Ausfuhr außerhalb der EU",
        u"Steuerfreie Ausfuhrlieferung nach § 4 Nr. 1 Buchst. a i. V. m. § 6 UStG.",
        u"Steuerfreie Ausfuhrlieferung nach § 4 Nr. 1 Buchst. a i. V. m. § 6 UStG." },
    { TaxMode::exportSupply, C::austria, u"Ausfuhr außerhalb der EU",
        u"Steuerfreie Ausfuhrlieferung gemäß § 6 Abs. 1 Z 1 i. V. m. § 7 UStG 1994.",
        u"Steuerfreie Ausfuhrlieferung gemäß § 6 Abs. 1 Z 1 i. V. m. § 7 UStG 1994." },
    { TaxMode::exportSupply, C::switzerland, u"Ausfuhr ins Ausland",
        u"Von der Steuer befreite Ausfuhr (Art. 23 Abs. 2 Ziff. 1 MWSTG).",
        u"Von der Steuer befreite Ausfuhr (Art. 23 Abs. 2 Ziff. 1 MWSTG)." },
    { TaxMode::exportSupply, C::france, u"Ausfuhr außerhalb der EU", u"Exonération de TVA, article 262, I du CGI.",
        u"Exonération de TVA, article 262, I du CGI." },
    { TaxMode::exportSupply, C::luxembourg, u"Ausfuhr außerhalb der EU",
        u"Steuerfreie Ausfuhrlieferung gemäß Art. 43 Abs. 1 Buchst. a und b LTVA.",
        u"Steuerfreie Ausfuhrlieferung gemäß Art. 43 Abs. 1 Buchst. a und b LTVA." },
    { TaxMode::exportSupply, C::netherlands, u"Ausfuhr außerhalb der EU",
        u"Ausfuhr, 0 % (Art. 9 Abs. 2 Buchst. b und Tabelle II Buchst. a Nr. 2 Wet OB).",
        u"Ausfuhr, 0 % (Art. 9 Abs. 2 Buchst. b und Tabelle II Buchst. a Nr. 2 Wet OB)." },
    { TaxMode::notTaxable, C::germany, u"Nicht im Inland steuerbar", u"Nicht im Inland steuerbare Leistung.",
        u"Nicht im Inland steuerbare Leistung." },
    { TaxMode::notTaxable, C::austria, u"Nicht im Inland steuerbar", u"Nicht im Inland steuerbare Leistung.",
        u"Nicht im Inland steuerbare Leistung." },
    { TaxMode::notTaxable, C::switzerland, u"Nicht im Inland steuerbar",
        u"Ort der Leistung im Ausland, in der Schweiz nicht steuerbar.",
        u"Ort der Leistung im Ausland, in der Schweiz nicht steuerbar." },
    { TaxMode::notTaxable, C::france, u"Nicht im Inland steuerbar", u"TVA non applicable, article 259-1 du CGI.",
        u"TVA non applicable, article 259-1 du CGI." },
    { TaxMode::notTaxable, C::luxembourg, u"Nicht im Inland steuerbar", u"In Luxemburg nicht steuerbare Leistung.",
        u"In Luxemburg nicht steuerbare Leistung." },
    { TaxMode::notTaxable, C::netherlands, u"Nicht im Inland steuerbar",
        u"In den Niederlanden nicht steuerbare Leistung.", u"In den Niederlanden nicht steuerbare Leistung." },
    { TaxMode::marginSecondHand, C::germany, u"Differenzbesteuerung (§ 25a UStG), Gebrauchtgegenstände",
        u"Gebrauchtgegenstände/Sonderregelung (Differenzbesteuerung nach § 25a UStG).",
        u"Gebrauchtgegenstände/Sonderregelung (Differenzbesteuerung nach § 25a UStG)." },
    { TaxMode::marginSecondHand, C::austria, u"Differenzbesteuerung (§ 24 UStG), Gebrauchtgegenstände",
        u"Gebrauchtgegenstände/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994).",
        u"Gebrauchtgegenstände/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994)." },
    { TaxMode::marginSecondHand, C::switzerland, u"Margenbesteuerung (Art. 24a MWSTG), Gebrauchtgegenstände",
        u"Margenbesteuerung (Art. 24a MWSTG), die Mehrwertsteuer wird nicht ausgewiesen.",
        u"Margenbesteuerung (Art. 24a MWSTG), die Mehrwertsteuer wird nicht ausgewiesen." },
    { TaxMode::marginSecondHand, C::france, u"Régime de la marge (art. 297 A CGI), Gebrauchtgegenstände",
        u"Régime particulier – Biens d'occasion.", u"Régime particulier – Biens d'occasion." },
    { TaxMode::marginSecondHand, C::luxembourg, u"Differenzbesteuerung (Art. 56ter-1 LTVA), Gebrauchtgegenstände",
        u"Régime particulier – Biens d'occasion.", u"Régime particulier – Biens d'occasion." },
    { TaxMode::marginSecondHand, C::netherlands, u"Differenzbesteuerung (Art. 28b Wet OB), Gebrauchtgegenstände",
        u"bijzondere regeling – gebruikte goederen", u"bijzondere regeling – gebruikte goederen" },
    { TaxMode::marginArt, C::germany, u"Differenzbesteuerung (§ 25a UStG), Kunstgegenstände",
        u"Kunstgegenstände/Sonderregelung (Differenzbesteuerung nach § 25a UStG).",
        u"Kunstgegenstände/Sonderregelung (Differenzbesteuerung nach § 25a UStG)." },
    { TaxMode::marginArt, C::austria, u"Differenzbesteuerung (§ 24 UStG), Kunstgegenstände",
        u"Kunstgegenstände/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994).",
        u"Kunstgegenstände/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994)." },
    { TaxMode::marginArt, C::switzerland, u"Margenbesteuerung (Art. 24a MWSTG), Kunstgegenstände",
        u"Margenbesteuerung (Art. 24a MWSTG), die Mehrwertsteuer wird nicht ausgewiesen.",
        u"Margenbesteuerung (Art. 24a MWSTG), die Mehrwertsteuer wird nicht ausgewiesen." },
    { TaxMode::marginArt, C::france, u"Régime de la marge (art. 297 A CGI), Kunstgegenstände",
        u"Régime particulier – Objets d'art.", u"Régime particulier – Objets d'art." },
    { TaxMode::marginArt, C::luxembourg, u"Differenzbesteuerung (Art. 56ter-1 LTVA), Kunstgegenstände",
        u"Régime particulier – Objets d'art.", u"Régime particulier – Objets d'art." },
    { TaxMode::marginArt, C::netherlands, u"Differenzbesteuerung (Art. 28b Wet OB), Kunstgegenstände",
        u"bijzondere regeling – kunstvoorwerpen", u"bijzondere regeling – kunstvoorwerpen" },
    { TaxMode::marginCollectors, C::germany, u"Differenzbesteuerung (§ 25a UStG), Sammlungsstücke und Antiquitäten",
        u"Sammlungsstücke und Antiquitäten/Sonderregelung (Differenzbesteuerung nach § 25a UStG).",
        u"Sammlungsstücke und Antiquitäten/Sonderregelung (Differenzbesteuerung nach § 25a UStG)." },
    { TaxMode::marginCollectors, C::austria, u"Differenzbesteuerung (§ 24 UStG), Sammlungsstücke und Antiquitäten",
        u"Sammlungsstücke und Antiquitäten/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994).",
        u"Sammlungsstücke und Antiquitäten/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994)." },
    { TaxMode::marginCollectors, C::switzerland,
        u"Margenbesteuerung (Art. 24a MWSTG), Sammlungsstücke und Antiquitäten",
        u"Margenbesteuerung (Art. 24a MWSTG), die Mehrwertsteuer wird nicht ausgewiesen.",
        u"Margenbesteuerung (Art. 24a MWSTG), die Mehrwertsteuer wird nicht ausgewiesen." },
    { TaxMode::marginCollectors, C::france, u"Régime de la marge (art. 297 A CGI), Sammlungsstücke und Antiquitäten",
        u"Régime particulier – Objets de collection et d'antiquité.",
        u"Régime particulier – Objets de collection et d'antiquité." },
    { TaxMode::marginCollectors, C::luxembourg,
        u"Differenzbesteuerung (Art. 56ter-1 LTVA), Sammlungsstücke und Antiquitäten",
        u"Régime particulier – Objets de collection et d'antiquité.",
        u"Régime particulier – Objets de collection et d'antiquité." },
    { TaxMode::marginCollectors, C::netherlands,
        u"Differenzbesteuerung (Art. 28b Wet OB), Sammlungsstücke und Antiquitäten",
        u"bijzondere regeling – voorwerpen voor verzamelingen of antiquiteiten",
        u"bijzondere regeling – voorwerpen voor verzamelingen of antiquiteiten" },
};

// Legal mentions that the law of France, Luxembourg and the Netherlands asks for in its own words:
// they are printed as they stand in every document language.
const QSet<QString>& keptInTheirOwnWording()
{
    // Built on the first call and kept for the whole run, so returning a reference is allowed and
    // the loops of the translation test do not build it again and again.
    static const QSet<QString> keys = [] {
        QSet<QString> result;
        for (const TaxModeTexts& texts : taxModeTexts) {
            // Both texts are examined, because they can differ: for the French small-business rule
            // the exemption text abbreviates CGI and the note spells it out. Where they are equal,
            // the set keeps one copy.
            for (const char16_t* key : { texts.exemption, texts.note }) {
                if (!key)
                    continue;
                const QString text = QString::fromUtf16(key);
                // Recognised by their opening words. The blank after TVA makes it match as a whole
                // word, which covers "TVA applicable" as well as "TVA non applicable". The short
                // Dutch note is compared in full. A new mention with another opening must be added
                // here, or the translation test will demand that it changes.
                if (text.startsWith(QStringLiteral("TVA ")) || text.startsWith(QStringLiteral("Exonération"))
                    || text.startsWith(QStringLiteral("Régime")) || text.startsWith(QStringLiteral("bijzondere"))
                    || text == QStringLiteral("btw verlegd"))
                    result.insert(text);
            }
        }
        return result;
    }();
    return keys;
}

} // namespace

TEST(TaxModeTextsTest, NamesExemptionTextsAndNotesOfEveryCountry)
{
    // Nine modes times six countries. A missing row stops the test, since the loops would
    // otherwise pass over the gap unnoticed.
    ASSERT_EQ(std::size(taxModeTexts), size_t(54));
    for (const TaxModeTexts& texts : taxModeTexts) {
        // Names mode and country in a failure message, as one loop covers all the rows.
        const QString where = texts.mode.rawValue() + QLatin1Char('/') + texts.country.rawValue();
        EXPECT_EQ(texts.mode.displayName(texts.country), text(texts.name)) << qPrintable(where);
        // No document language and German must give the same texts, so each row is checked both
        // ways.
        for (const std::optional<DocumentLanguage> language :
            { std::optional<DocumentLanguage>(), std::optional<DocumentLanguage>(DocumentLanguage::german) }) {
            EXPECT_EQ(texts.mode.exemptionText(texts.country, language), text(texts.exemption)) << qPrintable(where);
            // The null pointer of a regular row becomes an absent note, not an empty one. Code
            // that prints notes can thus tell that there is nothing to print.
            EXPECT_EQ(texts.mode.invoiceNote(texts.country, language),
                texts.note ? std::optional<QString>(text(texts.note)) : std::nullopt)
                << qPrintable(where);
            // The margin note exists for exactly the modes that count as a margin scheme. It must
            // neither be missing there nor turn up in another mode.
            EXPECT_EQ(texts.mode.marginNote(texts.country, language).has_value(), texts.mode.isMarginScheme());
        }
    }
    // The two halves of a margin mode's name are also available singly: in the German rows this
    // text stands before the comma and the kind of goods behind it.
    EXPECT_EQ(C(C::germany).marginSchemeName(), QStringLiteral("Differenzbesteuerung (§ 25a UStG)"));
    EXPECT_EQ(TaxMode(TaxMode::marginCollectors).marginGoodsName(), QStringLiteral("Sammlungsstücke und Antiquitäten"));
    // A mode without margin goods gives an empty string here, where the note functions give no
    // value.
    EXPECT_EQ(TaxMode(TaxMode::regular).marginGoodsName(), QString());
}

TEST(TaxModeTextsTest, TranslatedIntoEveryDocumentLanguage)
{
    for (const TaxModeTexts& texts : taxModeTexts) {
        const QString where = texts.mode.rawValue() + QLatin1Char('/') + texts.country.rawValue();
        for (const char16_t* key : { texts.exemption, texts.note }) {
            if (!key)
                continue;
            // The table text itself is the key of the translation. The variable is called german,
            // but for some countries it holds a French or Dutch legal mention.
            const QString german = text(key);
            const bool ownWording = keptInTheirOwnWording().contains(german);
            // German is left out because it is the source, and comparing it with itself would
            // break the check for a difference below.
            for (DocumentLanguage language : { DocumentLanguage::english, DocumentLanguage::french,
                     DocumentLanguage::polish, DocumentLanguage::dutch }) {
                const QString translated = DocumentLanguage::localizedString(german, language);
                EXPECT_FALSE(translated.isEmpty());
                // Two opposite demands: a prescribed wording must come back unchanged, so "btw
                // verlegd" stays in a Polish document, while any other text must differ from its
                // source. The second demand finds missing translations, where the key would simply
                // be returned.
                if (ownWording) {
                    EXPECT_EQ(translated, german) << qPrintable(where + QLatin1Char('/') + language.rawValue());
                } else {
                    EXPECT_NE(translated, german) << qPrintable(where + QLatin1Char('/') + language.rawValue());
                }
                // No placeholder may be left, because these texts are printed as they are, with
                // nothing to fill in.
                EXPECT_FALSE(translated.contains(QStringLiteral("%@")));
            }
        }
        // The document notes go through the same tables.
        if (texts.note) {
            // One language is enough to show that the note is the translated table text. The loop
            // above has already examined the translations themselves.
            EXPECT_EQ(texts.mode.invoiceNote(texts.country, DocumentLanguage::polish),
                DocumentLanguage::localizedString(text(texts.note), DocumentLanguage::polish));
        }
    }
}

TEST(TaxModeTextsTest, NamesInTheInterfaceLanguages)
{
    for (const char* language : { "en", "fr", "pl" }) {
        // Applies to the whole process, and displayName takes no language argument, so the setting
        // must be made before the names are read.
        LocalizedStrings::setInterfaceLanguage(QString::fromLatin1(language));
        for (const TaxModeTexts& texts : taxModeTexts) {
            const QString name = texts.mode.displayName(texts.country);
            // Checked for every row, including the French ones that the comparison below leaves
            // out.
            EXPECT_FALSE(name.isEmpty());
            // Names already in French stay French in a French interface.
            if (QString::fromLatin1(language) != QLatin1String("fr") || texts.country != C::france) {
                // A name equal to the German table text would mean that its translation is
                // missing. Only the French company names in a French interface are exempt; in
                // English and Polish they have to change as well, and so do the Luxembourg names
                // in French.
                EXPECT_NE(name, text(texts.name)) << language << ' ' << qPrintable(text(texts.name));
            }
        }
    }
    // Without this, tests that run later in the same process would compare their German texts with
    // Polish ones, the last language of the loop.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
}
