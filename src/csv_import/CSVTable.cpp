// Reading an imported CSV text into header names and rows.
#include "csv_import/CSVTable.h"

#include <QTextBoundaryFinder>

namespace {

// Walks a text character by character in the user's sense (grapheme clusters). Only a character
// that may start a longer cluster needs the boundary finder; plain ASCII never combines except
// with a following mark, which the finder is asked about.
class CharacterWalker
{
public:
    explicit CharacterWalker(QStringView text)
        : m_text(text)
        , m_finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()))
    { }

    bool atEnd() const { return m_position >= m_text.size(); }
    // The current character, and moves past it.
    QStringView next()
    {
        const qsizetype start = m_position;
        const qsizetype following = start + 1;
        if (following < m_text.size() && isSimple(m_text[start]) && isSimple(m_text[following])) {
            m_position = following;
        } else {
            m_finder.setPosition(int(start));
            const qsizetype end = m_finder.toNextBoundary();
            m_position = end < 0 || end <= start ? m_text.size() : end;
        }
        return m_text.sliced(start, m_position - start);
    }
    // The character that next() would give, without moving.
    QStringView peek()
    {
        const qsizetype saved = m_position;
        const QStringView character = next();
        m_position = saved;
        return character;
    }

private:
    // Printable ASCII and LF: a pair of them is always two characters.
    static bool isSimple(QChar c) { return c.unicode() == u'\n' || (c.unicode() >= 0x20 && c.unicode() < 0x7F); }

    QStringView m_text;
    QTextBoundaryFinder m_finder;
    qsizetype m_position = 0;
};

const QString quote = QStringLiteral("\"");
const QString lineFeed = QStringLiteral("\n");

bool isBlankRow(const QStringList& row)
{
    if (row.size() != 1)
        return false;
    for (const QChar c : row.first()) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

} // namespace

QString CSVTable::headerLine(QStringView text)
{
    CharacterWalker walker(text);
    bool inQuotes = false;
    QString line;
    while (!walker.atEnd()) {
        const QStringView character = walker.next();
        if (character == quote)
            inQuotes = !inQuotes;
        else if (character == lineFeed && !inQuotes)
            break;
        line += character;
    }
    return line;
}

QString CSVTable::detectDelimiter(QStringView text)
{
    const QString line = headerLine(text);
    CharacterWalker walker(line);
    bool inQuotes = false;
    int semicolons = 0;
    int commas = 0;
    int tabs = 0;
    while (!walker.atEnd()) {
        const QStringView character = walker.next();
        if (character == quote) {
            inQuotes = !inQuotes;
            continue;
        }
        if (inQuotes)
            continue;
        if (character == u";")
            ++semicolons;
        else if (character == u",")
            ++commas;
        else if (character == u"\t")
            ++tabs;
    }
    if (tabs > semicolons && tabs > commas)
        return QStringLiteral("\t");
    if (commas > semicolons)
        return QStringLiteral(",");
    return QStringLiteral(";");
}

CSVTable CSVTable::parse(QStringView text, const QString& delimiter)
{
    QList<QStringList> kept;
    QStringList row;
    QString cell;
    bool inQuotes = false;
    auto endRow = [&] {
        row.append(cell);
        cell.clear();
        if (!isBlankRow(row))
            kept.append(row);
        row.clear();
    };

    CharacterWalker walker(text);
    while (!walker.atEnd()) {
        const QStringView character = walker.next();
        if (inQuotes) {
            if (character == quote) {
                if (!walker.atEnd() && walker.peek() == quote) {
                    walker.next();
                    cell += quote;
                } else {
                    inQuotes = false;
                }
            } else {
                cell += character;
            }
            continue;
        }
        if (character == quote)
            inQuotes = true;
        else if (character == delimiter) {
            row.append(cell);
            cell.clear();
        } else if (character == lineFeed)
            endRow();
        else
            cell += character;
    }
    // A last row of one empty cell is the end of the final line, not a row; blank ones go anyway.
    if (!(row.isEmpty() && cell.isEmpty()))
        endRow();

    CSVTable table;
    if (kept.isEmpty())
        return table;
    for (const QString& header : kept.first())
        table.headers.append(header.trimmed());
    kept.removeFirst();
    table.rows = std::move(kept);
    return table;
}
