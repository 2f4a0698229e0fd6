// The two import templates byte for byte, and read back by the import without a manual choice.
#include "csv_import/CSVImportEngine.h"
#include "csv_import/CatalogImporter.h"
#include "csv_import/ClientImporter.h"
#include "csv_import/ImportTemplate.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportTemplateTest, CatalogTemplateIsByteExact)
{
    // The second row has no article number, but its empty cell keeps its place between two
    // semicolons; without it the description would move into the wrong column.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "Bezeichnung;Artikelnummer;Beschreibung;Einheit;Einzelpreis;MwSt;Standardmenge;Produktgruppe\r\n"
                                "Beratungsstunde;ART-007;Senior-Beratung;Stunden;120,00;19;1;Beratung\r\n"
                                "Webdesign-Paket;;Komplettpaket;Pauschal;1500,00;19;1;Design\r\n";
    EXPECT_EQ(ImportTemplate::data(ImportKind::catalog), expected);
    EXPECT_EQ(ImportTemplate::fileName(ImportKind::catalog), QStringLiteral("Vorlage-Positionen.csv"));
}

TEST(ImportTemplateTest, ClientTemplateIsByteExact)
{
    // The literal is broken after \x9F because a hex escape takes in as many hex digits as follow,
    // and the "e" of "Straße" is one. The private customer's row ends in six semicolons for its
    // six empty cells, so it has the same 16 cells as the header.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "Kundentyp;Firmenname;Vorname;Nachname;Adresszusatz;Stra\xC3\x9F" "e;PLZ;Ort;Land;E-Mail;Telefon;"
                                "USt-IdNr;Leitweg-ID;Kundennummer;Zahlungsziel;SIRET\r\n"
                                "Unternehmen;Probstein GmbH;;;Geb\xC3\xA4ude B;Hauptstr. 1;10115;Berlin;DE;info@probstein.example;"
                                "030 123456;DE123456789;;K-042;14;\r\n"
                                "Privat;;Lena;Korff;;Seeweg 3;80331;M\xC3\xBCnchen;DE;lena.korff@example.com;;;;;;\r\n";
    EXPECT_EQ(ImportTemplate::data(ImportKind::clients), expected);
    EXPECT_EQ(ImportTemplate::fileName(ImportKind::clients), QStringLiteral("Vorlage-Kunden.csv"));
}

TEST(ImportTemplateTest, TemplatesMapEveryColumnAndTheirRowsAreValid)
{
    for (const ImportKind kind : { ImportKind::catalog, ImportKind::clients }) {
        std::shared_ptr<const RowImporter> importer;
        if (kind == ImportKind::catalog)
            importer = std::make_shared<CatalogImporter>(ImportProfileInfo::fallback());
        else
            importer = std::make_shared<ClientImporter>(ImportProfileInfo::fallback());
        // The template goes through the same loading as a file of the user, so its encoding,
        // separator and quoting are tested along with its headers.
        auto loaded = CSVImportEngine::load(ImportTemplate::data(kind), kind, importer);
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<CSVImportEngine>>(loaded));
        const auto& engine = std::get<std::shared_ptr<CSVImportEngine>>(loaded);
        const ColumnMapping mapping = ColumnMapping::autoMatch(engine->table().headers, importer->fields());
        // A column serves at most one field, so equal counts mean that each header found a field
        // of its own. A header renamed in the template without a matching alias fails here.
        EXPECT_EQ(mapping.fieldToColumn.size(), engine->table().headers.size()) << qPrintable(rawValue(kind));
        ASSERT_EQ(engine->table().rows().size(), 2);
        for (const QStringList& row : engine->table().rows()) {
            const ImportValues values = mapping.values(row, importer->fields());
            // The sample rows must raise neither errors nor warnings, since users take them as the
            // pattern for their own rows.
            EXPECT_TRUE(importer->validate(values).isEmpty()) << qPrintable(importer->validate(values).join(u','));
            EXPECT_TRUE(importer->warnings(values).isEmpty()) << qPrintable(importer->warnings(values).join(u','));
        }
    }
}

} // namespace
