// The byte-level reading rules of PDF files shared by the object injector and its dictionaries:
// white space, delimiters, comments, and where a token or a whole value ends.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace PDFSyntax {

// NUL, TAB, LF, FF, CR and SPACE.
bool isWhitespace(char byte);
// % ( ) / < > [ ] { }
bool isDelimiter(char byte);

// The first position at or after `from` (never below 0) that is neither white space nor inside a comment.
qsizetype skipWhitespaceAndComments(QByteArrayView data, qsizetype from);
// The end of the token at the position; none when it cannot be delimited (a damaged or cut file).
std::optional<qsizetype> tokenEnd(QByteArrayView data, qsizetype at);
// The end of one value: a token, or a whole reference "12 0 R" that may span line breaks.
std::optional<qsizetype> valueEnd(QByteArrayView data, qsizetype at);
// Whether the keyword stands at the position, followed by the end, white space or a delimiter.
bool hasKeyword(QByteArrayView keyword, QByteArrayView data, qsizetype at);

// A decimal integer with an optional sign; none for anything else or a value beyond 64 bits.
std::optional<qint64> decimalInteger(QByteArrayView text);
std::optional<qint64> decimalInteger(const QString& text);
// The object number of a reference text "12 0 R"; none for any other value.
std::optional<qint64> referencedObjectNumber(const QString& text);

// The last start of the needle that ends at or before `end`; -1 when there is none.
qsizetype lastIndexEndingBefore(QByteArrayView data, QByteArrayView needle, qsizetype end);

} // namespace PDFSyntax
