// The Dutch Chamber of Commerce (KvK) number.
#include "tax/KvKNumber.h"

#include "tax/TextTrimming.h"

namespace KvKNumber {

std::optional<QString> normalized(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (digits.size() != 8)
        return std::nullopt;
    // Upper case lets one spelling match any case. "KvK-Nr. 12345678" leaves "-. 12345678", which
    // passes, while "12345678 Utrecht" fails at the "U".
    QString rest = text.toUpper();
    rest.remove(QStringLiteral("KVK"));
    rest.remove(QStringLiteral("NUMMER"));
    rest.remove(QStringLiteral("NR"));
    for (QChar c : rest) {
        const bool allowed
            = (c >= u'0' && c <= u'9') || c.isSpace() || c == u'.' || c == u':' || c == u'-' || c == u'/';
        if (!allowed)
            return std::nullopt;
    }
    return digits;
}

// An empty text becomes a bare "KvK " prefix.
QString displayText(const QString& text)
{
    const QString trimmed = TextTrimming::trimmed(text);
    if (const std::optional<QString> digits = normalized(trimmed))
        return QStringLiteral("KvK ") + *digits;
    // Text that already starts with the prefix, such as "kvk 123", must not get a second one.
    if (trimmed.toUpper().startsWith(QLatin1String("KVK")))
        return trimmed;
    return QStringLiteral("KvK ") + trimmed;
}

} // namespace KvKNumber
