// Text made fit for XML character data.
#include "format/CleanedXMLText.h"

#include <algorithm>

namespace {

// Makes text fit for XML by testing each UTF-16 unit; a text that needs nothing is returned early.
bool needsCleaning(QChar c)
{
    const char16_t code = c.unicode();
    return (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') || code == 0xFFFE || code == 0xFFFF;
}

} // namespace

QString cleanedXMLText(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), needsCleaning))
        return text;
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        // `needsCleaning` is true for these two as well, so they must be caught before it drops
        // them.
        if (c == u'\v' || c == u'\f')
            result.append(QLatin1Char('\n'));
        else if (!needsCleaning(c))
            result.append(c);
    }
    return result;
}
