// The rows of an imported CSV text: the delimiter chosen from the header line, quoted cells, blank
// lines dropped, the trimmed header names and the data rows exactly as read.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

struct CSVTable
{
    // The cells of the first kept row, trimmed of white space and line breaks.
    QStringList headers;
    // Every further kept row, untrimmed; rows keep their own length.
    QList<QStringList> rows;

    bool operator==(const CSVTable&) const = default;

    // The first line of the text; a line feed inside double quotes does not end it.
    static QString headerLine(QStringView text);
    // ";", "," or TAB by their counts outside quotes in the header line; ties go to ";", then ",".
    static QString detectDelimiter(QStringView text);
    // Reads the LF-only text with the delimiter (one user-perceived character). Quotes, delimiters
    // and line feeds count only as whole characters: one carrying a combining mark is plain text.
    static CSVTable parse(QStringView text, const QString& delimiter);
};
