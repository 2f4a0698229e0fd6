// The text of an imported CSV file: its encoding settled (byte-order mark, then UTF-8,
// Windows-1252 and Latin-1, each decoded strictly), the mark dropped, every line ending made LF.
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

    // None when no encoding decodes the bytes.
    static std::optional<Result> decode(const QByteArray& data);
    // The encoding and length in bytes of a leading byte-order mark (UTF-8, UTF-16 BE or LE).
    static std::optional<std::pair<Encoding, int>> detectBOM(const QByteArray& data);
    // The encoding's name as the import shows it: "UTF-8", "UTF-16BE", "UTF-16LE", "Windows-1252", "ISO-8859-1".
    static QString name(Encoding encoding);
    // The label the import wizard shows: both UTF-16 byte orders read "UTF-16".
    static QString encodingLabel(Encoding encoding);
    // Strict decoding: none as soon as a byte sequence is invalid in the encoding.
    static std::optional<QString> decodeStrictly(const QByteArray& data, Encoding encoding);
};
