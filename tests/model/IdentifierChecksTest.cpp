// The checks of typed identifiers: VAT IDs by country with their check digits, BIC, postal codes,
// e-mail addresses and telephone numbers, each over a table of passing and failing texts.
#include "model/IdentifierChecks.h"

#include <gtest/gtest.h>

namespace {

struct Checked
{
    const char* text;
    bool valid;
};

TEST(IdentifierChecksTest, VATIDsByCountryPatternAndCheckDigit)
{
    const Checked cases[] = {
        // The examples the profile form shows as placeholders.
        { "DE123456788", true },
        { "ATU12345675", true },
        { "CHE-123.456.788 MWST", true },
        { "FR32123456789", true },
        { "LU12345613", true },
        { "NL123456789B13", true },
        // Real published numbers of the forms.
        { "DE 136 695 976", true },
        { "CHE-116.281.710 MWST", true },
        { "BE0403170701", true },
        { "IT00743110157", true },
        { "DK13585628", true },
        { "PL5260250995", true },
        // One digit off, or the wrong form.
        { "DE123456789", false },
        { "DE12345678", false },
        { "ATU12345678", false },
        { "AT12345675", false },
        { "CHE-123.456.789 MWST", false },
        { "FR12345678901", false },
        { "LU12345678", false },
        { "NL123456789B01", false },
        { "BE0403170702", false },
        { "XX123456789", false },
        { "abc", false },
        // Patterns only where no method is applied.
        { "ESA12345674", true },
        { "ES12345", false },
    };
    for (const Checked& c : cases) {
        EXPECT_EQ(IdentifierChecks::isValidVATID(QString::fromUtf8(c.text)), c.valid) << c.text;
        EXPECT_EQ(IdentifierChecks::vatIDHint(QString::fromUtf8(c.text)).has_value(), !c.valid) << c.text;
    }
    EXPECT_FALSE(IdentifierChecks::vatIDHint(QStringLiteral("  ")).has_value()) << "an empty field asks nothing";
}

TEST(IdentifierChecksTest, BICsInTheFormOfISO9362)
{
    const Checked cases[] = {
        { "COBADEFFXXX", true },
        { "COBADEFF", true },
        { "cobadeff xxx", true },
        { "COBADEF", false },
        { "COBA1EFF", false },
        { "COBADEFFXX", false },
        { "COBADEFFXXXX", false },
    };
    for (const Checked& c : cases)
        EXPECT_EQ(IdentifierChecks::isValidBIC(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(IdentifierChecksTest, PostalCodesPerCountry)
{
    struct Case
    {
        const char* country;
        const char* code;
        bool valid;
    };
    const Case cases[] = {
        { "DE", "10115", true },
        { "DE", "1011", false },
        { "AT", "1010", true },
        { "AT", "10100", false },
        { "CH", "4051", true },
        { "CH", "40510", false },
        { "FR", "75001", true },
        { "LU", "L-1234", true },
        { "LU", "1234", true },
        { "NL", "1012 AB", true },
        { "NL", "1012AB", true },
        { "NL", "0123 AB", false },
        { "NL", "1012 SS", false },
        { "US", "90210-1234", true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdentifierChecks::isValidPostalCode(QString::fromUtf8(c.code), QString::fromLatin1(c.country)), c.valid)
            << c.country << " " << c.code;
    }
}

TEST(IdentifierChecksTest, EmailAddressesAndTelephoneNumbers)
{
    const Checked emails[] = {
        { "anna@firma.de", true },
        { "a.b+rechnung@sub.firma.co.uk", true },
        { "anna@firma", false },
        { "anna firma.de", false },
        { "anna@@firma.de", false },
        { "@firma.de", false },
    };
    for (const Checked& c : emails)
        EXPECT_EQ(IdentifierChecks::isValidEmail(QString::fromUtf8(c.text)), c.valid) << c.text;
    const Checked phones[] = {
        { "+49 30 1234567", true },
        { "030/123 45-67", true },
        { "(0221) 12 34 56", true },
        { "12345", false },
        { "0170 abc", false },
        { "49+30123456", false },
    };
    for (const Checked& c : phones)
        EXPECT_EQ(IdentifierChecks::isValidPhone(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(IdentifierChecksTest, LeitwegIDsWithTheirCheckDigits)
{
    const Checked ids[] = {
        { "04011000-1234512345-06", true },
        { "991-33333TEST-33", true },
        { "991-33333test-33", true },
        { "04011000-12345-03", true },
        { " 04011000-1234512345-06 ", true },
        { "04011000-1234512345-07", false },
        { "991-01234-44", false },
        { "04011000123451234506", false },
        { "1-12345-03", false },
        { "04011000-12345_67-03", false },
        { "04011000--03", false },
    };
    for (const Checked& c : ids) {
        EXPECT_EQ(IdentifierChecks::isValidLeitwegID(QString::fromUtf8(c.text)), c.valid) << c.text;
        EXPECT_EQ(IdentifierChecks::leitwegIDHint(QString::fromUtf8(c.text)).has_value(), !c.valid) << c.text;
    }
    EXPECT_FALSE(IdentifierChecks::leitwegIDHint(QString()).has_value());
}

} // namespace
