// The preconditions of the tax modes and the classification of the buyer.
#include "TaxTestSupport.h"

#include "store/LocalizedStrings.h"
#include "tax/TaxModeRules.h"

#include <gtest/gtest.h>

using C = CompanyCountry;

using TaxTestSupport::issueSummary;

namespace {

// Drives TaxModeRules through tables of cases and compares the issues it reports with short codes
// such as "E:client.vatID". The function below builds the common starting point, with an own VAT
// identifier and delivery details present, so that a case shows the issues caused by what it
// changes. The first tests pin how the buyer's country is found from an identifier or an entered
// country, the later ones what the rules demand for a mode. Issues are compared as ordered lists,
// so their sequence counts as much as their content.
TaxModeRules::Input input(TaxMode mode, C country)
{
    TaxModeRules::Input in;
    in.taxMode = mode;
    in.companyCountry = country;
    in.companyVATID = QStringLiteral("DE123456789");
    in.hasDeliveryInfo = true;
    return in;
}

} // namespace

TEST(TaxModeRulesTest, CountryOfAVATIdentifier)
{
    // Case, spaces and hyphens do not matter, and the Greek prefix EL is turned into the country
    // code GR, the form in which the EU member list holds Greece.
    EXPECT_EQ(TaxModeRules::countryFromVATID(QStringLiteral(" el-123 456 789")), QStringLiteral("GR"));
    // XI is the Northern Irish prefix. It maps to GB, which is not in the EU member list, so this
    // result alone would refuse an intra-Community supply that the mode rules let pass.
    EXPECT_EQ(TaxModeRules::countryFromVATID(QStringLiteral("XI123456789")), QStringLiteral("GB"));
    EXPECT_EQ(TaxModeRules::countryFromVATID(QStringLiteral("atu12345678")), QStringLiteral("AT"));
    EXPECT_FALSE(TaxModeRules::countryFromVATID(QStringLiteral("EU372000041")));
    // A Swiss identifier begins with three letters. Its first two would spell CH, yet it must not
    // be read as a country plus a number.
    EXPECT_FALSE(TaxModeRules::countryFromVATID(QStringLiteral("CHE-123.456.789")));
    EXPECT_FALSE(TaxModeRules::countryFromVATID(QStringLiteral("D")));
    EXPECT_FALSE(TaxModeRules::countryFromVATID(std::nullopt));
}

// The entered country decides first, the VAT identifier only when there is none, and without a
// usable hint the result is undetermined. The result is relative to the company: a buyer in
// Germany is in a third country for a Swiss company.
TEST(TaxModeRulesTest, BuyerLocation)
{
    struct Case
    {
        C company;
        std::optional<QString> country;
        std::optional<QString> vatID;
        BuyerLocation expected;
    };
    // Countries are entered as German names or as two-letter codes, and both forms must be
    // understood. EL123 becomes GR and so a member state, XI123 becomes GB and so a third country,
    // and 12345 has no letters to read a country from.
    const Case cases[] = {
        { C::germany, QStringLiteral("Deutschland"), std::nullopt, BuyerLocation::domestic },
        { C::germany, QStringLiteral("Frankreich"), std::nullopt, BuyerLocation::euMemberState },
        { C::germany, QStringLiteral("Schweiz"), std::nullopt, BuyerLocation::thirdCountry },
        { C::switzerland, QStringLiteral("DE"), std::nullopt, BuyerLocation::thirdCountry },
        { C::germany, std::nullopt, QStringLiteral("ATU12345678"), BuyerLocation::euMemberState },
        { C::germany, std::nullopt, QStringLiteral("EL123"), BuyerLocation::euMemberState },
        { C::germany, std::nullopt, QStringLiteral("XI123"), BuyerLocation::thirdCountry },
        { C::germany, std::nullopt, QStringLiteral("12345"), BuyerLocation::undetermined },
        { C::germany, std::nullopt, std::nullopt, BuyerLocation::undetermined },
        // The country entered wins over the VAT identifier.
        { C::germany, QStringLiteral("AT"), QStringLiteral("DE123"), BuyerLocation::euMemberState },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaxModeRules::buyerLocation(c.company, c.country, c.vatID), c.expected)
            << qPrintable(c.country.value_or(QString())) << " " << qPrintable(c.vatID.value_or(QString()));
    }
}

TEST(TaxModeRulesTest, ModeRules)
{
    struct Case
    {
        const char* name;
        std::function<void(TaxModeRules::Input&)> setUp;
        QStringList expected;
    };
    const Case cases[] = {
        { "regular: no rule", [](auto& in) { in.companyVATID.reset(); }, {} },
        { "reverse charge, German company, domestic buyer without VAT ID",
            [](auto& in) {
                // With a German company a domestic reverse charge passes without the buyer's
                // identifier, while the Austrian row below gets an error for the same situation.
                in.taxMode = TaxMode::reverseCharge;
                in.clientCountry = QStringLiteral("DE");
            },
            {} },
        { "reverse charge, Austrian company, domestic buyer without VAT ID",
            [](auto& in) {
                in.taxMode = TaxMode::reverseCharge;
                in.companyCountry = C::austria;
                in.clientCountry = QStringLiteral("AT");
            },
            { "E:client.vatID" } },
        { "reverse charge, buyer in Switzerland",
            [](auto& in) {
                in.taxMode = TaxMode::reverseCharge;
                in.clientCountry = QStringLiteral("Schweiz");
            },
            {} },
        { "reverse charge, EU buyer by VAT prefix, no own VAT ID",
            [](auto& in) {
                in.taxMode = TaxMode::reverseCharge;
                // An identifier of blanks counts as missing. The buyer is known only by the prefix
                // AT, which makes it an EU buyer and the own number mandatory.
                in.companyVATID = QStringLiteral("  ");
                in.clientVATID = QStringLiteral("ATU1");
            },
            { "E:company.vatID" } },
        { "reverse charge, unknown buyer", [](auto& in) { in.taxMode = TaxMode::reverseCharge; },
            { "E:client.vatID" } },
        { "intra-Community, client VAT ID of the own country",
            [](auto& in) {
                // DE999 comes from the company's own country, so the supply crosses no border and
                // the identifier is reported although one is present.
                in.taxMode = TaxMode::intraCommunitySupply;
                in.clientVATID = QStringLiteral("DE999");
            },
            { "E:client.vatID" } },
        { "intra-Community, Northern Ireland passes",
            [](auto& in) {
                // buyerLocation puts an XI number in a third country, but for goods Northern
                // Ireland still counts as part of the Community, so this mode has to accept the
                // prefix.
                in.taxMode = TaxMode::intraCommunitySupply;
                in.clientVATID = QStringLiteral("XI999");
            },
            {} },
        { "intra-Community, Swiss identifier is no EU number",
            [](auto& in) {
                in.taxMode = TaxMode::intraCommunitySupply;
                in.clientVATID = QStringLiteral("CHE-1");
            },
            { "E:client.vatID" } },
        { "intra-Community, nothing given: delivery date last",
            [](auto& in) {
                // All three preconditions fail together: none hides another, and the order is own
                // number, client number, delivery date.
                in.taxMode = TaxMode::intraCommunitySupply;
                in.companyVATID.reset();
                in.hasDeliveryInfo = false;
            },
            { "E:company.vatID", "E:client.vatID", "E:deliveryDate" } },
        { "intra-Community under the flat rate",
            [](auto& in) {
                in.taxMode = TaxMode::intraCommunitySupply;
                in.clientVATID = QStringLiteral("FR1");
                in.companyUsesAgriculturalFlatRate = true;
            },
            { "W:taxMode" } },
        { "export to France",
            [](auto& in) {
                in.taxMode = TaxMode::exportSupply;
                in.clientCountry = QStringLiteral("Frankreich");
            },
            { "W:taxMode" } },
        { "export to Switzerland",
            [](auto& in) {
                in.taxMode = TaxMode::exportSupply;
                in.clientCountry = QStringLiteral("CH");
            },
            {} },
        { "Swiss export to France",
            [](auto& in) {
                in.taxMode = TaxMode::exportSupply;
                in.companyCountry = C::switzerland;
                in.clientCountry = QStringLiteral("FR");
            },
            {} },
        { "export without own VAT ID",
            [](auto& in) {
                // The buyer is undetermined here, and that alone raises no warning about the mode.
                // The missing own number is a warning, not an error as in the intra-Community
                // case.
                in.taxMode = TaxMode::exportSupply;
                in.companyVATID.reset();
            },
            { "W:company.vatID" } },
        { "not taxable, domestic buyer",
            [](auto& in) {
                in.taxMode = TaxMode::notTaxable;
                in.clientCountry = QStringLiteral("DE");
            },
            { "W:taxMode" } },
        { "not taxable, EU business",
            [](auto& in) {
                in.taxMode = TaxMode::notTaxable;
                in.clientCountry = QStringLiteral("NL");
                in.clientVATID = QStringLiteral("NL1");
            },
            { "W:taxMode" } },
        { "not taxable, EU consumer",
            [](auto& in) {
                in.taxMode = TaxMode::notTaxable;
                in.clientCountry = QStringLiteral("NL");
            },
            {} },
        { "margin scheme without purchase prices",
            [](auto& in) {
                in.taxMode = TaxMode::marginArt;
                in.positionsWithoutPurchasePrice = 2;
            },
            { "W:lineItems" } },
        { "margin credit note",
            [](auto& in) {
                in.taxMode = TaxMode::marginArt;
                in.positionsWithoutPurchasePrice = 2;
                in.documentType = DocumentType::creditNote;
            },
            {} },
    };
    for (const Case& c : cases) {
        TaxModeRules::Input in = input(TaxMode::regular, C::germany);
        c.setUp(in);
        EXPECT_EQ(issueSummary(TaxModeRules::warnings(in)), c.expected) << c.name;
    }
}

TEST(TaxModeRulesTest, MarginWarningNamesTheCount)
{
    TaxModeRules::Input in = input(TaxMode::marginSecondHand, C::germany);
    in.positionsWithoutPurchasePrice = 2;
    const QList<ValidationIssue> issues = TaxModeRules::warnings(in);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_TRUE(issues.first().message.startsWith(QStringLiteral("Einkaufspreis fehlt bei 2 Positionen")))
        << qPrintable(issues.first().message);
    // Two calls with the same input give issues with different ids, so an id cannot be used to
    // recognise a finding after the rules have run again.
    EXPECT_NE(issues.first().id, TaxModeRules::warnings(in).first().id);
}

// Two limits are pinned, both strict: above 400 gross the company's own UID is required, above
// 10000 a domestic business client's UID is asked for with a warning. At exactly 400 or 10000
// nothing is raised, at 10000.01 the warning appears.
TEST(TaxModeRulesTest, AustrianUIDLimits)
{
    struct Case
    {
        const char* name;
        TaxMode mode;
        // May be negative, as on a credit: -500 is over the limit of 400 by its absolute size.
        double gross;
        bool companyVATID;
        bool business;
        bool onlyExempt;
        QStringList expected;
    };
    // Small business mode and invoices with exempt lines only are free of the own-UID limit. In
    // the intra-Community and export rows the limit and the mode both concern company.vatID, and
    // the field must still appear once, as an error.
    const Case cases[] = {
        { "credit of -500 without own UID", TaxMode::regular, -500, false, false, false, { "E:company.vatID" } },
        { "exactly 400", TaxMode::regular, 400, false, false, false, {} },
        { "small business", TaxMode::kleinunternehmer, 5000, false, true, false, {} },
        { "regular with exempt lines only", TaxMode::regular, 5000, false, false, true, {} },
        { "intra-Community: the mode's error stands", TaxMode::intraCommunitySupply, 1000, false, false, false,
            { "E:company.vatID", "E:client.vatID" } },
        { "export: the warning becomes the UID error", TaxMode::exportSupply, 1000, false, false, false,
            { "E:company.vatID" } },
        { "business above 10000 without client UID", TaxMode::regular, 10000.01, true, true, false,
            { "W:client.vatID" } },
        { "exactly 10000", TaxMode::regular, 10000, true, true, false, {} },
        { "consumer above 10000", TaxMode::regular, 20000, true, false, false, {} },
    };
    for (const Case& c : cases) {
        TaxModeRules::Input in = input(c.mode, C::austria);
        in.hasDeliveryInfo = true;
        in.clientCountry = QStringLiteral("AT");
        if (!c.companyVATID)
            in.companyVATID.reset();
        in.clientIsBusiness = c.business;
        in.onlyExemptLines = c.onlyExempt;
        in.grossTotal = c.gross;
        EXPECT_EQ(issueSummary(TaxModeRules::warnings(in)), c.expected) << c.name;
    }
    // A business in a third country needs no UID on the invoice.
    TaxModeRules::Input swissBuyer = input(TaxMode::regular, C::austria);
    swissBuyer.clientCountry = QStringLiteral("CH");
    swissBuyer.clientIsBusiness = true;
    swissBuyer.grossTotal = 50000;
    EXPECT_TRUE(TaxModeRules::warnings(swissBuyer).isEmpty());
    // No gross total, no Austrian check.
    TaxModeRules::Input noTotal = input(TaxMode::regular, C::austria);
    // At a total above 400 the missing number would be an error, so the empty result hangs on the
    // total that is left unset.
    noTotal.companyVATID.reset();
    EXPECT_TRUE(TaxModeRules::warnings(noTotal).isEmpty());
}

TEST(TaxModeRulesTest, TheMessagesNameTheNumbersAsTheCompanysCountryDoes)
{
    struct Case
    {
        C country;
        QString own;
        QString client;
    };
    // The same two findings in three wordings: USt-IdNr. for Germany, UID-Nummer for Austria,
    // MWST-Nr. for Switzerland. The Swiss row holds although the mode is not available to Swiss
    // companies.
    const QList<Case> cases = {
        { C::germany, QStringLiteral("Eigene USt-IdNr. in Einstellungen fehlt (Pflicht bei innergemeinschaftlicher Lieferung)"),
            QStringLiteral("USt-IdNr. des Kunden fehlt (Pflicht bei innergemeinschaftlicher Lieferung)") },
        { C::austria, QStringLiteral("Eigene UID-Nummer in Einstellungen fehlt (Pflicht bei innergemeinschaftlicher Lieferung)"),
            QStringLiteral("UID-Nummer des Kunden fehlt (Pflicht bei innergemeinschaftlicher Lieferung)") },
        { C::switzerland, QStringLiteral("Eigene MWST-Nr. in Einstellungen fehlt (Pflicht bei innergemeinschaftlicher Lieferung)"),
            QStringLiteral("MWST-Nr. des Kunden fehlt (Pflicht bei innergemeinschaftlicher Lieferung)") },
    };
    for (const Case& c : cases) {
        TaxModeRules::Input in = input(TaxMode::intraCommunitySupply, c.country);
        in.companyVATID.reset();
        QStringList messages;
        for (const ValidationIssue& issue : TaxModeRules::warnings(in))
            messages << issue.message;
        EXPECT_EQ(messages, (QStringList { c.own, c.client })) << qPrintable(c.country.rawValue());
    }
    // An Austrian client number of the own country is named so too.
    TaxModeRules::Input austrian = input(TaxMode::intraCommunitySupply, C::austria);
    // The own number from the starting input begins with DE even here; it only has to be present.
    // The client's prefix AT is compared with the company's country, which gives the single issue.
    austrian.clientVATID = QStringLiteral("ATU99999999");
    ASSERT_EQ(TaxModeRules::warnings(austrian).size(), 1);
    EXPECT_EQ(TaxModeRules::warnings(austrian).first().message,
        QStringLiteral("Die UID-Nummer des Kunden stammt aus dem eigenen Land. Innergemeinschaftlich geliefert wird nur "
                       "an Unternehmen in einem anderen EU-Land."));
}
