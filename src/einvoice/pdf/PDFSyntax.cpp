// PDF byte-level reading rules.
#include "einvoice/pdf/PDFSyntax.h"

#include <QStringList>

#include <charconv>

namespace PDFSyntax {

namespace {

// Arrays and dictionaries nested deeper than this count as undelimitable: a damaged file must not
// exhaust the stack.
constexpr int maximumNesting = 64;

std::optional<qsizetype> tokenEndAt(QByteArrayView data, qsizetype at, int depth);
std::optional<qsizetype> valueEndAt(QByteArrayView data, qsizetype at, int depth);

std::optional<qsizetype> closingEnd(QByteArrayView data, qsizetype from, QByteArrayView closing, int depth)
{
    if (depth > maximumNesting)
        return std::nullopt;
    qsizetype position = from;
    for (;;) {
        position = skipWhitespaceAndComments(data, position);
        if (position + closing.size() <= data.size() && data.sliced(position, closing.size()) == closing)
            return position + closing.size();
        const std::optional<qsizetype> end = valueEndAt(data, position, depth + 1);
        if (!end || *end <= position)
            return std::nullopt;
        position = *end;
    }
}

std::optional<qsizetype> plainTokenEnd(QByteArrayView data, qsizetype at)
{
    qsizetype end = at;
    while (end < data.size() && !isWhitespace(data[end]) && !isDelimiter(data[end]))
        ++end;
    if (end == at)
        return std::nullopt;
    return end;
}

std::optional<qsizetype> tokenEndAt(QByteArrayView data, qsizetype at, int depth)
{
    if (at < 0 || at >= data.size())
        return std::nullopt;
    const char byte = data[at];
    switch (byte) {
    case '(': {
        int nesting = 0;
        for (qsizetype i = at; i < data.size(); ++i) {
            const char c = data[i];
            if (c == '\\') {
                ++i;
            } else if (c == '(') {
                ++nesting;
            } else if (c == ')') {
                if (--nesting == 0)
                    return i + 1;
            }
        }
        return std::nullopt;
    }
    case ')':
    case '>':
    case ']':
    case '{':
    case '}':
        return std::nullopt;
    case '/': {
        qsizetype end = at + 1;
        while (end < data.size() && !isWhitespace(data[end]) && !isDelimiter(data[end]))
            ++end;
        return end;
    }
    case '<':
        if (at + 1 < data.size() && data[at + 1] == '<')
            return closingEnd(data, at + 2, ">>", depth);
        for (qsizetype i = at + 1; i < data.size(); ++i)
            if (data[i] == '>')
                return i + 1;
        return std::nullopt;
    case '[':
        return closingEnd(data, at + 1, "]", depth);
    default:
        return plainTokenEnd(data, at);
    }
}

bool allDigits(QByteArrayView token)
{
    if (token.isEmpty())
        return false;
    for (char c : token)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The position after white space and comments, provided at least one byte was skipped.
std::optional<qsizetype> separated(QByteArrayView data, qsizetype from)
{
    const qsizetype next = skipWhitespaceAndComments(data, from);
    if (next == from)
        return std::nullopt;
    return next;
}

std::optional<qsizetype> valueEndAt(QByteArrayView data, qsizetype at, int depth)
{
    const std::optional<qsizetype> end = tokenEndAt(data, at, depth);
    if (!end || !allDigits(data.sliced(at, *end - at)))
        return end;
    const std::optional<qsizetype> second = separated(data, *end);
    if (!second)
        return end;
    const std::optional<qsizetype> secondEnd = plainTokenEnd(data, *second);
    if (!secondEnd || !allDigits(data.sliced(*second, *secondEnd - *second)))
        return end;
    const std::optional<qsizetype> third = separated(data, *secondEnd);
    if (!third || !hasKeyword("R", data, *third))
        return end;
    return *third + 1;
}

} // namespace

bool isWhitespace(char byte)
{
    return byte == 0x00 || byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x20;
}

bool isDelimiter(char byte)
{
    switch (byte) {
    case '%':
    case '(':
    case ')':
    case '/':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

qsizetype skipWhitespaceAndComments(QByteArrayView data, qsizetype from)
{
    qsizetype position = std::max<qsizetype>(0, from);
    while (position < data.size()) {
        const char byte = data[position];
        if (isWhitespace(byte)) {
            ++position;
        } else if (byte == '%') {
            while (position < data.size() && data[position] != '\n' && data[position] != '\r')
                ++position;
        } else {
            break;
        }
    }
    return position;
}

std::optional<qsizetype> tokenEnd(QByteArrayView data, qsizetype at)
{
    return tokenEndAt(data, at, 0);
}

std::optional<qsizetype> valueEnd(QByteArrayView data, qsizetype at)
{
    return valueEndAt(data, at, 0);
}

bool hasKeyword(QByteArrayView keyword, QByteArrayView data, qsizetype at)
{
    if (at < 0 || at + keyword.size() > data.size() || data.sliced(at, keyword.size()) != keyword)
        return false;
    const qsizetype after = at + keyword.size();
    return after == data.size() || isWhitespace(data[after]) || isDelimiter(data[after]);
}

std::optional<qint64> decimalInteger(QByteArrayView text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    if (text.isEmpty() || !allDigits(text))
        return std::nullopt;
    quint64 magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (negative) {
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
        return qint64(0 - magnitude);
    }
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<qint64> decimalInteger(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7F)
            return std::nullopt;
    return decimalInteger(QByteArrayView(text.toLatin1()));
}

std::optional<qint64> referencedObjectNumber(const QString& text)
{
    QStringList pieces;
    QString piece;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x09 || u == 0x0A || u == 0x0B || u == 0x0C || u == 0x0D || u == 0x20) {
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    if (pieces.size() != 3 || pieces[2] != QLatin1String("R") || !decimalInteger(pieces[1]))
        return std::nullopt;
    return decimalInteger(pieces[0]);
}

qsizetype lastIndexEndingBefore(QByteArrayView data, QByteArrayView needle, qsizetype end)
{
    const qsizetype limit = std::min(end, data.size());
    if (limit < needle.size())
        return -1;
    return data.first(limit).lastIndexOf(needle);
}

} // namespace PDFSyntax
