// The tax setting of new documents from the client's default choice and the company profile.
#include "TaxValuesTestSupport.h"

#include "tax/TaxSetting.h"

using C = CompanyCountry;

// Neither helper saves: the objects are only inserted into the view context, and the tests read
// their results from memory. Country, mode and scheme go in as raw texts, so that a test can also
// hand in spellings that match no known value.
class TaxSettingTest : public TaxValuesTest
{
protected:
    CompanyProfile *company(const QString &country, const QString &mode, std::optional<QString> scheme = std::nullopt)
    {
        auto *profile = view().insert<CompanyProfile>();
        profile->setCountry(country);
        profile->setTaxModeRaw(mode);
        profile->setFlatRateSchemeRaw(scheme);
        return profile;
    }
    Client *client(std::optional<QString> defaultChoice)
    {
        auto *c = view().insert<Client>();
        c->setDefaultTaxModeRaw(defaultChoice);
        return c;
    }
};

TEST_F(TaxSettingTest, ClientDefaultOnlyWhileTheCompanyOffersIt)
{
    CompanyProfile *swiss = company(QStringLiteral("CH"), QStringLiteral("regular"));
    CompanyProfile *farmer = company(QStringLiteral("DE"), QStringLiteral("regular"), QStringLiteral("de.24"));
    CompanyProfile *german = company(QStringLiteral("DE"), QStringLiteral("regular"));

    // The stored choice is the same text for both companies, so the answer depends on the company
    // asked. EXPECT_FALSE here means that the optional is empty.
    EXPECT_FALSE(client(QStringLiteral("intraCommunitySupply"))->defaultTaxModeChoice(swiss));
    EXPECT_EQ(client(QStringLiteral("intraCommunitySupply"))->defaultTaxModeChoice(german),
              TaxModeChoice::intraCommunitySupply);
    // The farmer differs from the plain German company only in the scheme "de.24"; with it the
    // flat rate is offered, and without it the same text gives no choice.
    EXPECT_EQ(client(QStringLiteral("agriculturalFlatRate"))->defaultTaxModeChoice(farmer),
              TaxModeChoice::agriculturalFlatRate);
    EXPECT_FALSE(client(QStringLiteral("agriculturalFlatRate"))->defaultTaxModeChoice(german));
    EXPECT_FALSE(client(QStringLiteral("kleinunternehmer"))->defaultTaxModeChoice(german));
    EXPECT_FALSE(client(QStringLiteral("marginScheme"))->defaultTaxModeChoice(german));
    // Case counts: with a capital R the text gives no choice.
    EXPECT_FALSE(client(QStringLiteral("Regular"))->defaultTaxModeChoice(german));
    EXPECT_FALSE(client(std::nullopt)->defaultTaxModeChoice(german));
    // Without a company the offers of a German company without the scheme apply.
    EXPECT_EQ(client(QStringLiteral("intraCommunitySupply"))->defaultTaxModeChoice(nullptr),
              TaxModeChoice::intraCommunitySupply);
    EXPECT_FALSE(client(QStringLiteral("agriculturalFlatRate"))->defaultTaxModeChoice(nullptr));
}

TEST_F(TaxSettingTest, NewDocumentTakesClientDefaultThenCompanySetting)
{
    // The company's own mode is not the regular one, so the fallback can be told from a plain
    // regular setting.
    CompanyProfile *swiss = company(QStringLiteral("CH"), QStringLiteral("kleinunternehmer"));
    Client *euBuyer = client(QStringLiteral("intraCommunitySupply"));
    // The Swiss company does not offer intra-Community supplies: its own mode applies.
    EXPECT_EQ(Client::taxSettingForNewDocument(euBuyer, swiss),
              (TaxSetting{TaxMode::kleinunternehmer, std::nullopt}));

    CompanyProfile *farmer = company(QStringLiteral("DE"), QStringLiteral("regular"), QStringLiteral("de.24"));
    // With no client, mode and scheme both come from the company: "regular" with "de.24" becomes
    // regular with germanAgriculture.
    EXPECT_EQ(Client::taxSettingForNewDocument(nullptr, farmer),
              (TaxSetting{TaxMode::regular, FlatRateScheme::germanAgriculture}));
    // The client's choice replaces the whole setting, not the mode alone: the farmer's scheme is
    // dropped.
    EXPECT_EQ(Client::taxSettingForNewDocument(client(QStringLiteral("exportSupply")), farmer),
              (TaxSetting{TaxMode::exportSupply, std::nullopt}));
    EXPECT_EQ(Client::taxSettingForNewDocument(nullptr, nullptr), TaxSetting{});

    // "at" reads as Austria, "Österreich" as none of the six and thus Germany.
    EXPECT_EQ(company(QStringLiteral("at"), QStringLiteral("regular"))->companyCountry(), C::austria);
    EXPECT_EQ(company(QStringLiteral("Österreich"), QStringLiteral("regular"))->companyCountry(), C::germany);
}
