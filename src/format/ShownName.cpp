// Names shortened for messages.
#include "format/ShownName.h"

#include <algorithm>

namespace {

// Line and paragraph separators break a line as a newline does.
bool breaksText(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

void appendCleaned(QString& out, QStringView part)
{
    for (const QChar c : part)
        out.append(breaksText(c) ? QChar(u' ') : c);
}

} // namespace

namespace ShownName {

QString shortened(QStringView name, qsizetype maximum)
{
    maximum = std::max<qsizetype>(maximum, 3);
    QString out;
    if (name.size() <= maximum) {
        appendCleaned(out, name);
        return out;
    }
    // Two thirds of the room for the start, the rest for the end with the extension.
    qsizetype head = (maximum - 1) * 2 / 3;
    qsizetype tail = maximum - 1 - head;
    // A cut never parts the two halves of a character outside the basic plane.
    if (head > 0 && name.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && name.at(name.size() - tail).isLowSurrogate())
        --tail;
    out.reserve(maximum);
    appendCleaned(out, name.first(head));
    out.append(QChar(0x2026));
    appendCleaned(out, name.last(tail));
    return out;
}

} // namespace ShownName
