// The rows of an imported CSV text: the delimiter chosen from the header line, quoted cells, blank
// lines dropped, the trimmed header names and the data rows exactly as read. The data cells are kept
// end to end in one UTF-8 buffer with their end offsets, so that a file at the size limit costs
// about its own size once more; a row's texts are made when asked for.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

struct CSVTable
{
    // The cells of the first kept row, trimmed of white space and line breaks.
    QStringList headers;

    bool operator==(const CSVTable&) const = default;

    // The data rows (every kept row after the first); rows keep their own length.
    qsizetype rowCount() const { return m_rowEnds.size(); }
    qsizetype cellCount(qsizetype row) const { return m_rowEnds[row] - rowStart(row); }
    // The cell untrimmed; empty outside the row.
    QString cell(qsizetype row, qsizetype column) const;
    QStringList row(qsizetype row) const;
    // Every data row at once (small tables: tests, checks).
    QList<QStringList> rows() const;

    // The first line of the text; a line feed inside double quotes does not end it.
    static QString headerLine(QStringView text);
    // ";", "," or TAB by their counts outside quotes in the header line; ties go to ";", then ",".
    static QString detectDelimiter(QStringView text);
    // Told how many characters of the text are read, now and then; false stops the reading (the
    // table is then incomplete).
    using Progress = std::function<bool(qsizetype read, qsizetype total)>;
    // Reads the LF-only text with the delimiter (one user-perceived character). Quotes, delimiters
    // and line feeds count only as whole characters: one carrying a combining mark is plain text.
    static CSVTable parse(QStringView text, const QString& delimiter, const Progress& progress = {});

private:
    qsizetype rowStart(qsizetype row) const { return row == 0 ? 0 : m_rowEnds[row - 1]; }
    qsizetype cellStart(qsizetype index) const { return index == 0 ? 0 : m_cellEnds[index - 1]; }

    // Every data cell's UTF-8, end to end; where each cell ends in it; where each row's cells end.
    QByteArray m_cells;
    QList<quint32> m_cellEnds;
    QList<quint32> m_rowEnds;
};
