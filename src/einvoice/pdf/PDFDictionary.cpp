// PDF dictionaries as raw key and value texts.
#include "einvoice/pdf/PDFDictionary.h"

#include "einvoice/pdf/PDFSyntax.h"

// Keeps a dictionary as a plain list of text pairs that parse fills, value and set search from the
// front, and serialized joins again. Values stay uninterpreted, so entries the program does not
// know survive a change to their neighbours.
std::optional<QString> PDFDictionary::value(const QString& key) const
{
    for (const Entry& entry : entries)
        if (entry.key == key)
            return entry.value;
    return std::nullopt;
}

std::optional<qint64> PDFDictionary::integer(const QString& key) const
{
    const std::optional<QString> text = value(key);
    return text ? PDFSyntax::decimalInteger(*text) : std::nullopt;
}

void PDFDictionary::set(const std::optional<QString>& value, const QString& key)
{
    if (!value) {
        // Duplicates must all go, or value would then find the next one.
        entries.removeIf([&key](const Entry& entry) { return entry.key == key; });
        return;
    }
    for (Entry& entry : entries) {
        if (entry.key == key) {
            entry.value = *value;
            return;
        }
    }
    entries.append({ key, *value });
}

QString PDFDictionary::serialized() const
{
    QString text = QStringLiteral("<<");
    for (const Entry& entry : entries)
        text += QStringLiteral(" /") + entry.key + u' ' + entry.value;
    return text + QStringLiteral(" >>");
}

QByteArray PDFDictionary::serializedData() const
{
    return encoded(serialized());
}

QByteArray PDFDictionary::encoded(const QString& text)
{
    // A single character above 0xFF switches the whole text: "ä" alone is one byte, but two bytes
    // beside a "€".
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return text.toUtf8();
    return text.toLatin1();
}

// Reads key and value pairs until ">>"; data that ends earlier or holds anything but a name as key
// gives none, never a partial dictionary. Bytes after the ">>" are ignored.
std::optional<PDFDictionary> PDFDictionary::parse(QByteArrayView data)
{
    qsizetype position = PDFSyntax::skipWhitespaceAndComments(data, 0);
    if (position + 1 >= data.size() || data[position] != '<' || data[position + 1] != '<')
        return std::nullopt;
    position += 2;
    PDFDictionary dictionary;
    for (;;) {
        position = PDFSyntax::skipWhitespaceAndComments(data, position);
        if (position >= data.size())
            return std::nullopt;
        if (data[position] == '>') {
            if (position + 1 < data.size() && data[position + 1] == '>')
                return dictionary;
            return std::nullopt;
        }
        if (data[position] != '/')
            return std::nullopt;
        const std::optional<qsizetype> keyEnd = PDFSyntax::tokenEnd(data, position);
        if (!keyEnd)
            return std::nullopt;
        const qsizetype valueStart = PDFSyntax::skipWhitespaceAndComments(data, *keyEnd);
        const std::optional<qsizetype> valueEnd = PDFSyntax::valueEnd(data, valueStart);
        if (!valueEnd)
            return std::nullopt;
        const QByteArrayView key = data.sliced(position + 1, *keyEnd - position - 1);
        const QByteArrayView value = data.sliced(valueStart, *valueEnd - valueStart);
        // Latin-1 maps every byte to one character, which lets encoded restore the same bytes.
        // Repeated keys are kept in order.
        dictionary.entries.append({ QString::fromLatin1(key), QString::fromLatin1(value) });
        position = *valueEnd;
    }
}

std::optional<PDFDictionary> PDFDictionary::parse(const QString& text)
{
    // The temporary bytes live until the call returns, and the entries hold copies, so the view
    // leaves nothing dangling.
    return parse(QByteArrayView(encoded(text)));
}
