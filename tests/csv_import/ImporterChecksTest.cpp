// The checks, warnings, titles and duplicate keys of both importers, worded as the user reads them.
#include "csv_import/CatalogImporter.h"
#include "csv_import/ClientImporter.h"
#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

namespace {

// Builds the values as a mapping would deliver them, keyed by field. Fields not listed are absent,
// not empty.
ImportValues row(std::initializer_list<std::pair<const char*, const char*>> cells)
{
    ImportValues values;
    for (const auto& [key, text] : cells)
        values.insert(QString::fromUtf8(key), QString::fromUtf8(text));
    return values;
}

QStringList words(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// One row and the complete lists expected for it. The lists are compared whole, so a surplus
// message or a changed order fails too. The name becomes part of the test's name, which GoogleTest
// limits to letters, digits and underscores and requires to be unique within a suite.
struct CheckCase
{
    const char* name;
    ImportValues values;
    QStringList errors;
    QStringList warnings;
};

// The class adds nothing; its name ties the parameterised test to its list of cases. The catalog
// has a class of its own so that its cases do not run through the client importer.
class ClientChecks : public ::testing::TestWithParam<CheckCase> { };

const ImportValues address = row({ { "street", "Hauptstr. 1" }, { "postalCode", "10115" }, { "city", "Berlin" } });

// Without a full address a client row reports missing street, postal code and city. Starting from
// a copy of the valid address leaves each case with only the messages it is about.
ImportValues withAddress(std::initializer_list<std::pair<const char*, const char*>> cells)
{
    ImportValues values = address;
    values.insert(row(cells));
    return values;
}

TEST_P(ClientChecks, ErrorsAndWarningsInTheirOrder)
{
    const ClientImporter importer(ImportProfileInfo::fallback());
    EXPECT_EQ(importer.validate(GetParam().values), GetParam().errors);
    EXPECT_EQ(importer.warnings(GetParam().values), GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientChecks,
    ::testing::Values(CheckCase { "privateWithCompanyNameNeedsLastName",
                          withAddress({ { "type", "Privat" }, { "companyName", "Acme" } }), words({ "Nachname fehlt" }), {} },
        CheckCase { "typeXWithoutCompanyName", withAddress({ { "type", "x" } }), words({ "Firmenname fehlt" }), {} },
        // A file with one name column: a company's row names the company there.
        CheckCase { "companyNamedInTheNameColumn", withAddress({ { "type", "Firma" }, { "lastName", "Bäckerei Sonnenschein" } }),
            {}, {} },
        CheckCase { "missingAddressInOrder", row({ { "lastName", "Korff" } }), words({ "Straße fehlt", "PLZ fehlt", "Ort fehlt" }), {} },
        CheckCase { "secondAddressWithoutTopLevel", withAddress({ { "lastName", "K" }, { "email", "a@b.de; c@d" } }),
            words({ "E-Mail ungültig" }), {} },
        CheckCase { "displayNameInBracketsPasses", withAddress({ { "lastName", "K" }, { "email", "Lena <lena@korff.de>" } }), {}, {} },
        CheckCase { "twoAddressesSplitByBlankPass", withAddress({ { "lastName", "K" }, { "email", "a@b.de c@d.de" } }), {}, {} },
        CheckCase { "termPlusThirty", withAddress({ { "lastName", "K" }, { "paymentTermDays", "+30" } }), {}, {} },
        CheckCase { "term366", withAddress({ { "lastName", "K" }, { "paymentTermDays", "366" } }),
            words({ "Zahlungsziel ungültig (0 bis 365 Tage)" }), {} },
        CheckCase { "termWithWord", withAddress({ { "lastName", "K" }, { "paymentTermDays", "30 Tage" } }),
            words({ "Zahlungsziel ungültig (0 bis 365 Tage)" }), {} },
        CheckCase { "germanVatIdInGroups", withAddress({ { "lastName", "K" }, { "vatID", "de 123 456 789" } }), {}, {} },
        CheckCase { "germanVatIdEightDigits", withAddress({ { "lastName", "K" }, { "vatID", "DE12345678" } }), {},
            words({ "USt-IdNr. wirkt ungültig" }) },
        CheckCase { "austrianVatIdNotTested", withAddress({ { "lastName", "K" }, { "vatID", "ATU1" } }), {}, {} },
        CheckCase { "dutchLanguagePasses", withAddress({ { "lastName", "K" }, { "languageCode", "Dutch" } }), {}, {} },
        CheckCase { "unknownLanguageWarns", withAddress({ { "lastName", "K" }, { "languageCode", "Spanisch" } }), {},
            words({ "Dokumentsprache unbekannt (unterstützt: de, en, fr, pl)" }) },
        CheckCase { "debitorNotNumeric", withAddress({ { "lastName", "K" }, { "datevDebitorNumber", "10 001" } }), {},
            words({ "DATEV-Debitorennummer ist nicht numerisch" }) },
        CheckCase { "debitorSigned", withAddress({ { "lastName", "K" }, { "datevDebitorNumber", "+10001" } }), {}, {} },
        CheckCase { "countryNameRead", withAddress({ { "lastName", "K" }, { "country", "Österreich" } }), {}, {} },
        // Stored as typed, an unknown country would break the country rules of the client's documents.
        CheckCase { "unknownCountryIsAnError", withAddress({ { "lastName", "K" }, { "country", "Atlantis" } }),
            QStringList { LocalizedStrings::text(QStringLiteral("import.country.unknown")) }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

class CatalogChecks : public ::testing::TestWithParam<CheckCase> { };

TEST_P(CatalogChecks, ErrorsAndWarningsInTheirOrder)
{
    const CatalogImporter importer(ImportProfileInfo::fallback());
    EXPECT_EQ(importer.validate(GetParam().values), GetParam().errors);
    EXPECT_EQ(importer.warnings(GetParam().values), GetParam().warnings);
}

// A name of blanks counts as missing. Each unreadable number gets its own error, in field order,
// and the unreadable rate "abc" adds no warning about the region. 16 can be read but does not fit
// the German region, so it only warns; "steuerfrei" has no rate to compare. Negative prices and
// quantities pass.
INSTANTIATE_TEST_SUITE_P(Cases, CatalogChecks,
    ::testing::Values(CheckCase { "nameMissing", row({ { "name", "  " } }), words({ "Bezeichnung fehlt" }), {} },
        CheckCase { "allThreeNumbersBad", row({ { "name", "A" }, { "unitPrice", "12.50.3" }, { "vatRate", "abc" },
                                                  { "defaultQuantity", "zwei" } }),
            words({ "Einzelpreis ungültig", "MwSt-Satz ungültig", "Menge ungültig" }), {} },
        CheckCase { "billionNotReadable", row({ { "name", "A" }, { "unitPrice", "1000000000" } }), words({ "Einzelpreis ungültig" }), {} },
        CheckCase { "negativePasses", row({ { "name", "A" }, { "unitPrice", "-5" }, { "defaultQuantity", "-1" } }), {}, {} },
        CheckCase { "exemptNoWarning", row({ { "name", "A" }, { "vatRate", "steuerfrei" } }), {}, {} },
        CheckCase { "sixteenInGermany", row({ { "name", "A" }, { "vatRate", "16" } }), {},
            words({ "MwSt-Satz passt nicht zur Steuerregion" }) },
        CheckCase { "sevenFits", row({ { "name", "A" }, { "vatRate", "7 %" } }), {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImporterTitles, ClientAndCatalogTitles)
{
    const ClientImporter clients(ImportProfileInfo::fallback());
    // Name and city are joined by a dot with blanks, which is left out when either side is
    // missing, as the next two checks show.
    EXPECT_EQ(clients.previewTitle(row({ { "firstName", "Lena" }, { "lastName", "Korff" }, { "city", "München" } })),
        QStringLiteral("Lena Korff · München"));
    EXPECT_EQ(clients.previewTitle(row({ { "companyName", "Acme" } })), QStringLiteral("Acme"));
    EXPECT_EQ(clients.previewTitle(row({ { "city", "Köln" } })), QStringLiteral("Köln"));
    const CatalogImporter catalog(ImportProfileInfo::fallback());
    const QString title = catalog.previewTitle(row({ { "unitPrice", "12,50" } }));
    // Unlike the client title, this one keeps the separator when the name is missing. The price is
    // only searched for within the title, so the rest of its format is not pinned here.
    EXPECT_TRUE(title.startsWith(QStringLiteral(" · "))) << qPrintable(title);
    EXPECT_TRUE(title.contains(QStringLiteral("12,50"))) << qPrintable(title);
}

TEST(ImporterKeys, ClientRowKeys)
{
    const ClientImporter importer(ImportProfileInfo::fallback());
    // The keys come in a fixed order: number, mail, address. They are trimmed and lowered so that
    // "  K-01A " meets "k-01a". Only the first of several mail addresses makes a key.
    EXPECT_EQ(importer.duplicateKeys(row({ { "customerNumber", "  K-01A " }, { "email", "Lena@X.de; b@y.de" },
                  { "lastName", "Korff" }, { "postalCode", "80331" }, { "street", "Seeweg 3" } })),
        words({ "num:k-01a", "mail:lena@x.de", "addr:korff|80331|seeweg 3" }));
    // A city alone identifies nobody, so there is no key and such a row cannot count as a
    // duplicate. A company name by itself does give an address key, with postal code and street
    // left empty between the bars.
    EXPECT_EQ(importer.duplicateKeys(row({ { "city", "Berlin" } })), QStringList());
    EXPECT_EQ(importer.duplicateKeys(row({ { "companyName", "Acme" } })), words({ "addr:acme||" }));
}

TEST(ImporterKeys, CatalogRowKeysTrimAndLowerCase)
{
    const CatalogImporter importer(ImportProfileInfo::fallback());
    EXPECT_EQ(importer.duplicateKeys(row({ { "articleNumber", " ART-7 " }, { "name", " BERATUNG " } })),
        words({ "art:art-7", "name:beratung" }));
}

TEST(ImporterFields, PriceTitleFollowsTheCompanysPriceBasis)
{
    // A copy of the fallback profile is changed, which leaves the profile the other tests use as
    // it was.
    ImportProfileInfo gross = ImportProfileInfo::fallback();
    gross.catalogPricesIncludeVat = true;
    // The list is copied out because the importer is a temporary that is gone after this
    // statement.
    const QList<ImportFieldSpec> fields = CatalogImporter(gross).fields();
    // The unit price is addressed by position, so a field inserted before it would break these
    // checks.
    EXPECT_EQ(fields[4].title, QStringLiteral("Einzelpreis (brutto)"));
    EXPECT_TRUE(fields[4].aliases.contains(QStringLiteral("bruttopreis")));
    // The aliases follow the price basis as well: a column headed "Nettopreis" must not be matched
    // by itself to a price that is stored including VAT.
    EXPECT_FALSE(fields[4].aliases.contains(QStringLiteral("nettopreis")));
    EXPECT_EQ(CatalogImporter(ImportProfileInfo::fallback()).fields()[4].title, QStringLiteral("Einzelpreis (netto)"));
}

} // namespace
