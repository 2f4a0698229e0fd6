// The catalog CSV export byte for byte, read back by a reader of its own, with formula cells
// defused and the Swiss decimal separator.
#include "StoreTestSupport.h"

#include "csv_import/CSVCell.h"
#include "csv_import/CatalogCSVWriter.h"
#include "model/CatalogItem.h"
#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

namespace {

// A reader written apart from the writer: RFC 4180 quoting with ";" between cells and CR LF
// between records; a bare CR or LF inside quotes is content.
QList<QStringList> readCSV(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // The byte order mark is dropped if decoding left it in. Otherwise it would stick to the first
    // header and the comparison with the plain column titles would fail.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> records;
    QStringList record;
    QString cell;
    bool quoted = false;
    // One pass with a single state: inside quotes, separators and line breaks are content, and
    // outside they end a cell or a record. A quote that opens or closes a cell is not kept in its
    // text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // This test must come before the one for a closing quote. A doubled quote stands for
            // one character, so "Zoll ""24""" reads as Zoll "24", with the last of its three
            // quotes closing the cell.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            record.append(cell);
            cell.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // Only the pair CR LF ends a record here. A lone CR or LF outside quotes falls through
            // to the last branch and becomes part of the cell, so a wrong line ending in the
            // export shows up as a wrong number of records.
            record.append(cell);
            records.append(record);
            record.clear();
            cell.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    // Picks up a last record that has no CR LF behind it. After a proper final CR LF both the cell
    // and the record are empty, so no phantom record is added to the count.
    if (!cell.isEmpty() || !record.isEmpty())
        records.append(record << cell);
    return records;
}

} // namespace

class CatalogCSVWriterTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The tests below expect German titles and words such as "Position" and "steuerfrei", so
        // the language is fixed for each test instead of being taken from the machine or an
        // earlier test.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    }
    CatalogItem* item(const QString& name)
    {
        // The item is created inside the test's store view and only a plain pointer is handed on;
        // the tests use it without deleting it. Whatever a test does not set keeps the value of a
        // new item.
        auto* created = view().insert<CatalogItem>();
        created->setName(name);
        return created;
    }
};

TEST(CatalogCSVNumberTest, NumbersRoundHalfUpWithinTwoToFourDigits)
{
    struct Case
    {
        double value;
        int minDigits;
        const char* separator;
        const char* expected;
    };
    // The result has at least minDigits and at most four decimals, and zeros beyond the minimum
    // are dropped. 9.99995 rounds to 10,0000 and is cut to 10,00, so the carry has to reach the
    // whole part. -0.00001 rounds to zero and must lose its minus sign. Infinity gives an empty
    // text.
    const Case cases[] = {
        { 12.5, 2, ",", "12,50" },
        { 3.14159, 2, ",", "3,1416" },
        { 0.25, 0, ",", "0,25" },
        { 2, 0, ",", "2" },
        { 2, 2, ",", "2,00" },
        { 0.00005, 2, ",", "0,0001" },
        { 9.99995, 2, ",", "10,00" },
        { -1.23456, 2, ".", "-1,2346" },
        { -0.00001, 2, ",", "0,00" },
        { 1234567.5, 2, ".", "1234567.50" },
        { std::numeric_limits<double>::infinity(), 2, ",", "" },
    };
    for (const Case& c : cases) {
        // A row may write its expected text with a comma whatever its separator is: "-1,2346"
        // becomes "-1.2346" here. "1234567.50" has no comma and stays as it is, which also pins
        // that thousands are not grouped.
        const QString expected = QString::fromUtf8(c.expected).replace(QLatin1Char(','), QString::fromUtf8(c.separator));
        EXPECT_EQ(CatalogCSVWriter::numberText(c.value, c.minDigits, QString::fromUtf8(c.separator)), expected)
            << c.value;
    }
}

TEST(CatalogCSVCellTest, FormulaStartsGetAnApostropheAndSeparatorsAreQuoted)
{
    struct Case
    {
        const char* input;
        const char* expected;
    };
    // The apostrophe goes in front first and quoting wraps the result, so =1;2 comes out as
    // "'=1;2" with the apostrophe inside the quotes. A comma leads to quotes too, although cells
    // are separated by semicolons. CR LF within a cell is reduced to LF, which keeps CR LF free to
    // mark the end of a record.
    const Case cases[] = {
        { "Beratung", "Beratung" },
        { "=SUMME(A1:A9)", "'=SUMME(A1:A9)" },
        { "+49 30 1234", "'+49 30 1234" },
        { "-Rabatt", "'-Rabatt" },
        { "@cmd", "'@cmd" },
        { "\tTab", "'\tTab" },
        { "=1;2", "\"'=1;2\"" },
        { "Schrauben; lang", "\"Schrauben; lang\"" },
        { "3,5 mm", "\"3,5 mm\"" },
        { "Zoll \"24\"", "\"Zoll \"\"24\"\"\"" },
        { "Zeile 1\r\nZeile 2", "\"Zeile 1\nZeile 2\"" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVCell::escaped(QString::fromUtf8(c.input), true), QString::fromUtf8(c.expected)) << c.input;
}

TEST_F(CatalogCSVWriterTest, FileIsByteExactAndReadsBack)
{
    CatalogItem* standard = item(QStringLiteral("Beratung; vor Ort"));
    standard->setArticleNumber(QStringLiteral("ART-005"));
    standard->setItemDescription(QStringLiteral("Zeile 1\nZeile 2"));
    standard->setUnit(QStringLiteral("Stunden"));
    standard->setUnitPrice(12.5);
    standard->setVatRate(0.19);
    standard->setDefaultQuantity(0.25);
    standard->setGroupName(QStringLiteral("Dienstleistung"));
    standard->setIsLaborCost(true);
    // The category "E" outranks the rate: 0.07 is set, yet the cell must read "steuerfrei" and not
    // 7. The name needs both treatments, an apostrophe for the equals sign and doubled quotes.
    CatalogItem* exempt = item(QStringLiteral("=HYPERLINK(\"x\")"));
    exempt->setUnitPrice(3.14159);
    exempt->setVatRate(0.07);
    exempt->setVatCategoryRaw(QStringLiteral("E"));
    exempt->setDefaultQuantity(2);
    // Only name and rate are set, so this row shows what a new item exports: unit "Stück", price
    // 0,00 and quantity 1. The rate 0.055 is written as a percentage, 5,5, without padding to two
    // decimals.
    CatalogItem* reduced = item(QStringLiteral("Buch"));
    reduced->setVatRate(0.055);
    CatalogItem* text = item(QStringLiteral("Hinweis"));
    text->setItemType(QStringLiteral("text"));
    text->setGroupName(QStringLiteral("Texte"));
    // The price is set on purpose. Its empty cell in the expected row then proves that a text
    // item's price is left out, not merely missing. The unit, the quantity and the labour cell
    // stay empty as well.
    text->setUnitPrice(99);

    const QByteArray bytes = CatalogCSVWriter::data({ standard, exempt, reduced, text }, QStringLiteral(","));
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + QStringLiteral(
              "Bezeichnung;Artikelnummer;Beschreibung;Einheit;Einzelpreis;MwSt;Standardmenge;Produktgruppe;Typ;Arbeitskosten\r\n"
              "\"Beratung; vor Ort\";ART-005;\"Zeile 1\nZeile 2\";Stunden;12,50;19;0,25;Dienstleistung;Position;ja\r\n"
              "\"'=HYPERLINK(\"\"x\"\")\";;;Stück;3,1416;steuerfrei;2;;Position;nein\r\n"
              "Buch;;;Stück;0,00;5,5;1;;Position;nein\r\n"
              "Hinweis;;;;;;;Texte;Freitext;\r\n")
              .toUtf8();
    EXPECT_EQ(bytes, expected);

    // Five records are the header and four items. A sixth would mean that the line break in the
    // first item's description had split its row.
    const QList<QStringList> records = readCSV(bytes);
    ASSERT_EQ(records.size(), 5);
    for (const QStringList& record : records)
        EXPECT_EQ(record.size(), 10);
    EXPECT_EQ(records[0], CatalogCSVWriter::columns());
    EXPECT_EQ(records[1][0], QStringLiteral("Beratung; vor Ort"));
    EXPECT_EQ(records[1][2], QStringLiteral("Zeile 1\nZeile 2"));
    // The formula reaches a reader as text behind the apostrophe, never as a formula.
    EXPECT_EQ(records[2][0], QStringLiteral("'=HYPERLINK(\"x\")"));
    EXPECT_EQ(records[4][8], QStringLiteral("Freitext"));
}

TEST_F(CatalogCSVWriterTest, EmptyCatalogIsTheHeaderAlone)
{
    EXPECT_EQ(CatalogCSVWriter::data({}, QStringLiteral(",")),
        QByteArray("\xEF\xBB\xBF"
                   "Bezeichnung;Artikelnummer;Beschreibung;Einheit;Einzelpreis;MwSt;Standardmenge;Produktgruppe;Typ;"
                   "Arbeitskosten\r\n"));
}

TEST_F(CatalogCSVWriterTest, SwissCompaniesGetTheSwissSeparator)
{
    // The country code is given in lower case here and in upper case below, so "ch" must be
    // recognised without being normalised by the caller.
    EXPECT_EQ(CatalogCSVWriter::decimalSeparator(QStringLiteral("ch")), QStringLiteral("."));
    EXPECT_EQ(CatalogCSVWriter::decimalSeparator(QStringLiteral("DE")), QStringLiteral(","));
    EXPECT_EQ(CatalogCSVWriter::decimalSeparator(QStringLiteral("AT")), QStringLiteral(","));
    CatalogItem* swiss = item(QStringLiteral("Beratung"));
    swiss->setUnitPrice(12.5);
    swiss->setVatRate(0.081);
    swiss->setDefaultQuantity(0.25);
    // Cells 4 to 6 are price, VAT rate and default quantity. The price is padded to 12.50, while
    // 0.081 becomes the percentage 8.1 with no padding.
    EXPECT_EQ(CatalogCSVWriter::row(*swiss, QStringLiteral(".")).mid(4, 3),
        (QStringList{ QStringLiteral("12.50"), QStringLiteral("8.1"), QStringLiteral("0.25") }));
}

TEST(CatalogCSVFileNameTest, NameCarriesTheDay)
{
    // This test has no fixture to set the language, and "Katalog" is a German word, so it sets the
    // language itself.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    // Month and day are padded to two digits, which makes names sort by date. The extension is
    // passed without its dot.
    EXPECT_EQ(CatalogCSVWriter::fileName(QStringLiteral("csv"), QDate(2025, 3, 7)), QStringLiteral("Katalog 2025-03-07.csv"));
    EXPECT_EQ(CatalogCSVWriter::fileName(QStringLiteral("pdf"), QDate(2025, 12, 31)), QStringLiteral("Katalog 2025-12-31.pdf"));
}
