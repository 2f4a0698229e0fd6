// Encodings of imported CSV files, the byte-order mark and line endings.
#include "TestSupport.h"

#include "csv_import/CSVDecoder.h"

namespace {

using Encoding = CSVDecoder::Encoding;

// Takes ints so that values above 0x7F can be listed without a narrowing error, and keeps zero
// bytes, at which a QByteArray built from a plain string literal would end.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray data;
    for (int value : values)
        data.append(char(value));
    return data;
}

} // namespace

TEST(CSVDecoder, EncodingsInTheirOrder)
{
    struct Case { const char* what; QByteArray data; QString text; Encoding encoding; };
    const QString mueller = u"Name;Müller\n"_qs;
    // Low byte first: ü is U+00FC and becomes FC 00. The big-endian text below swaps the two, so
    // ë, U+00EB, becomes 00 EB.
    QByteArray utf16le = bytes({ 0xFF, 0xFE });
    for (QChar c : u"Müller\r\nA"_qs)
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QByteArray utf16be = bytes({ 0xFE, 0xFF });
    for (QChar c : u"Zoë"_qs)
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    // A lone FC is no valid UTF-8, so that row falls back to Windows-1252, where 80 is the euro
    // sign. The cut-off mark takes the same way and its two bytes become visible letters. In the
    // last row CRLF, CR and LF each count as one break, so CR CR LF gives two.
    const QList<Case> cases = {
        { "UTF-8 with mark", bytes({ 0xEF, 0xBB, 0xBF }) + mueller.toUtf8(), mueller, Encoding::utf8 },
        { "UTF-8 without mark", mueller.toUtf8(), mueller, Encoding::utf8 },
        { "Windows-1252", QByteArray("Name;M\xFCller \x80\n"), u"Name;Müller €\n"_qs, Encoding::windows1252 },
        { "UTF-16 little endian", utf16le, u"Müller\nA"_qs, Encoding::utf16LittleEndian },
        { "UTF-16 big endian", utf16be, u"Zoë"_qs, Encoding::utf16BigEndian },
        { "cut-off mark", bytes({ 0xEF, 0xBB }), u"ï»"_qs, Encoding::windows1252 },
        { "empty", QByteArray(), QString(), Encoding::utf8 },
        { "line endings", QByteArray("a\r\nb\rc\nd\r\r\ne"), u"a\nb\nc\nd\n\ne"_qs, Encoding::utf8 },
    };
    for (const Case& c : cases) {
        const std::optional<CSVDecoder::Result> result = CSVDecoder::decode(c.data);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->text, c.text) << c.what;
        EXPECT_EQ(result->encoding, c.encoding) << c.what;
    }
}

TEST(CSVDecoder, ValidUTF8IsAlwaysReadAsUTF8)
{
    // "MÃ¼ller" in Windows-1252 is the UTF-8 of "Müller": the bytes decide, not the intent.
    const std::optional<CSVDecoder::Result> result = CSVDecoder::decode(QByteArray("M\xC3\xBCller"));
    ASSERT_TRUE(result);
    // C3 BC is the valid UTF-8 sequence for ü, and Windows-1252 is not considered once the whole
    // text is valid.
    EXPECT_EQ(result->encoding, Encoding::utf8);
    EXPECT_EQ(result->text, u"Müller"_qs);
}

TEST(CSVDecoder, AMarkWhoseTextDoesNotDecodeNamesItsEncodingAndLine)
{
    struct Case { const char* what; QByteArray data; CSVDecoder::Failure failure; };
    QByteArray utf16le = bytes({ 0xFF, 0xFE });
    for (QChar c : u"a\r\nb\nc"_qs)
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const QList<Case> cases = {
        { "odd UTF-16 byte", bytes({ 0xFF, 0xFE, 0x41 }), { Encoding::utf16LittleEndian, 1 } },
        { "an odd last byte on line 3", utf16le + bytes({ 0x41 }), { Encoding::utf16LittleEndian, 3 } },
        { "UTF-8 mark, Latin-1 umlaut on line 4",
            bytes({ 0xEF, 0xBB, 0xBF }) + QByteArray("Name;Ort\r\nA;B\rC;D\nM\xFCller;X\n"), { Encoding::utf8, 4 } },
    };
    for (const Case& c : cases) {
        // Read in no other encoding: the mark's garbage never becomes a table.
        EXPECT_FALSE(CSVDecoder::decode(c.data)) << c.what;
        EXPECT_EQ(CSVDecoder::failure(c.data), c.failure) << c.what;
    }
    // Without a mark no encoding was promised: the same FC is read as Windows-1252 and is no
    // failure.
    EXPECT_EQ(CSVDecoder::failure(QByteArray("M\xFCller")), std::nullopt);
}

TEST(CSVDecoder, ContentThatIsNoCSVText)
{
    using Content = CSVDecoder::Content;
    struct Case { const char* what; QByteArray data; Content content; };
    QByteArray utf16 = bytes({ 0xFF, 0xFE });
    for (QChar c : u"a;b\n"_qs)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    // The only NUL sits at offset 90000 of 100000, so a check of the beginning alone would take
    // the data for text.
    QByteArray lateNul = QByteArray(100000, 'a');
    lateNul[90000] = '\0';
    // A mark and white space do not count as content. Zero bytes are accepted where a UTF-16 mark
    // explains them, but make unmarked data binary. A single control character among 202 bytes
    // still passes as text, while several in a short line do not. The explicit length 8 keeps the
    // zero bytes of the literal.
    const QList<Case> cases = {
        { "nothing", QByteArray(), Content::empty },
        { "a mark and blanks", bytes({ 0xEF, 0xBB, 0xBF }) + QByteArray(" \r\n\t\n"), Content::empty },
        { "UTF-16 mark and a line break", bytes({ 0xFF, 0xFE, 0x0A, 0x00 }), Content::empty },
        { ".xlsx renamed", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(200, 'x'), Content::spreadsheet },
        { ".xls renamed", bytes({ 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0x00 }), Content::spreadsheet },
        { "a picture", bytes({ 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D }), Content::binary },
        { "a NUL far behind the sample", lateNul, Content::binary },
        { "control characters", QByteArray("a\x01\x02\x03\x04b;c\n"), Content::binary },
        { "one end-of-file mark in text", QByteArray(200, 'a') + QByteArray("\n\x1A"), Content::text },
        { "UTF-16 with its zero bytes", utf16, Content::text },
        { "text", QByteArray("Name;Preis\nA;1\n"), Content::text },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVDecoder::content(c.data), c.content) << c.what;
}

TEST(CSVDecoder, ByteOrderMarks)
{
    // The number is the length of the mark in bytes, which is where the text begins.
    EXPECT_EQ(CSVDecoder::detectBOM(bytes({ 0xEF, 0xBB, 0xBF })), std::pair(Encoding::utf8, 3));
    EXPECT_EQ(CSVDecoder::detectBOM(bytes({ 0xFE, 0xFF })), std::pair(Encoding::utf16BigEndian, 2));
    // These four bytes are also the UTF-32 little-endian mark. They are taken as UTF-16 with a
    // mark of 2 bytes, which leaves the two zero bytes to the text.
    EXPECT_EQ(CSVDecoder::detectBOM(bytes({ 0xFF, 0xFE, 0x00, 0x00 })), std::pair(Encoding::utf16LittleEndian, 2));
    // An incomplete mark is no mark, which is why the cut-off case above is decoded as ordinary
    // bytes.
    EXPECT_EQ(CSVDecoder::detectBOM(bytes({ 0xEF, 0xBB })), std::nullopt);
    EXPECT_EQ(CSVDecoder::detectBOM(bytes({ 0xFF })), std::nullopt);
}
