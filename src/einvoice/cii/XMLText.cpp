// XML text helpers.
#include "einvoice/cii/XMLText.h"

#include "format/CleanedXMLText.h"

#include <QByteArray>

#include <algorithm>

namespace {

// Adding 0 turns a negative zero into a positive one, so that no amount reads "-0.00".
QString fixed(double value, int decimals)
{
    QString text = QString::number(value + 0.0, 'f', decimals);
    // A tiny negative value rounds to "-0.00": written without its sign.
    if (text.startsWith(u'-') && std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == u'0' || c == u'.'; }))
        text.remove(0, 1);
    return text;
}

} // namespace

bool XMLText::needsSanitizing(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF)
            return true;
    }
    return false;
}

QString XMLText::sanitize(const QString& text)
{
    return cleanedXMLText(text);
}

QString XMLText::escape(const QString& text)
{
    // Most texts of a document (names, codes, amounts) need nothing: they are handed back without a copy.
    const auto needsWork = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == u'\'' || u >= 0xFFFE;
    };
    if (std::none_of(text.cbegin(), text.cend(), needsWork))
        return text;
    const QString clean = sanitize(text);
    QString escaped;
    escaped.reserve(clean.size() + 16);
    for (QChar c : clean) {
        switch (c.unicode()) {
        case u'&': escaped.append(QLatin1String("&amp;")); break;
        case u'<': escaped.append(QLatin1String("&lt;")); break;
        case u'>': escaped.append(QLatin1String("&gt;")); break;
        case u'"': escaped.append(QLatin1String("&quot;")); break;
        case u'\'': escaped.append(QLatin1String("&apos;")); break;
        default: escaped.append(c);
        }
    }
    return escaped;
}

QString XMLText::amount(double value)
{
    return fixed(value, 2);
}

QString XMLText::quantity(double value)
{
    return fixed(value, 4);
}

QString XMLText::percent(double rate)
{
    return fixed(rate * 100, 2);
}

QString XMLText::price(double value)
{
    QString text = fixed(value, 4);
    while (text.endsWith(u'0')) {
        const qsizetype dot = text.indexOf(u'.');
        if (dot < 0 || text.size() - dot - 1 < 3)
            break;
        text.chop(1);
    }
    return text;
}

QString XMLText::base64(const QByteArray& data)
{
    return QString::fromLatin1(data.toBase64());
}
