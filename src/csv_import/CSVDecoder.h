// The text of an imported CSV file: its encoding settled (byte-order mark, then UTF-8,
// Windows-1252 and Latin-1, each decoded strictly), the mark dropped, every line ending made LF.
// Before that, what a CSV file cannot be: empty, a spreadsheet program's own file, or binary.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

class CSVDecoder
{
public:
    CSVDecoder() = delete;

    enum class Encoding : quint8 { utf8, utf16BigEndian, utf16LittleEndian, windows1252, latin1 };

    struct Result
    {
        QString text;
        Encoding encoding = Encoding::utf8;
        bool operator==(const Result&) const = default;
    };

    // What the bytes are when they are no text to read as a table.
    enum class Content : quint8 { text, empty, spreadsheet, binary };
    // Looks at the first bytes only: empty (nothing but a mark and blanks), a spreadsheet file
    // (the ZIP container of .xlsx and .ods, the compound file of .xls), binary (a NUL byte or
    // control characters in place of text, unless the mark says UTF-16).
    static Content content(const QByteArray& data);

    // A file whose mark names an encoding its bytes break: the encoding and the line (from 1) of
    // the first byte that is invalid in it.
    struct Failure
    {
        Encoding encoding = Encoding::utf8;
        qsizetype line = 1;
        bool operator==(const Failure&) const = default;
    };

    // None when no encoding decodes the bytes: a file with a mark is read only in the marked encoding.
    static std::optional<Result> decode(const QByteArray& data);
    // Why decode() gives none; none when it gives a text.
    static std::optional<Failure> failure(const QByteArray& data);
    // The encoding and length in bytes of a leading byte-order mark (UTF-8, UTF-16 BE or LE).
    static std::optional<std::pair<Encoding, int>> detectBOM(const QByteArray& data);
    // The encoding's name as the import shows it: "UTF-8", "UTF-16BE", "UTF-16LE", "Windows-1252", "ISO-8859-1".
    static QString name(Encoding encoding);
    // The label the import wizard shows: both UTF-16 byte orders read "UTF-16".
    static QString encodingLabel(Encoding encoding);
    // Strict decoding: none as soon as a byte sequence is invalid in the encoding.
    static std::optional<QString> decodeStrictly(const QByteArray& data, Encoding encoding);
};
