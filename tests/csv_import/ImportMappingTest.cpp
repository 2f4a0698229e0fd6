// Matching headers to fields, taking a row's values, and the value readers of the import.
#include "csv_import/CatalogImporter.h"
#include "csv_import/ClientImporter.h"
#include "csv_import/ColumnMapping.h"
#include "csv_import/ImportParsing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const ImportProfileInfo& info() { return ImportProfileInfo::fallback(); }

TEST(ColumnMappingTest, HeadersAreNormalised)
{
    // Case, blanks, hyphens, full stops, underscores, slashes and a leading byte order mark
    // vanish, while accents and brackets stay. "Einzelpreis (netto)" therefore remains different
    // from "Einzelpreis netto", and an alias has to exist in each form that is to match. A header
    // of nothing but hyphens becomes empty.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Artikel-Nr."), QStringLiteral("artikelnr") },
        { QStringLiteral("Einzelpreis netto"), QStringLiteral("einzelpreisnetto") },
        { QStringLiteral("USt-Satz"), QStringLiteral("ustsatz") },
        { QStringLiteral("Einzelpreis (netto)"), QStringLiteral("einzelpreis(netto)") },
        { QStringLiteral("\uFEFF  ARTIKEL-NR.  "), QStringLiteral("artikelnr") },
        { QStringLiteral("Dé_sig/na tion"), QStringLiteral("désignation") },
        { QStringLiteral("--"), QString() },
    };
    for (const auto& [header, expected] : cases)
        EXPECT_EQ(ColumnMapping::normalizedHeader(header), expected) << qPrintable(header);
}

TEST(ColumnMappingTest, FirstFreeColumnWinsAndEarlierFieldsTakeFirst)
{
    const CatalogImporter catalog(info());
    // "Bezeichnung" and "Name" could both serve the name, and "Preis" and "Einzelpreis" both the
    // price. The leftmost one is taken and the other stays unmapped. "--" normalises to an empty
    // text and must not match a field.
    const ColumnMapping mapping = ColumnMapping::autoMatch({ QStringLiteral("Bezeichnung"), QStringLiteral("Name"),
        QStringLiteral("Preis"), QStringLiteral("Einzelpreis"), QStringLiteral("--"), QStringLiteral(" ARTIKEL-NR. ") },
        catalog.fields());
    EXPECT_EQ(mapping.column(QStringLiteral("name")), 0);
    EXPECT_EQ(mapping.column(QStringLiteral("unitPrice")), 2);
    EXPECT_EQ(mapping.column(QStringLiteral("articleNumber")), 5);
    // Three of the six columns are mapped. The size catches a spare column that slipped into some
    // other field, which the three lookups above would miss.
    EXPECT_EQ(mapping.fieldToColumn.size(), 3);

    // "Name" is the client's last name; a company column comes first in field order.
    const ClientImporter clients(info());
    const ColumnMapping clientMapping
        = ColumnMapping::autoMatch({ QStringLiteral("Name"), QStringLiteral("Firma"), QStringLiteral("PLZ") }, clients.fields());
    EXPECT_EQ(clientMapping.column(QStringLiteral("lastName")), 0);
    EXPECT_EQ(clientMapping.column(QStringLiteral("companyName")), 1);
    EXPECT_EQ(clientMapping.column(QStringLiteral("postalCode")), 2);
}

TEST(ColumnMappingTest, SettingAColumnTakesItFromAnotherField)
{
    ColumnMapping mapping;
    mapping.setColumn(2, QStringLiteral("b"));
    mapping.setColumn(1, QStringLiteral("a"));
    // Field a moves from column 1 to column 2, and b, which held column 2, loses it. A column thus
    // feeds at most one field, and a field reads at most one column.
    mapping.setColumn(2, QStringLiteral("a"));
    EXPECT_EQ(mapping.column(QStringLiteral("a")), 2);
    EXPECT_FALSE(mapping.column(QStringLiteral("b")));
    // Passing no column removes the entry instead of storing an empty one, so the size of the map
    // stays the number of mapped fields.
    mapping.setColumn(std::nullopt, QStringLiteral("a"));
    EXPECT_TRUE(mapping.fieldToColumn.isEmpty());
}

TEST(ColumnMappingTest, ValuesAreTrimmedUnescapedAndAbsentBeyondTheRow)
{
    const QList<ImportFieldSpec> fields = { { QStringLiteral("a"), {}, false, {} }, { QStringLiteral("b"), {}, false, {} },
        { QStringLiteral("c"), {}, false, {} } };
    ColumnMapping mapping;
    mapping.setColumn(0, QStringLiteral("a"));
    mapping.setColumn(1, QStringLiteral("b"));
    // Column 5 lies beyond the three cells of the row below, as happens when a line of the file is
    // shorter than its header.
    mapping.setColumn(5, QStringLiteral("c"));
    // Trimming has to come before unescaping: the apostrophe stands first only once the leading
    // blanks are gone. The third cell, "x", belongs to no mapped field and is dropped.
    const ImportValues values = mapping.values({ QStringLiteral("  '+49 30 1234  "), QString(), QStringLiteral("x") }, fields);
    EXPECT_EQ(values.value(QStringLiteral("a")), QStringLiteral("+49 30 1234"));
    // An empty cell gives a key with an empty text, whereas a cell the row does not have gives no
    // key at all. Code that reads the values can tell the two apart.
    ASSERT_TRUE(values.contains(QStringLiteral("b")));
    EXPECT_EQ(values.value(QStringLiteral("b")), QString());
    EXPECT_FALSE(values.contains(QStringLiteral("c")));
}

TEST(ColumnMappingTest, ApostropheRemovedOnlyBeforeFormulaStarts)
{
    // This undoes the apostrophe that the export puts before =, +, -, @ and tab. One apostrophe is
    // removed, and only if such a character follows directly, so 'Hallo keeps its own, and ''=x
    // stays whole because its second character is another apostrophe.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("'-5"), QStringLiteral("-5") },
        { QStringLiteral("'=A1"), QStringLiteral("=A1") },
        { QStringLiteral("'+1"), QStringLiteral("+1") },
        { QStringLiteral("'@x"), QStringLiteral("@x") },
        { QStringLiteral("'\tx"), QStringLiteral("\tx") },
        { QStringLiteral("'Hallo"), QStringLiteral("'Hallo") },
        { QStringLiteral("'"), QStringLiteral("'") },
        { QStringLiteral("''=x"), QStringLiteral("''=x") },
    };
    for (const auto& [cell, expected] : cases)
        EXPECT_EQ(ColumnMapping::unescaped(cell), expected) << qPrintable(cell);
}

TEST(ImportParsingTest, Decimals)
{
    // If both separators occur, the last one is the decimal mark: "1.234,56" and "1,234.56" are
    // the same number. A single separator is read as decimal, so "1.234" is 1.234 and not 1234.
    // One kind repeated without the other, as in "1.234.567", is refused as ambiguous. Apostrophes
    // and no-break spaces may group digits. The percent sign is merely dropped: "19 %" gives 19,
    // not 0.19. Exponents, "inf" and 1000000000 are refused, while 999999999,99 still passes.
    const std::pair<const char*, std::optional<double>> cases[] = {
        { "1.234,56", 1234.56 }, { "1,234.56", 1234.56 }, { "1234.5", 1234.5 }, { "1,5", 1.5 }, { "1.234", 1.234 },
        { "1.234.567", std::nullopt }, { "1.234.567,89", 1234567.89 }, { "12,50 €", 12.5 }, { "1'000.50", 1000.5 },
        { "-5", -5.0 }, { "+7", 7.0 }, { "1e3", std::nullopt }, { "1000000000", std::nullopt }, { "999999999,99", 999999999.99 },
        { "12.50.3", std::nullopt }, { "zwei", std::nullopt }, { "", std::nullopt }, { " € ", std::nullopt }, { "-", std::nullopt },
        { "1\u00A0234,5", 1234.5 }, { "19 %", 19.0 }, { "1-2", std::nullopt }, { "inf", std::nullopt },
    };
    for (const auto& [text, expected] : cases) {
        const auto read = ImportParsing::decimal(QString::fromUtf8(text));
        // Presence is asserted before the value is read, because dereferencing an empty optional
        // is undefined.
        ASSERT_EQ(read.has_value(), expected.has_value()) << text;
        if (expected) {
            EXPECT_NEAR(*read, *expected, 1e-9) << text;
        }
    }
    EXPECT_FALSE(ImportParsing::decimal(std::nullopt));
}

TEST(ImportParsingTest, VATRates)
{
    // A number above 1 is taken as a percentage and divided by 100: "7,5" gives 0.075. Up to and
    // including 1 it is already a fraction, so "0,07" stays 0.07 and "1" means 100 %, not 1 %.
    const std::pair<const char*, std::optional<double>> rates[] = { { "19", 0.19 }, { "19 %", 0.19 }, { "7,5", 0.075 },
        { "0,07", 0.07 }, { "0", 0.0 }, { "1", 1.0 }, { "abc", std::nullopt } };
    for (const auto& [text, expected] : rates) {
        const auto read = ImportParsing::vatRate(QString::fromUtf8(text));
        ASSERT_EQ(read.has_value(), expected.has_value()) << text;
        if (expected) {
            // The result holds either a number or the exempt marker. Asserting the kind first
            // keeps std::get from throwing and ending the test without the text that caused it.
            ASSERT_TRUE(std::holds_alternative<double>(*read)) << text;
            EXPECT_NEAR(std::get<double>(*read), *expected, 1e-12) << text;
        }
    }
    // Exemption is a result of its own and not the rate 0, which "0" above gives. Case,
    // surrounding blanks and the full stop in "zw." make no difference.
    for (const char* word : { " Steuerfrei ", "exempt", "VAT exempt", "exonéré", "zw.", "ZW" }) {
        const auto read = ImportParsing::vatRate(QString::fromUtf8(word));
        ASSERT_TRUE(read) << word;
        EXPECT_TRUE(std::holds_alternative<ImportParsing::Exempt>(*read)) << word;
    }
}

TEST(ImportParsingTest, TypesAndYesNo)
{
    EXPECT_EQ(ImportParsing::itemType(QStringLiteral(" Freitext ")), QStringLiteral("text"));
    EXPECT_EQ(ImportParsing::itemType(QStringLiteral("TEXT")), QStringLiteral("text"));
    EXPECT_EQ(ImportParsing::itemType(QStringLiteral("Position")), QStringLiteral("standard"));
    EXPECT_FALSE(ImportParsing::itemType(QStringLiteral("Artikel")));
    // The optional itself is compared with true or false. An unreadable word gives an empty
    // optional, which equals neither, so it cannot pass for a "no" in the loop below.
    for (const char* yes : { "ja", "J", "yes", "Y", "oui", "tak", "x", "1", "true", "WAHR" })
        EXPECT_EQ(ImportParsing::boolean(QString::fromUtf8(yes)), true) << yes;
    for (const char* no : { "nein", "n", "no", "non", "nie", "0", "false", "Falsch" })
        EXPECT_EQ(ImportParsing::boolean(QString::fromUtf8(no)), false) << no;
    // This checks that the optional is empty; one holding false would fail here.
    EXPECT_FALSE(ImportParsing::boolean(QStringLiteral("vielleicht")));
}

TEST(ImportParsingTest, CompanyWordsAndLanguages)
{
    auto row = [](const QString& type, const QString& company) {
        ImportValues values;
        values.insert(QStringLiteral("type"), type);
        values.insert(QStringLiteral("companyName"), company);
        return values;
    };
    // The type column may name a kind of customer or simply answer yes, so "ja" and "x" mark a
    // company just as "Firma" does, even with no company name.
    for (const char* word : { "Unternehmen", "Firma", "B2B", "ja", "société", "x", "Entreprise" })
        EXPECT_TRUE(ClientImporter::isCompanyRow(row(QString::fromUtf8(word), QString()))) << word;
    // A type that can be read decides alone: "Privat" wins over a filled company name. Only the
    // blank type further down lets the company name decide.
    EXPECT_FALSE(ClientImporter::isCompanyRow(row(QStringLiteral("Privat"), QStringLiteral("Acme GmbH"))));
    EXPECT_FALSE(ClientImporter::isCompanyRow(row(QStringLiteral("nein"), QString())));
    EXPECT_TRUE(ClientImporter::isCompanyRow(row(QString(), QStringLiteral("Acme GmbH"))));

    // A column headed "Name" goes to the surname; a company's row, or a lone name with a legal form,
    // names the company there instead of a private person.
    const auto named = [](const char* type, const char* first, const char* name) {
        ImportValues values;
        values.insert(QStringLiteral("type"), QString::fromUtf8(type));
        values.insert(QStringLiteral("firstName"), QString::fromUtf8(first));
        values.insert(QStringLiteral("lastName"), QString::fromUtf8(name));
        return values;
    };
    // An empty company stands for a private person. The legal form has to be a whole word, with or
    // without dots: "S.A.R.L." counts, "Gmbhauser" does not. A first name outweighs it, so Jana
    // with the surname "Grünfeld GmbH" remains a person.
    const struct {
        ImportValues values;
        std::optional<QString> company;
        const char* what;
    } names[] = {
        { named("", "", "Bäckerei Sonnenschein GmbH"), QStringLiteral("Bäckerei Sonnenschein GmbH"), "legal form" },
        { named("", "", "Atelier Grünfeld & Co. KG"), QStringLiteral("Atelier Grünfeld & Co. KG"), "legal form after Co." },
        { named("", "", "Dupont S.A.R.L."), QStringLiteral("Dupont S.A.R.L."), "dotted legal form" },
        { named("Firma", "", "Bäckerei Sonnenschein"), QStringLiteral("Bäckerei Sonnenschein"), "company type" },
        { named("", "", "Agnes Gmbhauser"), std::nullopt, "a word that only begins like a legal form" },
        { named("", "Max", "Mustermann"), std::nullopt, "a person" },
        { named("", "Jana", "Grünfeld GmbH"), std::nullopt, "a first name makes a person" },
    };
    for (const auto& c : names) {
        EXPECT_EQ(ClientImporter::companyNameOf(c.values), c.company) << c.what;
        // Both answers must agree. A row treated as a company without a name to go with it, or the
        // reverse, would be checked by the wrong rules.
        EXPECT_EQ(ClientImporter::isCompanyRow(c.values), c.company.has_value()) << c.what;
        if (c.company) {
            EXPECT_EQ(ClientImporter::displayName(c.values), *c.company) << c.what;
            EXPECT_TRUE(ClientImporter::namesCompanyInNameColumn(c.values)) << c.what;
        }
    }

    // Codes and language names are accepted in any case, and a region after "_" or "-" is ignored:
    // "de_CH" gives de. A language outside the known set gives nothing instead of falling back to
    // a default.
    const std::pair<const char*, std::optional<QString>> languages[] = { { "Englisch", QStringLiteral("en") },
        { "EN", QStringLiteral("en") }, { "en_US", QStringLiteral("en") }, { "de_CH", QStringLiteral("de") },
        { "en-GB", QStringLiteral("en") }, { "Dutch", QStringLiteral("nl") }, { "Français", QStringLiteral("fr") },
        { "polski", QStringLiteral("pl") }, { "Niederländisch", QStringLiteral("nl") }, { "Spanisch", std::nullopt },
        { "es", std::nullopt }, { "", std::nullopt } };
    for (const auto& [text, code] : languages) {
        const auto language = ClientImporter::documentLanguage(QString::fromUtf8(text));
        ASSERT_EQ(language.has_value(), code.has_value()) << text;
        if (code) {
            EXPECT_EQ(language->rawValue(), *code) << text;
        }
    }
}

TEST(ImportParsingTest, LoweringAgreesWithQtEverywhere)
{
    // The plain-text shortcut must give what the full mapping gives, at the edges of its range too.
    for (const char* text : { "", "abc", "ABC-123|x", "ÄÖÜ Straße", "Köln|50667|Hauptstraße 1", "À×ÞßÿµØ", "İstanbul",
             "ΣΟΦΙΑ", "Ŀlobregat", "x@EXAMPLE.de", "\u00DEORN" }) {
        const QString input = QString::fromUtf8(text);
        EXPECT_EQ(ImportParsing::lowered(input), input.toLower()) << text;
    }
    // Every code below 0x250 is placed between a lower-case and an upper-case letter. The trailing
    // Z shows whether the text after the character is still lowered.
    for (char16_t c = 0; c < 0x250; ++c) {
        const QString input = QStringLiteral("a") + QChar(c) + QStringLiteral("Z");
        // The code is printed as a number, since several of these characters are invisible in a
        // test log.
        EXPECT_EQ(ImportParsing::lowered(input), input.toLower()) << int(c);
    }
}

} // namespace
