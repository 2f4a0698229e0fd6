// Country codes from names, postal-code lines and the currency texts of amounts.
#include "TaxTestSupport.h"

#include "tax/AddressParsing.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/CurrencyStore.h"
#include "tax/TrimmedUppercased.h"

#include <QLocale>

#include <gtest/gtest.h>

// Checks how free-text countries become two-letter codes, how address lines split into postal code
// and town, and how amounts print in a company's currency. Several tests run a table of rows
// through one call and print the row's text when it fails. Two pieces of process-wide state are
// changed on the way: Qt's default locale in the picker test and the active company country in the
// last one. Both tests put the state back, because later tests in the same process would otherwise
// sort or format differently.
TEST(CountryNameNormalizerTest, CodesFromCodesNamesAndAliases)
{
    struct Case
    {
        const char* text;
        const char* expected; // "" for nothing
    };
    // Matching ignores case and outer blanks and accepts names in several languages, one- and
    // three-letter codes, and umlauts written as Ö, Oe or plain O. The last rows must give
    // nothing: EU and QQ have the shape of a code but are not countries.
    const Case cases[] = {
        { " de ", "DE" },
        { "ch", "CH" },
        { "Deutschland", "DE" },
        { "Germany", "DE" },
        { "Allemagne", "DE" },
        { "Niemcy", "DE" },
        { "Duitsland", "DE" },
        { "Österreich", "AT" },
        { "Oesterreich", "AT" },
        { "OSTERREICH", "AT" },
        { "A", "AT" },
        { "uk", "GB" },
        { "England", "GB" },
        { "ENGLAND", "GB" },
        { "EL", "GR" },
        { "Großbritannien", "GB" },
        { "Tschechische Republik", "CZ" },
        { "Tschechien", "CZ" },
        { "Vereinigtes Königreich", "GB" },
        { "Bundesrepublik Deutschland", "DE" },
        { "Pays-Bas", "NL" },
        { "Holland", "NL" },
        { "che", "CH" },
        { "Zwitserland", "CH" },
        { "Szwajcaria", "CH" },
        { "EU", "" },
        { "QQ", "" },
        { "", "" },
        { "   ", "" },
        { "Atlantis", "" },
    };
    for (const Case& c : cases) {
        const std::optional<QString> code = CountryNameNormalizer::isoCode(QString::fromUtf8(c.text));
        // Qt treats a null QString as equal to an empty one, so a missing code matches the "" of
        // the table.
        EXPECT_EQ(code.value_or(QString()), QString::fromLatin1(c.expected)) << c.text;
    }
    EXPECT_FALSE(CountryNameNormalizer::isoCode(std::nullopt));
}

// The region list and names are ICU's CLDR data (ICU 72, CLDR 42): 250 two-letter ISO regions
// once the groupings (EU, EZ, UN, QO) and the non-ISO territories (AC, CP, DG, EA, IC, TA) are out.
TEST(CountryNameNormalizerTest, KnownCodesAreTheISORegionsOfTheLocaleData)
{
    const QStringList& codes = CountryNameNormalizer::allCodes();
    EXPECT_EQ(codes.size(), 250);
    // The codes are upper-case ASCII, so plain QString comparison gives alphabetical order.
    EXPECT_TRUE(std::is_sorted(codes.cbegin(), codes.cend()));
    for (const char* code : { "DE", "AT", "CH", "XK", "AQ", "GB", "GR" })
        EXPECT_TRUE(CountryNameNormalizer::isKnownCode(QString::fromLatin1(code))) << code;
    // The lower-case "de" is refused: this lookup is exact, and text as typed has to pass through
    // isoCode first, which accepts " de ".
    for (const char* code : { "EU", "EZ", "UN", "QO", "AC", "CP", "DG", "EA", "IC", "TA", "ZZ", "YU", "de" })
        EXPECT_FALSE(CountryNameNormalizer::isKnownCode(QString::fromLatin1(code))) << code;
}

TEST(CountryNameNormalizerTest, RegionNamesOfTheDocumentLocales)
{
    // CLDR 42 names of Austria in the five document locales.
    const QStringList austria = { "Österreich", "Austria", "Autriche", "Austria", "Oostenrijk" };
    // Paired by index with the names above, so both lists must keep the same length and order.
    const QStringList locales = { "de_DE", "en_GB", "fr_FR", "pl_PL", "nl_NL" };
    for (int i = 0; i < locales.size(); ++i) {
        EXPECT_EQ(CountryNameNormalizer::regionName(QStringLiteral("AT"), locales.at(i)), austria.at(i));
        // The way back: a name printed on a document in one of these languages must be readable as
        // the same country again.
        EXPECT_EQ(CountryNameNormalizer::isoCode(austria.at(i)), QStringLiteral("AT"));
    }
    EXPECT_EQ(CountryNameNormalizer::regionName(QStringLiteral("GB"), QStringLiteral("de_DE")),
        QStringLiteral("Vereinigtes Königreich"));
}

TEST(CountryNameNormalizerTest, FoldedVariants)
{
    // The first variant drops the accent, the second writes the umlaut out. That is why both
    // OSTERREICH and Oesterreich find AT in the table above.
    EXPECT_EQ(CountryNameNormalizer::foldedVariants(QStringLiteral("Österreich")),
        QStringList({ "osterreich", "oesterreich" }));
    // Without an umlaut both variants are the same, and the list still has two entries. The ß
    // becomes ss in both.
    EXPECT_EQ(CountryNameNormalizer::foldedVariants(QStringLiteral("Großbritannien")),
        QStringList({ "grossbritannien", "grossbritannien" }));
    // Blanks and the typographic apostrophe drop out as well, and ô becomes a plain o in both
    // variants because it is no umlaut.
    EXPECT_EQ(CountryNameNormalizer::foldedVariants(QStringLiteral("Côte d’Ivoire")),
        QStringList({ "cotedivoire", "cotedivoire" }));
}

TEST(CountryNameNormalizerTest, PickerSections)
{
    // A default-constructed QLocale takes on the current default, which makes this the copy to
    // restore below.
    const QLocale previous;
    // The expected order depends on German country names: Belgien, Deutschland, Frankreich,
    // Niederlande, Österreich, Schweiz. Under another default locale the same codes could come in
    // a different order.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // The home country leads, whatever the case of its code, and is not repeated further down.
    // Germany is both a neighbour of Luxembourg and a company country, yet appears once.
    EXPECT_EQ(CountryNameNormalizer::favoriteCodes(QStringLiteral("lu")),
        QStringList({ "LU", "BE", "DE", "FR", "NL", "AT", "CH" }));
    EXPECT_EQ(CountryNameNormalizer::favoriteCodes(QStringLiteral("DE")),
        QStringList({ "DE", "BE", "DK", "FR", "LU", "NL", "AT", "PL", "CH", "CZ" }));
    // An unknown home gives the six company countries only.
    EXPECT_EQ(CountryNameNormalizer::favoriteCodes(QStringLiteral("XX")).size(), 6);
    // Restored before the remaining checks, which look at sizes and membership and so do not
    // depend on the language.
    QLocale::setDefault(previous);

    const QStringList favorites = CountryNameNormalizer::favoriteCodes(QStringLiteral("CH"));
    const QStringList rest = CountryNameNormalizer::remainingCodes(favorites);
    // A country lost between the two picker sections would make the sum fall short; one listed in
    // both is caught by the loop.
    EXPECT_EQ(favorites.size() + rest.size(), CountryNameNormalizer::allCodes().size());
    for (const QString& code : favorites)
        EXPECT_FALSE(rest.contains(code));
}

TEST(AddressParsingTest, PostalCodeAndTown)
{
    using P = AddressParsing::PostalCodeAndTown;
    struct Case
    {
        const char* line;
        std::optional<QString> country;
        P expected;
    };
    // The country selects the postal-code pattern. With NL, "1234 AB" stays together; without a
    // country the same line splits at its first blank into "1234" and "AB Amsterdam". The code
    // keeps its spelling, so "1234ab" is neither upper-cased nor spaced, while blanks around the
    // two parts are dropped.
    const Case cases[] = {
        { "1234 AB Amsterdam", QStringLiteral("NL"), { "1234 AB", "Amsterdam" } },
        { "1234 AB Amsterdam", std::nullopt, { "1234", "AB Amsterdam" } },
        { "1234ab Amsterdam", QStringLiteral("nl"), { "1234ab", "Amsterdam" } },
        { "SW1A 1AA London", QStringLiteral("gb"), { "SW1A 1AA", "London" } },
        { "EC1A 1BB  London", QStringLiteral("GB"), { "EC1A 1BB", "London" } },
        { "114 55 Stockholm", QStringLiteral("SE"), { "114 55", "Stockholm" } },
        { "D02 X285 Dublin", QStringLiteral("IE"), { "D02 X285", "Dublin" } },
        { "VLT 1117 Valletta", QStringLiteral("MT"), { "VLT 1117", "Valletta" } },
        { "Amsterdam", QStringLiteral("NL"), { "Amsterdam", "" } }, // no match: split at the first blank
        { "10115   Berlin", QStringLiteral("DE"), { "10115", "Berlin" } },
        { "  10115 Berlin  ", std::nullopt, { "10115", "Berlin" } },
        { "Berlin", std::nullopt, { "Berlin", "" } },
        { "   ", QStringLiteral("NL"), { "", "" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressParsing::postalCodeAndTown(QString::fromUtf8(c.line), c.country), c.expected) << c.line;
}

TEST(TrimmedUppercasedTest, Identifiers)
{
    EXPECT_EQ(trimmedUppercased(QStringLiteral(" de123 ")), QStringLiteral("DE123"));
    // Blank text counts as missing, so an identifier is either nothing or has visible characters.
    EXPECT_FALSE(trimmedUppercased(QStringLiteral(" ")));
    EXPECT_FALSE(trimmedUppercased(std::nullopt));
}

// The formats are ICU's CLDR currency patterns for de_DE and de_CH.
TEST(CurrencyStoreTest, CurrencyTexts)
{
    EXPECT_EQ(CurrencyStore::format(1234.5, Currency::eur), QStringLiteral("1.234,50\u00a0€"));
    EXPECT_EQ(CurrencyStore::format(-3, Currency::eur), QStringLiteral("-3,00\u00a0€"));
    // The Swiss thousands separator is the typographic ’, not the ASCII apostrophe.
    EXPECT_EQ(CurrencyStore::format(1234.5, Currency::chf), QStringLiteral("CHF\u00a01’234.50"));
    // The Swiss minus stands beside the number, never glued to the code.
    EXPECT_EQ(CurrencyStore::format(-1850.5, Currency::chf), QStringLiteral("CHF\u00a0-1’850.50"));
    EXPECT_EQ(CurrencyStore::formatDecimal(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(CurrencyStore::formatDecimal(-3), QStringLiteral("-3,00"));
    EXPECT_EQ(Currency(Currency::chf).fallbackText(), QStringLiteral("CHF\u00a00.00"));
    // A credit of 5 × 0,00 € is nothing, without a sign.
    EXPECT_EQ(CurrencyStore::format(-5 * 0.0, Currency::eur), QStringLiteral("0,00\u00a0€"));
    // The amount is negative but rounds to zero, so the sign has to be judged on the rounded
    // value.
    EXPECT_EQ(CurrencyStore::format(-0.004, Currency::chf), QStringLiteral("CHF\u00a00.00"));
    EXPECT_EQ(CurrencyStore::formatDecimal(-0.0), QStringLiteral("0,00"));
    // Compares two calls instead of a fixed text, so just the sign of zero matters here, not how a
    // unit price is written.
    EXPECT_EQ(CurrencyStore::formatUnitPrice(-0.0), CurrencyStore::formatUnitPrice(0));
}

TEST(CurrencyStoreTest, ActiveCompanyDecidesTheCurrency)
{
    // Holds as long as no earlier test in the process leaves a company country set.
    EXPECT_EQ(CurrencyStore::current(), Currency::eur);
    EXPECT_EQ(CurrencyStore::companyCountry(), CompanyCountry::germany);
    // Without a currency argument the format follows the active company; the same 5 prints in
    // francs after the switch below.
    EXPECT_EQ(CurrencyStore::format(5), QStringLiteral("5,00\u00a0€"));

    CurrencyStore::setActiveCompanyCountry(QStringLiteral("ch"));
    EXPECT_EQ(CurrencyStore::current(), Currency::chf);
    EXPECT_EQ(CurrencyStore::companyCountry(), CompanyCountry::switzerland);
    EXPECT_EQ(CurrencyStore::format(5), QStringLiteral("CHF\u00a05.00"));

    // A code is expected here, not a name. "Schweiz" does not keep the Swiss setting from before
    // but falls back to Germany and the euro.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("Schweiz"));
    EXPECT_EQ(CurrencyStore::current(), Currency::eur);
    EXPECT_EQ(CurrencyStore::companyCountry(), CompanyCountry::germany);

    // Moves away from Germany first, so that the reset below has a visible effect.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("NL"));
    EXPECT_EQ(CurrencyStore::companyCountry(), CompanyCountry::netherlands);
    // Clearing the country restores the starting state, which also leaves later tests with the
    // default.
    CurrencyStore::setActiveCompanyCountry(std::nullopt);
    EXPECT_EQ(CurrencyStore::current(), Currency::eur);
    EXPECT_EQ(CurrencyStore::companyCountry(), CompanyCountry::germany);
}
