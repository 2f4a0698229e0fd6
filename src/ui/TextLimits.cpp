// Cutting typed texts to a number of characters and removing line breaks.
#include "ui/TextLimits.h"

#include <QTextBoundaryFinder>

namespace TextLimits {

// Both text functions walk the string by grapheme boundaries, so neither a cut nor a removal
// splits a combined character. Cutting stops at the boundary numbered count; removing copies
// cluster by cluster and leaves out the line breaks.
QString firstCharacters(const QString& text, int count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++characters == count)
            return text.left(finder.position());
    }
    // The boundaries ran out before count was reached, so the text is short enough and comes back
    // whole.
    return text;
}

bool isLineBreak(char32_t codePoint)
{
    return (codePoint >= 0x0A && codePoint <= 0x0D) || codePoint == 0x85 || codePoint == 0x2028 || codePoint == 0x2029;
}

QString removingLineBreaks(const QString& text, bool* found)
{
    QString result;
    result.reserve(text.size());
    bool removed = false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        const QStringView character = QStringView(text).mid(start, end - start);
        // CR LF forms one grapheme cluster, so the pair is judged by its CR and goes as a whole.
        if (!character.isEmpty() && isLineBreak(character.toUcs4().value(0)))
            removed = true;
        else
            result += character;
        start = end;
    }
    if (found)
        *found = removed;
    return result;
}

} // namespace TextLimits
