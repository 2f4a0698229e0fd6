// The buyer of an invoice for the tax rules: business or consumer, its location and tax country,
// the French checks of a client and the Austrian UID issues.
#include "TaxValuesTestSupport.h"

#include "einvoice/amounts/InvoiceAmountRules.h"
#include "tax/FrenchRules.h"

using C = CompanyCountry;
using TaxTestSupport::issueSummary;

class BuyerTaxValuesTest : public TaxValuesTest
{
protected:
    Client *client(bool business, const QString &country, std::optional<QString> siret, std::optional<QString> email,
                   std::optional<QString> vatID = std::nullopt)
    {
        auto *c = view().insert<Client>();
        c->setIsCompany(business);
        c->setCountry(country);
        c->setSiret(siret);
        c->setEmail(email);
        c->setVatID(vatID);
        return c;
    }
};

TEST_F(BuyerTaxValuesTest, BusinessBuyerOfAnInvoice)
{
    auto *invoice = view().insert<Invoice>();
    invoice->setClientSiretSnapshot(QStringLiteral("12345678"));
    EXPECT_FALSE(invoice->clientIsBusiness());
    invoice->setClientSiretSnapshot(QStringLiteral("123 456 789"));
    EXPECT_TRUE(invoice->clientIsBusiness());
    invoice->setClientSiretSnapshot(std::nullopt);
    invoice->setClientVATIDSnapshot(QStringLiteral(" FR12 "));
    EXPECT_TRUE(invoice->clientIsBusiness());
    // The live client object decides while it exists.
    invoice->setClient(client(false, "FR", std::nullopt, std::nullopt));
    EXPECT_FALSE(invoice->clientIsBusiness());
}

TEST_F(BuyerTaxValuesTest, FrenchChecksReadTheClientsStoredValues)
{
    Client *french = client(true, "fr", QStringLiteral("732829321"), std::nullopt, QStringLiteral("FR1"));
    const FrenchRules::ClientFacts facts = french->frenchRulesFacts();
    EXPECT_TRUE(facts.isCompany);
    EXPECT_EQ(facts.country, QStringLiteral("fr"));
    EXPECT_EQ(facts.siret, QStringLiteral("732829321"));
    EXPECT_FALSE(facts.email);
    EXPECT_EQ(facts.vatID, QStringLiteral("FR1"));
    EXPECT_EQ(FrenchRules::clientIssues(facts).size(), 1);
    EXPECT_EQ(FrenchRules::clientIssues(facts).at(0).field, QStringLiteral("client.siret"));
    french->setVatID(std::nullopt);
    EXPECT_EQ(FrenchRules::clientIssues(french->frenchRulesFacts()).size(), 2);
}

TEST_F(BuyerTaxValuesTest, TaxCountryOfAnInvoice)
{
    auto *invoice = view().insert<Invoice>();
    // Nothing names the buyer's country: the company's own country, not always Germany.
    EXPECT_EQ(invoice->taxCountry(C::austria), QStringLiteral("AT"));
    invoice->setClientVATIDSnapshot(QStringLiteral("EL094259216"));
    EXPECT_EQ(invoice->taxCountry(C::germany), QStringLiteral("GR"));
    auto *buyer = view().insert<Client>();
    buyer->setCountry(QStringLiteral("Niederlande"));
    invoice->setClient(buyer);
    EXPECT_EQ(invoice->taxCountry(C::germany), QStringLiteral("NL"));
    invoice->setDeliveryAddressJSON(QStringLiteral(
        R"({"name":"","street":"Rue 1","additionalLine":"","postalCode":"1000","city":"Bruxelles","country":"Belgien"})"));
    EXPECT_EQ(invoice->taxCountry(C::germany), QStringLiteral("BE"));
    EXPECT_EQ(invoice->buyerLocation(C::germany), BuyerLocation::euMemberState);
}

TEST_F(BuyerTaxValuesTest, AustrianIssuesOfAnInvoice)
{
    auto *company = view().insert<CompanyProfile>();
    company->setCountry(QStringLiteral("at"));
    auto *invoice = view().insert<Invoice>();
    invoice->setTaxModeRaw(QStringLiteral("exportSupply"));
    // The gross of the lines decides, not the stored total: 1,000.00 lies above the limit of 400.
    auto *priced = view().insert<InvoiceLineItem>();
    priced->setUnitPrice(1000);
    priced->setVatRate(0);
    priced->setPosition(1);
    invoice->addToLineItems(priced);
    EXPECT_EQ(invoice->grossTotal(), 0);
    // The UID error stands in for the export warning; the export rule's other findings are dropped.
    EXPECT_EQ(issueSummary(InvoiceAmountRules::vatIDWarnings(*invoice, company)), QStringList({"E:company.vatID"}));

    // Only exempt standard lines (a text line does not count) need no own UID.
    invoice->setTaxModeRaw(QStringLiteral("regular"));
    priced->setVatCategoryRaw(QStringLiteral("E"));
    auto *exempt = view().insert<InvoiceLineItem>();
    exempt->setItemType(QStringLiteral("standard"));
    exempt->setVatCategoryRaw(QStringLiteral("E"));
    auto *text = view().insert<InvoiceLineItem>();
    text->setItemType(QStringLiteral("text"));
    invoice->addToLineItems(exempt);
    invoice->addToLineItems(text);
    EXPECT_TRUE(InvoiceAmountRules::vatIDWarnings(*invoice, company).isEmpty());
    exempt->setVatCategoryRaw(QStringLiteral("Z"));
    EXPECT_EQ(issueSummary(InvoiceAmountRules::vatIDWarnings(*invoice, company)), QStringList({"E:company.vatID"}));

    // At 400.00 exactly the own UID is not yet required.
    priced->setUnitPrice(400);
    EXPECT_TRUE(InvoiceAmountRules::vatIDWarnings(*invoice, company).isEmpty());
    priced->setUnitPrice(1000);

    company->setCountry(QStringLiteral("DE"));
    EXPECT_TRUE(InvoiceAmountRules::vatIDWarnings(*invoice, company).isEmpty());
    EXPECT_TRUE(InvoiceAmountRules::vatIDWarnings(*invoice, nullptr).isEmpty());
}
