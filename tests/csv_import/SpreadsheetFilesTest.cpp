// Files a spreadsheet program wrote (fixtures/: LibreOffice headless, from one sheet) read as the
// program shows them: umlauts, quotes, a cell with a line break and a leading "=" kept as text.
#include "csv_import/CSVDecoder.h"
#include "csv_import/CSVTable.h"
#include "csv_import/ClientImporter.h"
#include "csv_import/ColumnMapping.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs one test body over three files that hold the same two-row sheet and differ in delimiter and
// encoding. Each file goes through decode, detectDelimiter and parse, and its second row goes on
// through autoMatch, values and validate. The expected cells are the same for each case, so how a
// file was written must no longer show once it is parsed.
struct SpreadsheetCase
{
    const char* file;
    CSVDecoder::Encoding encoding;
    QString delimiter;
};

class SpreadsheetFiles : public ::testing::TestWithParam<SpreadsheetCase> { };

TEST_P(SpreadsheetFiles, ReadAsTheSheetShowsThem)
{
    QFile file(QStringLiteral(CSV_IMPORT_FIXTURES_DIR "/") + QString::fromUtf8(GetParam().file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto decoded = CSVDecoder::decode(file.readAll());
    // The result is dereferenced below, so a refused file has to end the test here.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->encoding, GetParam().encoding);
    const QString delimiter = CSVTable::detectDelimiter(decoded->text);
    EXPECT_EQ(delimiter, GetParam().delimiter);
    const CSVTable table = CSVTable::parse(decoded->text, delimiter);
    EXPECT_EQ(table.headers, QStringList({ QStringLiteral("Firmenname"), QStringLiteral("Straße"), QStringLiteral("PLZ"),
                                 QStringLiteral("Ort"), QStringLiteral("Adresszusatz") }));
    // Both rows are read by index below, so a wrong count stops the test first.
    ASSERT_EQ(table.rows().size(), 2);
    // The last cell holds a semicolon and a line break. In the semicolon file neither may end the
    // cell or the row.
    EXPECT_EQ(table.rows()[0], QStringList({ QStringLiteral("Müller & Söhne \"Bau\" GmbH"), QStringLiteral("Königsallee 5"),
                                 QStringLiteral("40212"), QStringLiteral("Düsseldorf"), QStringLiteral("Hinterhaus\n2. Etage; links") }));
    // "Straße, 1" does the same for the comma file. The empty last cell equals QString() because
    // Qt compares a null and an empty string as equal.
    EXPECT_EQ(table.rows()[1], QStringList({ QStringLiteral("=Summe(Ä1)"), QStringLiteral("Straße, 1"), QStringLiteral("01067"),
                                 QStringLiteral("Groß-Gerau"), QString() }));

    // The columns map on their own, and the postal code keeps its leading zero.
    const ClientImporter importer(ImportProfileInfo::fallback());
    const ColumnMapping mapping = ColumnMapping::autoMatch(table.headers, importer.fields());
    const ImportValues values = mapping.values(table.rows()[1], importer.fields());
    EXPECT_EQ(values.value(QStringLiteral("companyName")), QStringLiteral("=Summe(Ä1)"));
    EXPECT_EQ(values.value(QStringLiteral("postalCode")), QStringLiteral("01067"));
    EXPECT_TRUE(importer.validate(values).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(LibreOffice, SpreadsheetFiles,
    ::testing::Values(SpreadsheetCase { "libreoffice-semicolon-utf8.csv", CSVDecoder::Encoding::utf8, QStringLiteral(";") },
        SpreadsheetCase { "libreoffice-comma-windows1252.csv", CSVDecoder::Encoding::windows1252, QStringLiteral(",") },
        SpreadsheetCase { "libreoffice-tab-utf8.csv", CSVDecoder::Encoding::utf8, QStringLiteral("\t") }));

} // namespace
