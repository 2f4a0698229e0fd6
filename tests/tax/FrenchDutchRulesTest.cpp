// French invoice checks, SIREN and KvK numbers, and the Dutch collection costs.
#include "TaxTestSupport.h"

#include "store/LocalizedStrings.h"
#include "tax/CollectionCosts.h"
#include "tax/FrenchRules.h"
#include "tax/KvKNumber.h"
#include "tax/Siren.h"

#include <gtest/gtest.h>

namespace {

// Turns each issue into "message@field", so that one list comparison checks text, field and order
// together. It also expects each issue to be a warning. An issue without a field ends in a bare
// "@".
QStringList messagesAndFields(const QList<ValidationIssue>& issues)
{
    QStringList result;
    for (const ValidationIssue& issue : issues) {
        EXPECT_EQ(issue.severity, ValidationIssue::Severity::warning);
        result.append(issue.message + QLatin1Char('@') + issue.field.value_or(QString()));
    }
    return result;
}

// Builds the same "message@field" form from a translation key, so the tests hold whatever the
// message's wording; both helpers must use the same separator.
QString expected(const char* key, const char* field)
{
    return LocalizedStrings::text(QString::fromLatin1(key)) + QLatin1Char('@') + QString::fromLatin1(field);
}

} // namespace

TEST(SirenTest, ExtractionAndLuhnCheck)
{
    // A SIRET has 14 digits and begins with the nine-digit SIREN. Blanks are dropped before the
    // digits are taken.
    EXPECT_EQ(sirenFromIdentifier(QStringLiteral("732 829 320 00074")), QStringLiteral("732829320"));
    EXPECT_FALSE(sirenFromIdentifier(QStringLiteral("12345678")));
    // Published SIRENs pass the Luhn check; a changed digit fails it.
    EXPECT_TRUE(isValidSIREN(QStringLiteral("732829320")));
    EXPECT_TRUE(isValidSIREN(QStringLiteral("552100554")));
    // Luhn doubles every second digit from the right and subtracts 9 from results above 9. For
    // 732829320 this gives 0+4+3+9+2+7+2+6+7 = 40, a multiple of 10; ending in 1 it gives 41 and
    // fails.
    EXPECT_FALSE(isValidSIREN(QStringLiteral("732829321")));
    EXPECT_FALSE(isValidSIREN(QStringLiteral("")));
    EXPECT_FALSE(isValidSIREN(QStringLiteral("73282932a")));
}

TEST(SirenTest, PrintedInGroupsOfThree)
{
    EXPECT_EQ(formattedSIREN(QStringLiteral("732829320")), QStringLiteral("732 829 320"));
    // Just nine plain digits are grouped. Ten digits, a letter or a number already grouped come
    // back unchanged, so formatting twice does no harm.
    EXPECT_EQ(formattedSIREN(QStringLiteral("7328293201")), QStringLiteral("7328293201"));
    EXPECT_EQ(formattedSIREN(QStringLiteral("73282932a")), QStringLiteral("73282932a"));
    EXPECT_EQ(formattedSIREN(QStringLiteral("732 829 320")), QStringLiteral("732 829 320"));
    EXPECT_EQ(formattedSIREN(QString()), QString());
    // The check takes bare digits; the printed form has to go through sirenFromIdentifier first.
    EXPECT_FALSE(isValidSIREN(QStringLiteral("732 829 320")));
}

TEST(KvKNumberTest, NormalisedAndPrinted)
{
    struct Case
    {
        const char* text;
        const char* normalized; // "" for nothing
        const char* printed;
    };
    // A leading KvK label, blanks and dots are removed, and exactly eight digits must remain.
    // Otherwise nothing is normalised and the text prints as typed after "KvK", without doubling a
    // label that is already there: "KvK 1234567" stays as it is.
    const Case cases[] = {
        { "KvK-Nr. 12345678", "12345678", "KvK 12345678" },
        { "kvk nummer: 1234 5678", "12345678", "KvK 12345678" },
        { "12.34.56.78", "12345678", "KvK 12345678" },
        { "KvK 1234567", "", "KvK 1234567" },
        { "12345678 BV", "", "KvK 12345678 BV" },
        { "  87654321 ", "87654321", "KvK 87654321" },
        { "", "", "KvK " },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            KvKNumber::normalized(QString::fromLatin1(c.text)).value_or(QString()), QString::fromLatin1(c.normalized))
            << c.text;
        EXPECT_EQ(KvKNumber::displayText(QString::fromLatin1(c.text)), QString::fromLatin1(c.printed)) << c.text;
    }
}

TEST(CollectionCostsTest, DutchScale)
{
    struct Case
    {
        double amount;
        double costs;
    };
    // The scale adds up by steps: 15 % of the first 2500 is 375, 10 % of the next 2500 brings 625,
    // 5 % of the next 5000 brings 875, 1 % up to 200000 brings 2775, and 0.5 % up to a million
    // brings 6775. Small claims cost at least 40, yet zero and negative amounts cost nothing.
    // 1234.565 gives 185.18475, rounded to 185.18.
    const Case cases[] = {
        { 0, 0 },
        { -100, 0 },
        { 100, 40 },
        { 266.67, 40 },
        { 300, 45 },
        { 2500, 375 },
        { 5000, 625 },
        { 10000, 875 },
        { 200000, 2775 },
        { 1000000, 6775 },
        { 1234.565, 185.18 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CollectionCosts::netherlandsAmount(c.amount), c.costs) << c.amount;
}

namespace {

FrenchRules::ClientFacts client(bool business, const QString& country, std::optional<QString> siret,
    std::optional<QString> email, std::optional<QString> vatID = std::nullopt)
{
    // The values follow the order of the struct's members. The last three have the same type, so
    // swapping them would still compile.
    return { business, country, siret, email, vatID };
}

} // namespace

TEST(FrenchRulesTest, ClientChecks)
{
    const QString mail = QStringLiteral("compta@example.fr");
    EXPECT_TRUE(FrenchRules::clientIssues(client(true, "France", QStringLiteral("732 829 320 00074"), mail)).isEmpty());
    // "732" is too short to hold a SIREN, while the nine digits in the next check fail Luhn; each
    // case has its own message.
    EXPECT_EQ(messagesAndFields(FrenchRules::clientIssues(client(true, "FR", QStringLiteral("732"), mail))),
        QStringList({ expected("fr.rules.clientSIREN", "client.siret") }));
    EXPECT_EQ(messagesAndFields(FrenchRules::clientIssues(client(true, "fr", QStringLiteral("732829321"), mail))),
        QStringList({ expected("fr.rules.clientSIRENInvalid", "client.siret") }));
    // A business outside France needs no SIREN, but the electronic address is still asked for.
    EXPECT_EQ(messagesAndFields(FrenchRules::clientIssues(client(true, "DE", std::nullopt, std::nullopt))),
        QStringList({ expected("fr.rules.clientElectronicAddress", "client.email") }));
    // Private clients are not checked, even with a blank e-mail and a VAT ID.
    EXPECT_TRUE(FrenchRules::clientIssues(client(false, "FR", std::nullopt, QStringLiteral(" "), QStringLiteral("FR1")))
                    .isEmpty());
}

TEST(FrenchRulesTest, DocumentChecks)
{
    FrenchRules::Input input;
    input.companyCountry = CompanyCountry::germany;
    input.documentNumber = QStringLiteral("RE 2025/1");
    // The number contains a blank, but French rules do not apply to a German company.
    EXPECT_TRUE(FrenchRules::documentIssues(input).isEmpty());

    input.companyCountry = CompanyCountry::france;
    input.companySIRET = QStringLiteral("73282932000074");
    // 35 characters is the longest number accepted; the loop below starts with 36.
    input.documentNumber = QString(35, QLatin1Char('A'));
    EXPECT_TRUE(FrenchRules::documentIssues(input).isEmpty());
    // Too long, a blank, and a letter outside plain ASCII all lead to the same single warning. The
    // slash in the second number is allowed, as the last check shows.
    for (const QString& number :
        { QString(36, QLatin1Char('A')), QStringLiteral("RE 2025/1"), QStringLiteral("RÉ-1") }) {
        input.documentNumber = number;
        EXPECT_EQ(messagesAndFields(FrenchRules::documentIssues(input)),
            QStringList({ expected("fr.rules.documentNumber", "invoiceNumber") }))
            << qPrintable(number);
    }
    // An empty number raises no warning, so what remains are the company's issue and then the
    // client's, in that order.
    input.documentNumber.clear();
    input.companySIRET = QStringLiteral("1234");
    input.client = client(true, "FR", std::nullopt, std::nullopt);
    EXPECT_EQ(messagesAndFields(FrenchRules::documentIssues(input)),
        QStringList(
            { expected("fr.rules.companySIREN", "company.siret"), expected("fr.rules.clientSIREN", "client.siret"),
                expected("fr.rules.clientElectronicAddress", "client.email") }));
    EXPECT_FALSE(FrenchRules::containsDisallowedCharacter(QString()));
    EXPECT_FALSE(FrenchRules::containsDisallowedCharacter(QStringLiteral("AZaz09+-_/")));
}

TEST(FrenchRulesTest, BusinessBuyerFromClientOrFrozenValues)
{
    // Without a flag the buyer counts as a business if a SIREN can be read from the last argument
    // or the VAT ID is not blank. Eight digits are too few; nine digits with blanks are enough.
    EXPECT_FALSE(FrenchRules::clientIsBusiness(std::nullopt, std::nullopt, QStringLiteral("12345678")));
    EXPECT_TRUE(FrenchRules::clientIsBusiness(std::nullopt, std::nullopt, QStringLiteral("123 456 789")));
    EXPECT_TRUE(FrenchRules::clientIsBusiness(std::nullopt, QStringLiteral(" FR12 "), std::nullopt));
    EXPECT_FALSE(FrenchRules::clientIsBusiness(std::nullopt, QStringLiteral(" \t"), std::nullopt));
    // The client object's flag decides while it exists.
    EXPECT_FALSE(FrenchRules::clientIsBusiness(false, QStringLiteral("FR12"), QStringLiteral("123456789")));
    EXPECT_TRUE(FrenchRules::clientIsBusiness(true, std::nullopt, std::nullopt));
}
