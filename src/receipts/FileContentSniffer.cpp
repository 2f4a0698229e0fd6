// Content types from the first bytes of a file.
#include "receipts/FileContentSniffer.h"

#include "receipts/FileTypes.h"

#include "Murello/ImageLoader.h"

namespace FileContentSniffer {

namespace {

bool hasAt(QByteArrayView window, qsizetype offset, QByteArrayView sequence)
{
    return window.size() >= offset + sequence.size() && window.sliced(offset, sequence.size()) == sequence;
}

bool startsWith(QByteArrayView window, QByteArrayView sequence)
{
    return hasAt(window, 0, sequence);
}

std::optional<QString> isoMediaType(QByteArrayView window)
{
    const QString brand = QString::fromUtf8(window.sliced(8, 4));
    static const QStringList heic { QStringLiteral("heic"), QStringLiteral("heix"), QStringLiteral("hevc"),
        QStringLiteral("hevx"), QStringLiteral("heim"), QStringLiteral("heis") };
    static const QStringList heif { QStringLiteral("mif1"), QStringLiteral("msf1"), QStringLiteral("heif") };
    if (heic.contains(brand))
        return FileTypes::heic;
    if (heif.contains(brand))
        return FileTypes::heif;
    if (brand == QLatin1String("avif") || brand == QLatin1String("avis"))
        return FileTypes::avif;
    return std::nullopt;
}

quint32 bigEndian(QByteArrayView data, qsizetype offset, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(data.at(offset + i));
    return value;
}

quint32 littleEndian32(QByteArrayView data, qsizetype offset)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(data.at(offset + i));
    return value;
}

// The segments before the first scan carry their lengths; the scan's entropy-coded data hides every
// 0xFF byte behind a 0x00 or a restart marker, so its end of image (FF D9) is the first one after it.
bool isTruncatedJPEG(QByteArrayView data)
{
    qsizetype position = 2;
    while (position + 4 <= data.size()) {
        if (quint8(data.at(position)) != 0xFF)
            return false;
        const quint8 marker = quint8(data.at(position + 1));
        if (marker == 0xFF) {
            ++position;
            continue;
        }
        if (marker == 0xDA)
            return data.indexOf(QByteArrayView("\xFF\xD9"), position + 2) < 0;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            position += 2;
            continue;
        }
        if (marker == 0xD9)
            return false;
        position += 2 + bigEndian(data, position + 2, 2);
    }
    return true;
}

// Chunk after chunk, each stating its length, up to the end chunk.
bool isTruncatedPNG(QByteArrayView data)
{
    qint64 position = 8;
    while (position + 8 <= data.size()) {
        if (data.sliced(position + 4, 4) == QByteArrayView("IEND"))
            return false;
        position += 12 + qint64(bigEndian(data, position, 4));
    }
    return true;
}

} // namespace

bool isTruncatedImage(QByteArrayView data)
{
    if (startsWith(data, "\xFF\xD8\xFF"))
        return isTruncatedJPEG(data);
    if (startsWith(data, "\x89PNG\r\n\x1A\n"))
        return isTruncatedPNG(data);
    // RIFF states the bytes after its first eight, BMP the file's own.
    if (startsWith(data, "RIFF") && hasAt(data, 8, "WEBP"))
        return qint64(littleEndian32(data, 4)) + 8 > data.size();
    if (startsWith(data, "BM") && data.size() >= 14)
        return qint64(littleEndian32(data, 2)) > data.size();
    return false;
}

std::optional<QString> sniffContentType(const QByteArray& data)
{
    const QByteArrayView window = QByteArrayView(data).first(std::min(data.size(), windowSize));
    // A plain byte comparison at each offset; a marker that starts too late to fit is not seen.
    if (window.indexOf(QByteArrayView("%PDF-")) >= 0)
        return FileTypes::pdf;
    if (startsWith(window, "\xFF\xD8\xFF"))
        return FileTypes::jpeg;
    if (startsWith(window, "\x89PNG\r\n\x1A\n"))
        return FileTypes::png;
    if (hasAt(window, 4, "ftyp") && window.size() >= 12)
        return isoMediaType(window);
    if (startsWith(window, QByteArrayView("II*\0", 4)) || startsWith(window, QByteArrayView("MM\0*", 4)))
        return FileTypes::tiff;
    if (startsWith(window, "GIF87a") || startsWith(window, "GIF89a"))
        return FileTypes::gif;
    if (startsWith(window, "RIFF") && hasAt(window, 8, "WEBP"))
        return FileTypes::webp;
    if (startsWith(window, "BM") && window.size() >= 14)
        return FileTypes::bmp;
    if (looksLikeXML(window))
        return FileTypes::xml;
    return std::nullopt;
}

bool looksLikeXML(QByteArrayView window)
{
    if (startsWith(window, "\xFF\xFE") || startsWith(window, "\xFE\xFF"))
        return true;
    qsizetype position = startsWith(window, "\xEF\xBB\xBF") ? 3 : 0;
    while (position < window.size()) {
        const char c = window.at(position);
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            break;
        ++position;
    }
    if (window.size() - position < 2)
        return false;
    const char next = window.at(position + 1);
    const bool letter = (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z');
    return window.at(position) == '<' && (next == '!' || next == '?' || letter);
}

bool isDecodableImage(const QByteArray& data)
{
    // The picture decoder reads scaled, turns by the orientation and refuses stated pixel counts it
    // cannot hold before decoding a single pixel; HEIC and AVIF go through libheif.
    if (data.isEmpty())
        return false;
    const std::optional<QImage> thumbnail = Murello::ImageLoader::load(data, imageTestPixels);
    return thumbnail && !thumbnail->isNull();
}

} // namespace FileContentSniffer
