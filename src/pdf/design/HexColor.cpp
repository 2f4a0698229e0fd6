// Colour texts such as "#007AFF".
#include "pdf/design/HexColor.h"

namespace HexColor {

QString cleanedText(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Reads whole code points, since some formatting characters lie beyond U+FFFF and their
        // category shows only from the joined pair. A high surrogate at the very end is taken as
        // it stands.
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : text.at(i).unicode();
        const qsizetype length = c > 0xFFFF ? 2 : 1;
        const bool drop = c == U'#' || QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format || c == U'\u2028'
            || c == U'\u2029' || c == U'\u0085';
        if (!drop)
            cleaned += text.mid(i, length);
        i += length - 1;
    }
    return cleaned;
}

std::optional<QString> parse(const QString& text)
{
    const QString cleaned = cleanedText(text);
    // Short forms are not expanded: "#07F" leaves three characters and gives none.
    if (cleaned.size() != 6)
        return std::nullopt;
    for (QChar c : cleaned) {
        const char16_t u = c.unicode();
        // Only ASCII digits and letters count, so full-width digits are refused.
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return std::nullopt;
    }
    return QLatin1Char('#') + cleaned.toUpper();
}

std::optional<PDFColor> makeColor(const QString& text)
{
    const std::optional<QString> canonical = parse(text);
    if (!canonical)
        return std::nullopt;
    // Cannot fail after `parse`. "#007AFF" gives red 0, green 122 / 255 ≈ 0.478 and blue 1.
    const uint value = canonical->mid(1).toUInt(nullptr, 16);
    return PDFColor { ((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0, 1 };
}

} // namespace HexColor
