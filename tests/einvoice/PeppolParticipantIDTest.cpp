// Electronic addresses from VAT numbers and Leitweg-IDs, with the national check rules.
#include "TestSupport.h"

#include "einvoice/parties/PeppolParticipantID.h"
#include "einvoice/parties/VATSchemeID.h"

// Feeds literal VAT numbers and Leitweg-IDs to the parsing functions and compares the address, or
// the refusal, that comes back. The first test takes the whole path from a typed VAT number to a
// scheme and value; the later ones call the check functions alone, partly with the same numbers,
// so a failure can be narrowed to one check. The last test looks up schemes by country alone,
// where France and Switzerland answer differently than for a full VAT number.
TEST(PeppolParticipantID, SchemesOfVATNumbers)
{
    struct Case { QString vatID; std::optional<PeppolParticipantID> expected; };
    const auto id = [](const char* scheme, const char* value) {
        return std::optional(PeppolParticipantID { QString::fromLatin1(scheme), QString::fromLatin1(value) });
    };
    // A failed national check does not always refuse the number: BE0123456789 falls back to 9925
    // and keeps its prefix, while SE556036079401 gives nothing. BE123456749 has nine digits and
    // gains a leading zero.
    const QList<Case> cases = {
        { u"de 123 456 789"_qs, id("9930", "DE123456789") },
        { u"CHE-123.456.789 MWST"_qs, id("9927", "CHE123456789") },
        { u"CHE-123.456.789 TVA"_qs, id("9927", "CHE123456789") },
        { u"BE 0123.456.749"_qs, id("0208", "0123456749") },
        { u"BE123456749"_qs, id("0208", "0123456749") },
        { u"BE0123456789"_qs, id("9925", "BE0123456789") },
        { u"DK01234567"_qs, std::nullopt },
        { u"DK12345678"_qs, id("0184", "12345678") },
        { u"SE556036079301"_qs, id("0007", "5560360793") },
        { u"SE556036079401"_qs, std::nullopt },
        { u"SE556036079302"_qs, std::nullopt },
        { u"NO 974 760 673 MVA"_qs, id("0192", "974760673") },
        { u"FI12345678"_qs, id("0216", "003712345678") },
        { u"IT12345678901"_qs, id("0211", "IT12345678901") },
        { u"SK1234567890"_qs, id("0245", "1234567890") },
        { u"EL123456789"_qs, id("9933", "123456789") },
        { u"FR40303265045"_qs, id("0225", "303265045") },
        { u"ATU12345678"_qs, id("9914", "ATU12345678") },
        { u"NL123456789B01"_qs, id("9944", "NL123456789B01") },
        { u"XX12345"_qs, std::nullopt },
        { u"DE"_qs, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeppolParticipantID::fromVATID(c.vatID), c.expected) << qPrintable(c.vatID);
}

TEST(PeppolParticipantID, LeitwegIDs)
{
    EXPECT_EQ(validatedLeitwegID(u"04011000-1234512345-06"_qs), u"04011000-1234512345-06"_qs);
    EXPECT_EQ(validatedLeitwegID(u"  04011000-1234512345-06\n"_qs), u"04011000-1234512345-06"_qs);
    EXPECT_EQ(validatedLeitwegID(u"991-33333test-33"_qs), u"991-33333test-33"_qs);
    EXPECT_EQ(validatedLeitwegID(u"04011000-1234512345-07"_qs), std::nullopt);
    EXPECT_EQ(validatedLeitwegID(u"04011000-1234512345-6"_qs), std::nullopt);
    EXPECT_EQ(validatedLeitwegID(u"   "_qs), std::nullopt);
    EXPECT_EQ(validatedLeitwegID(std::nullopt), std::nullopt);
    // The digits leave 63 modulo 97; two places further, 6300 leaves 92, and 98 - 92 = 6. The ID
    // writes this as 06, and a lone 6 is refused above.
    EXPECT_EQ(mod97CheckDigits(u"040110001234512345"_qs), 6);
    EXPECT_EQ(mod97CheckDigits(u"12 34"_qs), std::nullopt);
    EXPECT_EQ(mod97CheckDigits(u"12ä4"_qs), std::nullopt);
    EXPECT_EQ(mod97CheckDigits(QString()), 98);
}

TEST(PeppolParticipantID, NationalChecks)
{
    // 01234567 leaves 48 modulo 97, and 97 - 48 = 49, the last two digits.
    EXPECT_TRUE(isBelgianEnterpriseNumber(u"0123456749"_qs));
    EXPECT_FALSE(isBelgianEnterpriseNumber(u"0123456789"_qs));
    EXPECT_FALSE(isBelgianEnterpriseNumber(u"2123456749"_qs));
    EXPECT_TRUE(identifierCheckDigit(u"5560360793"_qs));
    EXPECT_FALSE(identifierCheckDigit(u"5560360794"_qs));
    // An empty string has the digit sum 0, which passes, so length has to be checked separately.
    EXPECT_TRUE(identifierCheckDigit(QString()));
    EXPECT_TRUE(isNorwegianOrganisationNumber(u"974760673"_qs));
    EXPECT_FALSE(isNorwegianOrganisationNumber(u"974760674"_qs));
    EXPECT_FALSE(isNorwegianOrganisationNumber(u"000000000"_qs));
    EXPECT_FALSE(isASCIIDigits(QString()));
    EXPECT_FALSE(isASCIIDigits(u"12٣"_qs));
}

TEST(VATSchemeID, CompanyCountries)
{
    EXPECT_EQ(VATSchemeID::forCountry(u"de"_qs), u"9930"_qs);
    EXPECT_EQ(VATSchemeID::forCountry(u"AT"_qs), u"9914"_qs);
    EXPECT_EQ(VATSchemeID::forCountry(u"FR"_qs), u"9957"_qs);
    EXPECT_EQ(VATSchemeID::forCountry(u"LU"_qs), u"9938"_qs);
    EXPECT_EQ(VATSchemeID::forCountry(u"NL"_qs), u"9944"_qs);
    EXPECT_EQ(VATSchemeID::forCountry(u"CH"_qs), std::nullopt);
}
