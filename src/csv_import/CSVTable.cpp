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
    qsizetype position() const { return m_position; }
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

bool isBlank(QStringView cell)
{
    for (const QChar c : cell) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

// How many characters are read between two reports of the reading.
constexpr qsizetype progressStep = 1 << 16;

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

QString CSVTable::cell(qsizetype row, qsizetype column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= cellCount(row))
        return {};
    const qsizetype index = rowStart(row) + column;
    const qsizetype start = cellStart(index);
    return QString::fromUtf8(m_cells.constData() + start, m_cellEnds[index] - start);
}

QStringList CSVTable::row(qsizetype row) const
{
    QStringList cells;
    if (row < 0 || row >= rowCount())
        return cells;
    cells.reserve(cellCount(row));
    for (qsizetype column = 0; column < cellCount(row); ++column)
        cells.append(cell(row, column));
    return cells;
}

QList<QStringList> CSVTable::rows() const
{
    QList<QStringList> all;
    all.reserve(rowCount());
    for (qsizetype i = 0; i < rowCount(); ++i)
        all.append(row(i));
    return all;
}

CSVTable CSVTable::parse(QStringView text, const QString& delimiter, const Progress& progress)
{
    CSVTable table;
    // The header row's cells until it ends; then the data cells go to the table's buffer.
    QStringList header;
    bool headerDone = false;
    qsizetype cellsInRow = 0;
    QString cell;
    bool inQuotes = false;
    // A header of one blank cell is a blank line and dropped, as a blank data row is.
    auto endCell = [&] {
        if (!headerDone) {
            header.append(cell);
        } else {
            table.m_cells.append(cell.toUtf8());
            table.m_cellEnds.append(quint32(table.m_cells.size()));
        }
        ++cellsInRow;
        cell.clear();
    };
    auto endRow = [&] {
        const bool lastIsBlank = isBlank(cell);
        endCell();
        const qsizetype cells = cellsInRow;
        cellsInRow = 0;
        if (!headerDone) {
            if (cells == 1 && lastIsBlank) {
                header.clear();
                return;
            }
            for (const QString& name : std::as_const(header))
                table.headers.append(name.trimmed());
            headerDone = true;
            return;
        }
        if (cells == 1 && lastIsBlank) {
            table.m_cellEnds.removeLast();
            table.m_cells.truncate(table.cellStart(table.m_cellEnds.size()));
            return;
        }
        table.m_rowEnds.append(quint32(table.m_cellEnds.size()));
    };

    table.m_cells.reserve(text.size());
    CharacterWalker walker(text);
    qsizetype nextReport = progressStep;
    while (!walker.atEnd()) {
        if (progress && walker.position() >= nextReport) {
            nextReport = walker.position() + progressStep;
            if (!progress(walker.position(), text.size()))
                return table;
        }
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
        else if (character == delimiter)
            endCell();
        else if (character == lineFeed)
            endRow();
        else
            cell += character;
    }
    // A last row of one empty cell is the end of the final line, not a row; blank ones go anyway.
    if (!(cellsInRow == 0 && cell.isEmpty()))
        endRow();
    table.m_cells.squeeze();
    table.m_cellEnds.squeeze();
    table.m_rowEnds.squeeze();
    return table;
}
