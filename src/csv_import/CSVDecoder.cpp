// CSV text decoding.
#include "csv_import/CSVDecoder.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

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

} // namespace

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
    if (const auto mark = detectBOM(data))
        if (std::optional<QString> text = decodeStrictly(data.mid(mark->second), mark->first))
            decoded = Result { *text, mark->first };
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
