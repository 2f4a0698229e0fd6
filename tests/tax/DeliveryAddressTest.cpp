// Delivery addresses and the nature of operations.
#include "TaxTestSupport.h"

#include "store/LocalizedStrings.h"
#include "tax/DeliveryAddress.h"
#include "tax/OperationNature.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

// Checks how a delivery address is cleaned, stored as JSON and printed on one line, and how
// operation natures map to raw values and names. Normalising trims the fields and turns the
// country into a code; writing JSON applies it, while reading JSON takes the stored text as it is.
// Printing compares the address's country with the home country and names it in the document's
// language.
TEST(DeliveryAddressTest, NormalisationAndUse)
{
    // Tabs and line breaks count as blank too. Such an address yields no JSON at all, not an
    // object full of empty strings.
    const DeliveryAddress blanks { " ", "\t", " \n", "  ", " ", " " };
    EXPECT_TRUE(blanks.isEmpty());
    EXPECT_FALSE(blanks.jsonString());

    const DeliveryAddress german { " Lager Nord ", "Hafenstr. 1 ", "", " 20457", "Hamburg ", " deutschland " };
    EXPECT_EQ(german.normalized(), (DeliveryAddress { "Lager Nord", "Hafenstr. 1", "", "20457", "Hamburg", "DE" }));
    // Asked of the address as typed: the country is recognised without a call to normalized()
    // first.
    EXPECT_TRUE(german.isUsable());

    const DeliveryAddress unknown { "", "Main St 1", "", "12345", "Springfield", " nowhere land " };
    // An unknown country is kept, trimmed and upper-cased, so the user's entry is not lost, but it
    // makes the address unusable.
    EXPECT_EQ(unknown.normalized().country, QStringLiteral("NOWHERE LAND"));
    EXPECT_FALSE(unknown.isUsable());
    // Name and additional line may be empty; the next case shows that the street may not.
    EXPECT_TRUE((DeliveryAddress { "", "Rue 1", "", "75001", "Paris", "FR" }.isUsable()));
    EXPECT_FALSE((DeliveryAddress { "X", "", "", "75001", "Paris", "FR" }.isUsable()));
}

TEST(DeliveryAddressTest, StoredJSON)
{
    const DeliveryAddress address { "Lager", "Weg 2", "Tor 3", "1010", "Wien", "Österreich" };
    const std::optional<QString> json = address.jsonString();
    // Stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(json);
    const QJsonObject object = QJsonDocument::fromJson(json->toUtf8()).object();
    EXPECT_EQ(object.size(), 6);
    // The JSON already holds the normalised country: "Österreich" went in, "AT" is stored.
    EXPECT_EQ(object.value(QStringLiteral("country")).toString(), QStringLiteral("AT"));
    EXPECT_EQ(DeliveryAddress::fromJson(json), address.normalized());

    // Read as stored, not normalised again.
    const QString raw = QStringLiteral(
        R"({"name":" A ","street":"B","additionalLine":"","postalCode":"1","city":"C","country":"Frankreich"})");
    EXPECT_EQ(DeliveryAddress::fromJson(raw)->name, QStringLiteral(" A "));
    EXPECT_EQ(DeliveryAddress::fromJson(raw)->country, QStringLiteral("Frankreich"));
    // Reading is strict: a missing key (additionalLine here), a number in place of text, blank
    // fields throughout, broken JSON or no text each give nothing.
    EXPECT_FALSE(DeliveryAddress::fromJson(
        QStringLiteral(R"({"name":"A","street":"B","postalCode":"1","city":"C","country":"DE"})")));
    EXPECT_FALSE(DeliveryAddress::fromJson(
        QStringLiteral(R"({"name":1,"street":"B","additionalLine":"","postalCode":"1","city":"C","country":"DE"})")));
    EXPECT_FALSE(DeliveryAddress::fromJson(
        QStringLiteral(R"({"name":"","street":" ","additionalLine":"","postalCode":"","city":"","country":""})")));
    EXPECT_FALSE(DeliveryAddress::fromJson(QStringLiteral("[")));
    EXPECT_FALSE(DeliveryAddress::fromJson(std::nullopt));
}

TEST(DeliveryAddressTest, PrintedLine)
{
    const DeliveryAddress inGermany { "Lager", "Hafenstr. 1", "", "20457", "Hamburg", "DE" };
    // The country is left out when it equals the home country, whose code may be in lower case.
    EXPECT_EQ(inGermany.printedLine(QStringLiteral("de"), DocumentLanguage::german),
        QStringLiteral("Lager, Hafenstr. 1, 20457 Hamburg"));
    const DeliveryAddress inAustria { "", "Weg 2", "Tor 3", "1010", "Wien", "AT" };
    EXPECT_EQ(inAustria.printedLine(QStringLiteral("DE"), DocumentLanguage::german),
        QStringLiteral("Weg 2, Tor 3, 1010 Wien, Österreich"));
    EXPECT_EQ(inAustria.printedLine(QStringLiteral("DE"), DocumentLanguage::english),
        QStringLiteral("Weg 2, Tor 3, 1010 Wien, Austria"));
    // Without a home country there is nothing to compare with, so the country is printed.
    EXPECT_EQ(inAustria.printedLine(std::nullopt, DocumentLanguage::dutch),
        QStringLiteral("Weg 2, Tor 3, 1010 Wien, Oostenrijk"));
    // Empty fields leave neither a comma nor a stray blank behind.
    EXPECT_EQ((DeliveryAddress { "Lager", "", "", "20457", "", "" }.printedLine(
                  QStringLiteral("DE"), DocumentLanguage::german)),
        QStringLiteral("Lager, 20457"));
    // A country without a known code has no localised name and prints as its normalised text.
    EXPECT_EQ((DeliveryAddress { "Lager", "", "", "", "", "atlantis" }.printedLine(
                  QStringLiteral("DE"), DocumentLanguage::german)),
        QStringLiteral("Lager, ATLANTIS"));
}

TEST(OperationNatureTest, NamesAndRawValues)
{
    EXPECT_EQ(OperationNature::fromRawValue(u"mixed"), OperationNature::mixed);
    // Raw values are matched with their exact case.
    EXPECT_FALSE(OperationNature::fromRawValue(u"Goods"));
    EXPECT_EQ(OperationNature(OperationNature::goods).localizedName(),
        LocalizedStrings::text(QStringLiteral("operationNature.goods")));
    // If the lookup handed back the key itself, the comparison above would still pass; this one
    // would fail.
    EXPECT_NE(OperationNature(OperationNature::goods).localizedName(), QStringLiteral("operationNature.goods"));
}
