// The trimming rules the tax rules share.
#include "tax/TextTrimming.h"

namespace TextTrimming {

// Trims text by differing notions of white space, so the function chosen decides whether a line
// break at either end survives. trimmedBlanks stops at the characters isLineBreak lists and
// isBlank builds on it, while nonEmptyTrimmed builds on trimmed, which removes line breaks too.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// The result is a view into the caller's characters and must not outlive them.
QStringView trimmedSpacesAndTabs(QStringView text)
{
    auto isSpaceOrTab = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && isSpaceOrTab(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isSpaceOrTab(text.back()))
        text.chop(1);
    return text;
}

QString trimmedBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).isSpace() && !isLineBreak(text.at(start)))
        ++start;
    while (end > start && text.at(end - 1).isSpace() && !isLineBreak(text.at(end - 1)))
        --end;
    return text.mid(start, end - start).toString();
}

QString trimmed(QStringView text)
{
    return text.trimmed().toString();
}

bool isBlank(const std::optional<QString>& text)
{
    // A text holding just a line feed is not blank here, although nonEmptyTrimmed returns nothing
    // for it.
    return !text || trimmedBlanks(*text).isEmpty();
}

std::optional<QString> nonEmptyTrimmed(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString result = trimmed(*text);
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

} // namespace TextTrimming
