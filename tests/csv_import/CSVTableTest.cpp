// Reading CSV text: delimiter detection on the header line, quoting anywhere in a cell, blank rows,
// trimmed headers and untrimmed cells, and characters taken whole.
#include "csv_import/CSVDecoder.h"
#include "csv_import/CSVTable.h"
#include "csv_import/ImportKeyIndex.h"

#include <gtest/gtest.h>

namespace {

// The name becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores, and it must be unique within the suite.
struct DelimiterCase
{
    const char* name;
    QString text;
    QString expected;
};

class DelimiterDetection : public ::testing::TestWithParam<DelimiterCase> { };

TEST_P(DelimiterDetection, CountsOutsideQuotesInTheHeaderLineOnly)
{
    EXPECT_EQ(CSVTable::detectDelimiter(GetParam().text), GetParam().expected);
}

// The highest count wins, and ties go to the semicolon first, then the comma, then the tab:
// "a,b;c" has one of each and gives the semicolon, while two tabs beat one comma. With nothing to
// count, the semicolon is the answer, whatever later lines hold. In the last case the marked quote
// opens nothing, so one semicolon and one comma are counted before the plain quote hides the last
// comma, and the tie gives the semicolon. Read as a real quote, it would hide both and give the
// comma.
INSTANTIATE_TEST_SUITE_P(Cases, DelimiterDetection,
    ::testing::Values(DelimiterCase { "semicolons", QStringLiteral("Name;Preis;MwSt"), QStringLiteral(";") },
        DelimiterCase { "comma", QStringLiteral("Name,Preis"), QStringLiteral(",") },
        DelimiterCase { "oneOfEachGoesToSemicolon", QStringLiteral("a,b;c"), QStringLiteral(";") },
        DelimiterCase { "twoTabsOneComma", QStringLiteral("a\tb\tc,d"), QStringLiteral("\t") },
        DelimiterCase { "quotedSemicolonNotCounted", QStringLiteral("\"a;b\",c"), QStringLiteral(",") },
        DelimiterCase { "tabAndCommaTieGoesToComma", QStringLiteral("a\tb,c"), QStringLiteral(",") },
        DelimiterCase { "nothingGivesSemicolon", QStringLiteral("Name\nA,B,C"), QStringLiteral(";") },
        DelimiterCase { "quotedLineFeedStaysInHeader", QStringLiteral("\"a\nx,y,z\";b\nc,d"), QStringLiteral(";") },
        // A quote carrying a combining mark is text, so the semicolon after it is counted.
        DelimiterCase { "combinedQuoteIsText", QStringLiteral("\"\u0301a;b,c\",d"), QStringLiteral(";") }),
    [](const auto& info) { return std::string(info.param.name); });

// `headers` and `rows` are what the parser must give back. Rows are lists of their own length,
// because the parser neither pads nor cuts them to the number of headers.
struct ParseCase
{
    const char* name;
    QString text;
    QString delimiter;
    QStringList headers;
    QList<QStringList> rows;
};

class Parsing : public ::testing::TestWithParam<ParseCase> { };

TEST_P(Parsing, GivesHeadersAndRows)
{
    // The delimiter is passed in and not detected, so a case can split a text at a character that
    // detection would not choose, as the two single-tab cases do.
    const CSVTable table = CSVTable::parse(GetParam().text, GetParam().delimiter);
    EXPECT_EQ(table.headers, GetParam().headers);
    EXPECT_EQ(table.rows(), GetParam().rows);
}

const QString semi = QStringLiteral(";");

// A row is blank, and dropped, when it has only white space and no delimiter: "   " goes, but ";"
// stays as two empty cells. A tab line is therefore a row when the tab is the delimiter and blank
// when it is not. Quotes may open in mid-cell, so ab"c;d"e reads as abc;de, and a quote left open
// takes everything to the end of the text, line feeds included. Only headers are trimmed; cells
// keep their spaces, which leaves it to the reader of a cell to decide what they mean.
INSTANTIATE_TEST_SUITE_P(Cases, Parsing,
    ::testing::Values(ParseCase { "empty", QString(), semi, {}, {} },
        ParseCase { "finalLineFeedAddsNoRow", QStringLiteral("Name;Preis\nA;1\n"), semi,
            { QStringLiteral("Name"), QStringLiteral("Preis") }, { { QStringLiteral("A"), QStringLiteral("1") } } },
        ParseCase { "blankRowsDropped", QStringLiteral("H\n\n   \nx\n"), semi, { QStringLiteral("H") }, { { QStringLiteral("x") } } },
        ParseCase { "blankLinesBeforeTheHeader", QStringLiteral("\n \t\nH;I\nx;y"), semi, { QStringLiteral("H"), QStringLiteral("I") },
            { { QStringLiteral("x"), QStringLiteral("y") } } },
        ParseCase { "blankLastRowAfterEmptyCells", QStringLiteral("H;I\n;\n  "), semi, { QStringLiteral("H"), QStringLiteral("I") },
            { { QString(), QString() } } },
        ParseCase { "cellsBeyondASCIIKeptWhole", QStringLiteral("H;I\nStraße;\U0001F600 Ö\n\"Köln\";"), semi,
            { QStringLiteral("H"), QStringLiteral("I") },
            { { QStringLiteral("Straße"), QStringLiteral("\U0001F600 Ö") }, { QStringLiteral("Köln"), QString() } } },
        ParseCase { "lineOfOneDelimiterStays", QStringLiteral("H\n;\n"), semi, { QStringLiteral("H") }, { { QString(), QString() } } },
        ParseCase { "headersTrimmedCellsNot", QStringLiteral(" a ; b \n x ; 1 "), semi, { QStringLiteral("a"), QStringLiteral("b") },
            { { QStringLiteral(" x "), QStringLiteral(" 1 ") } } },
        ParseCase { "doubledQuoteInsideQuotes", QStringLiteral("H;I\n\"a\"\"b\";c"), semi, { QStringLiteral("H"), QStringLiteral("I") },
            { { QStringLiteral("a\"b"), QStringLiteral("c") } } },
        ParseCase { "quoteOpensMidCell", QStringLiteral("H\nab\"c;d\"e"), semi, { QStringLiteral("H") }, { { QStringLiteral("abc;de") } } },
        ParseCase { "quotedLineFeedOneCell", QStringLiteral("H;I\n\"x\ny\";z\nw;v"), semi, { QStringLiteral("H"), QStringLiteral("I") },
            { { QStringLiteral("x\ny"), QStringLiteral("z") }, { QStringLiteral("w"), QStringLiteral("v") } } },
        ParseCase { "unclosedQuoteTakesTheRest", QStringLiteral("H;I\n\"x;y\nz;w\n"), semi, { QStringLiteral("H"), QStringLiteral("I") },
            { { QStringLiteral("x;y\nz;w\n") } } },
        ParseCase { "rowsKeepTheirLength", QStringLiteral("a;b;c\n1\n1;2;3;4"), semi,
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
            { { QStringLiteral("1") }, { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") } } },
        ParseCase { "singleTabIsARowWithTabDelimiter", QStringLiteral("H\n\t\n"), QStringLiteral("\t"), { QStringLiteral("H") },
            { { QString(), QString() } } },
        ParseCase { "singleTabIsBlankWithSemicolon", QStringLiteral("H\n\t\nx"), semi, { QStringLiteral("H") }, { { QStringLiteral("x") } } },
        ParseCase { "headerWithoutDelimiterReadsWhole", QStringLiteral("Name\nA,B"), semi, { QStringLiteral("Name") },
            { { QStringLiteral("A,B") } } },
        // A delimiter or quote joined by a combining mark is one character of text.
        ParseCase { "combinedDelimiterIsText", QStringLiteral("H;I\na;\u0301b;c"), semi, { QStringLiteral("H"), QStringLiteral("I") },
            { { QStringLiteral("a;\u0301b"), QStringLiteral("c") } } },
        ParseCase { "combinedQuoteIsText", QStringLiteral("H\n\"\u0308x"), semi, { QStringLiteral("H") },
            { { QStringLiteral("\"\u0308x") } } },
        // RFC 4180: quoted fields with delimiters, quotes and line breaks; a final record without CRLF.
        ParseCase { "rfc4180", QStringLiteral("aaa,\"b\nbb\",\"c\"\"cc\"\nzzz,yyy,xxx"), QStringLiteral(","),
            { QStringLiteral("aaa"), QStringLiteral("b\nbb"), QStringLiteral("c\"cc") },
            { { QStringLiteral("zzz"), QStringLiteral("yyy"), QStringLiteral("xxx") } } },
        ParseCase { "rfc4180EmptyQuotedAndTrailingEmpty", QStringLiteral("a,b,c\n\"\",x,\n"), QStringLiteral(","),
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }, { { QString(), QStringLiteral("x"), QString() } } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CSVTableCells, OutsideARowAreEmptyAndReadingStopsWhenAsked)
{
    // The second row has one cell under two headers. Its missing cell, a row past the end and a
    // row of -1 all read as empty, so callers may ask by column without first checking the row's
    // length.
    const CSVTable table = CSVTable::parse(QStringLiteral("H;I\na;b\nc"), QStringLiteral(";"));
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.cellCount(1), 1);
    EXPECT_EQ(table.cell(1, 0), QStringLiteral("c"));
    EXPECT_EQ(table.cell(1, 1), QString());
    EXPECT_EQ(table.cell(2, 0), QString());
    EXPECT_EQ(table.row(-1), QStringList());

    // A long text is reported on as it is read; a false answer ends the reading there.
    QString text = QStringLiteral("H\n");
    // The text has to be long, because progress is reported now and then and not for each row; a
    // short one might end before the second report.
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("x\n");
    qsizetype reports = 0;
    // Both figures count the QString's own units, as the total equals text.size(). The first
    // report answers true and the second false, since ++reports is then 2.
    const CSVTable stopped = CSVTable::parse(text, QStringLiteral(";"), [&](qsizetype read, qsizetype total) {
        EXPECT_EQ(total, text.size());
        EXPECT_LE(read, total);
        return ++reports < 2;
    });
    // Exactly 2 shows that the callback is not asked again after a false answer. The rows read up
    // to then are kept, so the table is partly filled, and a caller that stops the reading must
    // not take it for the whole file.
    EXPECT_EQ(reports, 2);
    EXPECT_GT(stopped.rowCount(), 0);
    EXPECT_LT(stopped.rowCount(), 100000);
}

// The index does not trust a hit by itself: it asks the callback for the entry's keys and accepts
// the entry only if the key is among them. The callback must therefore give the same keys for an
// entry for as long as the index is used.
TEST(ImportKeyIndex, KeepsTheFirstEntryAndTellsKeysApartByTheEntrysKeys)
{
    // Entry 0 holds "a" and "b"; entry 1 claims to hold nothing, as a key of the same hash would.
    const QList<QStringList> keysOf = { { QStringLiteral("a"), QStringLiteral("b") }, {} };
    // The lambda refers to keysOf, so that list has to outlive the index.
    ImportKeyIndex index([&](int entry) { return keysOf[entry]; });
    index.insert(QStringLiteral("a"), 0);
    index.insert(QStringLiteral("b"), 0);
    // Put in under a key the entry does not own up to. The lookup of "c" reaches entry 1, finds no
    // "c" among its keys and returns nothing, as it must when two different keys share a hash.
    index.insert(QStringLiteral("c"), 1);
    // An entry may be filed under several keys, and each of them leads back to it.
    EXPECT_EQ(index.find(QStringLiteral("a")), 0);
    EXPECT_EQ(index.find(QStringLiteral("b")), 0);
    EXPECT_EQ(index.find(QStringLiteral("c")), std::nullopt) << "an entry without the key is not taken for it";
    EXPECT_EQ(index.find(QStringLiteral("d")), std::nullopt);
    // The second key under a taken hash is kept by its text.
    index.insert(QStringLiteral("a"), 1);
    // The later insert does not replace the earlier one, so the first entry to bring a key keeps
    // it.
    EXPECT_EQ(index.find(QStringLiteral("a")), 0);
}

// The first line feed is inside quotes and belongs to the cell, so the line ends only at the
// second. The line comes back raw, with its quotes but without the ending line feed; a text with
// no line feed is all header.
TEST(CSVTableHeaderLine, StepsOverQuotedLineFeeds)
{
    EXPECT_EQ(CSVTable::headerLine(QStringLiteral("\"a\nb\";c\nd")), QStringLiteral("\"a\nb\";c"));
    EXPECT_EQ(CSVTable::headerLine(QStringLiteral("only")), QStringLiteral("only"));
}

// The label names the encoding without its byte order, so the two UTF-16 values cannot be told
// apart by it. Code that needs the order must look at the Encoding value and not at the label.
TEST(CSVDecoderLabel, BothUTF16OrdersReadUTF16)
{
    EXPECT_EQ(CSVDecoder::encodingLabel(CSVDecoder::Encoding::utf16BigEndian), QStringLiteral("UTF-16"));
    EXPECT_EQ(CSVDecoder::encodingLabel(CSVDecoder::Encoding::utf16LittleEndian), QStringLiteral("UTF-16"));
    EXPECT_EQ(CSVDecoder::encodingLabel(CSVDecoder::Encoding::windows1252), QStringLiteral("Windows-1252"));
    EXPECT_EQ(CSVDecoder::encodingLabel(CSVDecoder::Encoding::latin1), QStringLiteral("ISO-8859-1"));
    EXPECT_EQ(CSVDecoder::encodingLabel(CSVDecoder::Encoding::utf8), QStringLiteral("UTF-8"));
}

} // namespace
