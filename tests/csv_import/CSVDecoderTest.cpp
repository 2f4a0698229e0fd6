// Encodings of imported CSV files, the byte-order mark and line endings.
#include "TestSupport.h"

#include "csv_import/CSVDecoder.h"

namespace {

using Encoding = CSVDecoder::Encoding;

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
    QByteArray utf16le = bytes({ 0xFF, 0xFE });
    for (QChar c : u"Müller\r\nA"_qs)
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QByteArray utf16be = bytes({ 0xFE, 0xFF });
    for (QChar c : u"Zoë"_qs)
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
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
    EXPECT_EQ(result->encoding, Encoding::utf8);
    EXPECT_EQ(result->text, u"Müller"_qs);
}

TEST(CSVDecoder, AMarkWhoseTextDoesNotDecodeFallsBack)
{
    // A UTF-16 mark followed by an odd number of bytes: read again as a whole, the mark included.
    const std::optional<CSVDecoder::Result> result = CSVDecoder::decode(bytes({ 0xFF, 0xFE, 0x41 }));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->encoding, Encoding::windows1252);
    EXPECT_EQ(result->text, u"ÿþA"_qs);
}

TEST(CSVDecoder, ByteOrderMarks)
{
    EXPECT_EQ(CSVDecoder::detectBOM(bytes({ 0xEF, 0xBB, 0xBF })), std::pair(Encoding::utf8, 3));
    EXPECT_EQ(CSVDecoder::detectBOM(bytes({ 0xFE, 0xFF })), std::pair(Encoding::utf16BigEndian, 2));
    EXPECT_EQ(CSVDecoder::detectBOM(bytes({ 0xFF, 0xFE, 0x00, 0x00 })), std::pair(Encoding::utf16LittleEndian, 2));
    EXPECT_EQ(CSVDecoder::detectBOM(bytes({ 0xEF, 0xBB })), std::nullopt);
    EXPECT_EQ(CSVDecoder::detectBOM(bytes({ 0xFF })), std::nullopt);
}
