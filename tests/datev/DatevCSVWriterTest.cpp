// The DATEV field rules, the Windows-1252 repertoire and the records of the booking batch.
#include "LocalTimeZone.h"
#include "TestSupport.h"

#include "datev/DatevCSVWriter.h"
#include "datev/Windows1252.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// One row of a table-driven test. The comparison is on whole strings, so a blank or hyphen too
// many fails the row.
struct TextCase
{
    QString input;
    QString expected;
};

// "ä" written as "a" and a combining diaeresis.
const QString decomposedA = QStringLiteral("a") + QChar(0x0308);

TEST(DatevCSVWriterTest, DocumentField)
{
    // Umlauts are written out, while a run of refused characters becomes one hyphen: the dot and
    // blank in "Nr. 5" give "Nr-5". Hyphens already in the input are kept, as in "RE--7", and
    // hyphens left at either end fall away. "Łódź 12" shows that other accented letters are not
    // spelled out: "Łó" vanishes at the start and "ź " becomes the hyphen before 12. The last row
    // pins the order of steps: 34 X and "ää" grow to 38 characters and are then cut to 36, which
    // leaves one "ae".
    const TextCase cases[] = {
        { QStringLiteral("RE 2025/001 (Kopie)"), QStringLiteral("RE-2025/001-Kopie") },
        { QStringLiteral("Müller-ß"), QStringLiteral("Mueller-ss") },
        { QStringLiteral("M") + QStringLiteral("u") + QChar(0x0308) + QStringLiteral("ller"),
            QStringLiteral("Mueller") },
        { QStringLiteral("  ..RE--7..  "), QStringLiteral("RE--7") },
        { QStringLiteral("Nr. 5 ; 6\"7"), QStringLiteral("Nr-5-6-7") },
        { QStringLiteral("$100%a/b&c*d+e"), QStringLiteral("$100%a/b&c*d+e") },
        // DATEV refuses an underscore in Belegfeld 1.
        { QStringLiteral("RE_2026_001"), QStringLiteral("RE-2026-001") },
        { QStringLiteral("_7_"), QStringLiteral("7") },
        { QStringLiteral("Łódź 12"), QStringLiteral("d-12") },
        { QString(40, QLatin1Char('X')), QString(36, QLatin1Char('X')) },
        { QString(34, QLatin1Char('X')) + QStringLiteral("ää"), QString(34, QLatin1Char('X')) + QStringLiteral("ae") },
    };
    // The input is printed with a failure because the rows share one assertion, and EXPECT lets
    // the remaining rows run.
    for (const TextCase& c : cases)
        EXPECT_EQ(DatevCSVWriter::documentFieldText(c.input), c.expected) << c.input.toStdString();
}

TEST(DatevCSVWriterTest, Windows1252Fold)
{
    // Characters the code page has pass unchanged, such as the euro sign and the German quotes.
    // Others are replaced by Latin letters where possible, and by a question mark where not. The
    // emoji takes two UTF-16 units but yields one "?". "Ǆ" becomes two letters, so folding can
    // lengthen a text and a length limit has to be applied afterwards.
    const TextCase cases[] = {
        { QStringLiteral("Preis 5 € – „Zitat“"), QStringLiteral("Preis 5 € – „Zitat“") },
        { QStringLiteral("Łukasz"), QStringLiteral("Lukasz") },
        { QStringLiteral("Zoë 😀"), QStringLiteral("Zoë ?") },
        { QStringLiteral("Gr") + decomposedA + QStringLiteral("fin Ł"), QStringLiteral("Graefin L") },
        { QStringLiteral("Ǆ"), QStringLiteral("DZ") },
        { QStringLiteral("東京"), QStringLiteral("dongjing") },
        // Code points of the C1 block are no characters of the code page.
        { QStringLiteral("a") + QChar(0x81) + QStringLiteral("b"), QStringLiteral("a?b") },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(DatevCSVWriter::windows1252Folded(c.input), c.expected) << c.input.toStdString();
}

TEST(DatevCSVWriterTest, BookingTextAndDescription)
{
    // A CR LF pair gives one blank, not two, and U+2028 counts as a line break as well. The limit
    // is 60 characters: 59 "a" leave room for the folded "L" but not for the "x".
    const TextCase bookingTexts[] = {
        { QStringLiteral("Zeile\r\neins\nzwei\u2028drei"), QStringLiteral("Zeile eins zwei drei") },
        { QString(59, QLatin1Char('a')) + QStringLiteral("Łx"), QString(59, QLatin1Char('a')) + QStringLiteral("L") },
        // The cut counts the folded text.
        { QString(58, QLatin1Char('a')) + decomposedA + decomposedA + QStringLiteral("z"),
            QString(58, QLatin1Char('a')) + QStringLiteral("ae") },
        // Sixty graphemes of a base letter with a combining mark stay sixty.
        { QString(70, QLatin1Char('e')) + QChar(0x0301), QString(60, QLatin1Char('e')) },
    };
    for (const TextCase& c : bookingTexts)
        EXPECT_EQ(DatevCSVWriter::bookingTextField(c.input), c.expected) << c.input.toStdString();

    // The header description drops refused characters without a substitute, so "Q1/2025: Erlöse"
    // loses its colon and keeps one blank. Unlike Belegfeld 1 it accepts an underscore, and it is
    // cut at 30 characters.
    const TextCase descriptions[] = {
        { QStringLiteral("Rechnungsausgang"), QStringLiteral("Rechnungsausgang") },
        { QStringLiteral("Q1/2025: Erlöse"), QStringLiteral("Q1/2025 Erloese") },
        { QStringLiteral("A_b.c-d/e f;g\"h€"), QStringLiteral("A_b.c-d/e fgh") },
        { QString(35, QLatin1Char('x')), QString(30, QLatin1Char('x')) },
    };
    for (const TextCase& c : descriptions)
        EXPECT_EQ(DatevCSVWriter::descriptionField(c.input), c.expected) << c.input.toStdString();
}

TEST(DatevCSVWriterTest, Windows1252TableOfOurOwn)
{
    // The 27 characters that Windows-1252 places between 0x80 and 0x9F, in byte order. Their code
    // points differ from their bytes, so they need a table.
    EXPECT_EQ(Windows1252::encode(QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")),
        QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B"
                   "\x9C\x9E\x9F"));
    // Here the byte equals the code point, for example U+00E4 and 0xE4, and line ends pass through
    // untouched.
    EXPECT_EQ(
        Windows1252::encode(QStringLiteral("äöüÄÖÜß§ÿ\r\n")), QByteArray("\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xA7\xFF\r\n"));
    // Five bytes of the code page have no character. U+0080 is refused too, because byte 0x80
    // belongs to the euro sign. The value is printed as an int so that a failure shows a number,
    // 129 for U+0081.
    for (const char16_t undefined : { u'\u0081', u'\u008D', u'\u008F', u'\u0090', u'\u009D', u'\u0080' })
        EXPECT_FALSE(Windows1252::encode(QString(QChar(undefined))).has_value()) << int(undefined);
    // The encoder does not fold: "Ł" is refused here, although windows1252Folded would turn it
    // into "L".
    EXPECT_FALSE(Windows1252::encode(QStringLiteral("Ł")).has_value());
    EXPECT_FALSE(Windows1252::encode(QStringLiteral("😀")).has_value());
    // The writer reports an unencodable character as an error instead of writing a substitute.
    // Text has to go through the field rules first; bookingTextField, for one, turns U+2028 into a
    // blank.
    EXPECT_FALSE(DatevCSVWriter::encoded(QStringLiteral("a\u2028b")).ok());
}

TEST(DatevCSVWriterTest, AmountsDatesAndQuoting)
{
    // Amounts are whole cents. The part behind the comma is padded to two digits, so 5 becomes
    // "0,05", and thousands are not grouped.
    const std::pair<qint64, const char*> amounts[]
        = { { 5, "0,05" }, { 0, "0,00" }, { 100, "1,00" }, { 123450, "1234,50" }, { 1234567891, "12345678,91" } };
    for (const auto& [cents, text] : amounts)
        EXPECT_EQ(DatevCSVWriter::formatDatevAmount(cents), QString::fromLatin1(text));
    EXPECT_EQ(DatevCSVWriter::quoted(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    // A null string still yields a pair of quotes, which differs from the bare empty column of an
    // unquoted field.
    EXPECT_EQ(DatevCSVWriter::quoted(QString()), QStringLiteral("\"\""));

    // Qt::LocalTime takes the zone in force, so this must stand before the first moment is built.
    // The expected texts are Berlin wall clock times.
    LocalTimeZone berlin("Europe/Berlin");
    const Date moment
        = Date::fromDateTime(QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9), Qt::LocalTime)).addingSeconds(0.123);
    // Date, time and milliseconds without separators: 20250305, 140709 and 123.
    EXPECT_EQ(DatevCSVWriter::timestampText(moment), QStringLiteral("20250305140709123"));
    // Cut, not rounded.
    EXPECT_EQ(DatevCSVWriter::timestampText(moment.addingSeconds(0.0009)), QStringLiteral("20250305140709123"));
    // 23:30 on 31 December in Berlin is still that day, whatever UTC says.
    const Date lateEvening = Date::fromDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 30), Qt::LocalTime));
    EXPECT_EQ(DatevCSVWriter::dateText(lateEvening), QStringLiteral("20241231"));
    // Midnight of 1 January in Berlin is 23:00 UTC on 31 December 2024, so a name built from UTC
    // dates would begin with 20241231.
    EXPECT_EQ(DatevCSVWriter::fileName(Date::fromDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::LocalTime)),
                  Date::fromDateTime(QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59), Qt::LocalTime))),
        QStringLiteral("EXTF_Buchungsstapel_20250101_20250331.csv"));
}

TEST(DatevCSVWriterTest, BookingRecordColumns)
{
    // Side, tax key and EU VAT ID are left unset here, so the first record also pins their
    // defaults: "S" and two empty quoted columns.
    DatevBooking booking;
    booking.umsatzCents = 123450;
    booking.konto = QStringLiteral("10000");
    booking.gegenkonto = QStringLiteral("8400");
    booking.belegdatumTTMM = QStringLiteral("0503");
    booking.belegfeld1 = QStringLiteral("RE-1");
    booking.buchungstext = QStringLiteral("Text");
    // A plain split is enough because no value in this booking contains a semicolon. It would not
    // respect quotes.
    const QStringList fields = DatevCSVWriter::bookingRecord(booking, false).split(QLatin1Char(';'));
    // Fatal, because fixed positions up to 113 are read below.
    ASSERT_EQ(fields.size(), 125);
    // Amount, accounts and date stand without quotes and texts stand within them. An empty column
    // is therefore either nothing at all or a pair of quotes, depending on its kind.
    EXPECT_EQ(fields.mid(0, 16),
        QStringList({ QStringLiteral("1234,50"), QStringLiteral("\"S\""), QStringLiteral("\"EUR\""), QString(),
            QString(), QStringLiteral("\"\""), QStringLiteral("10000"), QStringLiteral("8400"), QStringLiteral("\"\""),
            QStringLiteral("0503"), QStringLiteral("\"RE-1\""), QStringLiteral("\"\""), QString(),
            QStringLiteral("\"Text\""), QString(), QStringLiteral("\"\"") }));
    EXPECT_EQ(fields[39], QStringLiteral("\"\""));
    EXPECT_EQ(fields[113], QStringLiteral("0"));
    // Every quoted column but the four filled ones.
    EXPECT_EQ(fields.count(QStringLiteral("\"\"")), 84 - 4);

    booking.sollHaben = DatevSollHaben::haben;
    booking.buKey = QStringLiteral("3");
    booking.euVATID = QStringLiteral("FR12345678901");
    // The second argument is the lock flag, which appears as 1 instead of 0 at position 113.
    const QStringList locked = DatevCSVWriter::bookingRecord(booking, true).split(QLatin1Char(';'));
    EXPECT_EQ(locked[1], QStringLiteral("\"H\""));
    EXPECT_EQ(locked[8], QStringLiteral("\"3\""));
    EXPECT_EQ(locked[39], QStringLiteral("\"FR12345678901\""));
    EXPECT_EQ(locked[113], QStringLiteral("1"));
}

TEST(DatevCSVWriterTest, FileWithoutBookingsIsTwoLines)
{
    LocalTimeZone berlin("Europe/Berlin");
    DatevCSVWriter::Header header;
    header.generatedAt = Date::fromDateTime(QDateTime(QDate(2025, 4, 2), QTime(8, 0), Qt::LocalTime));
    header.beraterNumber = QStringLiteral("1001");
    header.mandantNumber = QStringLiteral("1");
    header.fiscalYearStart = Date::fromDateTime(QDateTime(QDate(2024, 7, 1), QTime(0, 0), Qt::LocalTime));
    header.sachkontenLength = 5;
    header.dateFrom = header.fiscalYearStart;
    header.dateTo = header.generatedAt;
    header.bezeichnung = QStringLiteral("Q1/2025: Erlöse");
    header.festschreibung = true;
    header.kontenrahmen = DatevKontenrahmen::skr04;
    // An empty list of bookings still gives the header record and the column names.
    const QString text = DatevCSVWriter::render({}, header);
    // The description has passed the field rule, the lock flag and the chart of accounts "04" come
    // from the header, and the last line ends in CR LF too.
    EXPECT_EQ(text,
        QStringLiteral("\"EXTF\";700;21;\"Buchungsstapel\";13;20250402080000000;;\"TW\";\"\";\"\";1001;1;20240701;5;"
                       "20240701;20250402;\"Q1/2025 Erloese\";\"\";1;0;1;\"EUR\";;\"\";;;\"04\";;;\"\";\"\"\r\n")
            + DatevCSVWriter::columnNames().join(QLatin1Char(';')) + QStringLiteral("\r\n"));
    // As many names as a booking record has fields; the two are matched by position alone.
    EXPECT_EQ(DatevCSVWriter::columnNames().size(), 125);
    // The missing blank before this hyphen is expected as it stands. The name before it has blanks
    // on both sides, so making the two alike breaks the test.
    EXPECT_EQ(DatevCSVWriter::columnNames()[48], QStringLiteral("Zusatzinformation- Inhalt 1"));
    EXPECT_EQ(DatevCSVWriter::columnNames()[47], QStringLiteral("Zusatzinformation - Art 1"));
    EXPECT_EQ(DatevCSVWriter::quotedColumns().size(), 84);
}

} // namespace
