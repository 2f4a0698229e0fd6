// A PDF dictionary as the object injector reads and writes it: keys without their slash and
// values kept as the raw text they had in the file, in file order.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

struct PDFDictionary
{
    struct Entry
    {
        QString key;
        // A name with its slash, a whole reference, a nested array or dictionary with its brackets,
        // a string with its delimiters, a keyword or a number.
        QString value;
        bool operator==(const Entry&) const = default;
    };

    QList<Entry> entries;

    bool operator==(const PDFDictionary&) const = default;

    // The value of the first entry with the key.
    std::optional<QString> value(const QString& key) const;
    // That value read as a decimal integer; none for a reference or anything else.
    std::optional<qint64> integer(const QString& key) const;
    // Replaces the first entry's value in place or appends; with no value removes every entry of the key.
    void set(const std::optional<QString>& value, const QString& key);

    // "<< /Key value ... >>"; an empty dictionary gives "<< >>".
    QString serialized() const;
    // Latin-1 bytes, so that values read from a file are written back byte for byte; UTF-8 when a
    // character lies outside Latin-1.
    QByteArray serializedData() const;

    // The dictionary at the start of the bytes (after white space and comments); none when it cannot be read.
    static std::optional<PDFDictionary> parse(QByteArrayView data);
    static std::optional<PDFDictionary> parse(const QString& text);

    // The text as Latin-1 bytes, or UTF-8 when Latin-1 cannot hold it.
    static QByteArray encoded(const QString& text);
};
