// CSV text decoding.
#include "csv_import/CSVDecoder.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <memory>

namespace {

// A legacy single-byte encoding through ICU with the stop callback: an unassigned byte fails.
std::optional<QString> decodeWithICU(const QByteArray& data, const char* converterName)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(converterName, &status), ucnv_close);
    if (U_FAILURE(status))
        return std::nullopt;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    QString text(data.size(), Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
        data.constData(), int32_t(data.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(length);
    return text;
}

std::optional<QString> decodeWithQt(const QByteArray& data, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// How many bytes the sample for the content check takes from the start of a file.
constexpr qsizetype contentSample = 64 * 1024;

// The offset of the first byte that is not part of a valid UTF-8 sequence, none for valid text.
std::optional<qsizetype> firstInvalidUtf8(QByteArrayView data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    const qsizetype size = data.size();
    for (qsizetype i = 0; i < size;) {
        const uchar lead = bytes[i];
        int length = 0;
        uint minimum = 0;
        uint value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, minimum = 0x80, value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, minimum = 0x800, value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, minimum = 0x10000, value = lead & 0x07;
        } else {
            return i;
        }
        if (size - i < length)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return i;
            value = (value << 6) | (bytes[i + k] & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return i;
        i += length;
    }
    return std::nullopt;
}

// The offset of a UTF-16 text's odd last byte; the decoder takes every whole unit.
std::optional<qsizetype> firstInvalidUtf16(QByteArrayView data)
{
    if (data.size() % 2 != 0)
        return data.size() - 1;
    return std::nullopt;
}

// The line (from 1) an offset lies on: CR LF, lone CR and LF each end a line, as decode() reads them.
qsizetype lineAt(QByteArrayView data, qsizetype offset, int unitSize, bool bigEndian)
{
    qsizetype line = 1;
    char16_t previous = 0;
    for (qsizetype i = 0; i + unitSize <= offset; i += unitSize) {
        char16_t c = uchar(data[i]);
        if (unitSize == 2)
            c = bigEndian ? char16_t((uchar(data[i]) << 8) | uchar(data[i + 1])) : char16_t((uchar(data[i + 1]) << 8) | uchar(data[i]));
        if (c == u'\r' || (c == u'\n' && previous != u'\r'))
            ++line;
        previous = c;
    }
    return line;
}

} // namespace

CSVDecoder::Content CSVDecoder::content(const QByteArray& data)
{
    const auto mark = detectBOM(data);
    const QByteArrayView rest = QByteArrayView(data).sliced(mark ? mark->second : 0);
    const QByteArrayView sample = rest.first(std::min(rest.size(), contentSample));
    const bool utf16 = mark && mark->first != Encoding::utf8;
    // In UTF-16 every ASCII blank comes with a zero byte.
    const auto blank = [utf16](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || (utf16 && c == 0); };
    if (rest.size() <= contentSample && std::all_of(sample.begin(), sample.end(), blank))
        return Content::empty;
    if (!mark) {
        // .xlsx, .ods and .numbers are ZIP containers, .xls a compound file.
        if (sample.startsWith("PK\x03\x04") || sample.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return Content::spreadsheet;
    }
    if (utf16)
        return Content::text;
    // Text has no NUL byte anywhere and hardly a control character besides tab, line breaks and form
    // feed; a few stray ones (an old end-of-file mark) are allowed.
    if (rest.contains('\0'))
        return Content::binary;
    qsizetype controls = 0;
    for (const char c : sample) {
        const auto byte = uchar(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f')
            ++controls;
    }
    return controls * 100 > sample.size() ? Content::binary : Content::text;
}

std::optional<CSVDecoder::Failure> CSVDecoder::failure(const QByteArray& data)
{
    const auto mark = detectBOM(data);
    if (!mark)
        return std::nullopt;
    const QByteArrayView text = QByteArrayView(data).sliced(mark->second);
    const bool bigEndian = mark->first == Encoding::utf16BigEndian;
    const std::optional<qsizetype> invalid
        = mark->first == Encoding::utf8 ? firstInvalidUtf8(text) : firstInvalidUtf16(text);
    if (!invalid)
        return std::nullopt;
    return Failure { mark->first, lineAt(text, *invalid, mark->first == Encoding::utf8 ? 1 : 2, bigEndian) };
}

std::optional<std::pair<CSVDecoder::Encoding, int>> CSVDecoder::detectBOM(const QByteArray& data)
{
    const auto byte = [&data](int index) { return quint8(data.at(index)); };
    if (data.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return std::pair { Encoding::utf8, 3 };
    if (data.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF)
        return std::pair { Encoding::utf16BigEndian, 2 };
    if (data.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE)
        return std::pair { Encoding::utf16LittleEndian, 2 };
    return std::nullopt;
}

std::optional<QString> CSVDecoder::decodeStrictly(const QByteArray& data, Encoding encoding)
{
    switch (encoding) {
    case Encoding::utf8: return decodeWithQt(data, QStringConverter::Utf8);
    case Encoding::utf16BigEndian:
        if (data.size() % 2 != 0)
            return std::nullopt;
        return decodeWithQt(data, QStringConverter::Utf16BE);
    case Encoding::utf16LittleEndian:
        if (data.size() % 2 != 0)
            return std::nullopt;
        return decodeWithQt(data, QStringConverter::Utf16LE);
    case Encoding::windows1252: return decodeWithICU(data, "windows-1252");
    case Encoding::latin1: return QString::fromLatin1(data);
    }
    return std::nullopt;
}

std::optional<CSVDecoder::Result> CSVDecoder::decode(const QByteArray& data)
{
    if (data.isEmpty())
        return Result { QString(), Encoding::utf8 };
    std::optional<Result> decoded;
    // A mark names the encoding: bytes it breaks are a damaged file, not one in another encoding.
    if (const auto mark = detectBOM(data)) {
        std::optional<QString> text = decodeStrictly(data.mid(mark->second), mark->first);
        if (!text)
            return std::nullopt;
        decoded = Result { *text, mark->first };
    }
    if (!decoded)
        for (Encoding encoding : { Encoding::utf8, Encoding::windows1252, Encoding::latin1 })
            if (std::optional<QString> text = decodeStrictly(data, encoding)) {
                decoded = Result { *text, encoding };
                break;
            }
    if (!decoded)
        return std::nullopt;
    QString& text = decoded->text;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return decoded;
}

QString CSVDecoder::name(Encoding encoding)
{
    switch (encoding) {
    case Encoding::utf8: return QStringLiteral("UTF-8");
    case Encoding::utf16BigEndian: return QStringLiteral("UTF-16BE");
    case Encoding::utf16LittleEndian: return QStringLiteral("UTF-16LE");
    case Encoding::windows1252: return QStringLiteral("Windows-1252");
    case Encoding::latin1: return QStringLiteral("ISO-8859-1");
    }
    return QString();
}

QString CSVDecoder::encodingLabel(Encoding encoding)
{
    switch (encoding) {
    case Encoding::utf16BigEndian:
    case Encoding::utf16LittleEndian: return QStringLiteral("UTF-16");
    default: return name(encoding);
    }
}
