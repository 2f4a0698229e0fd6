// Strict Windows-1252 encoding: a character the code page lacks is never replaced.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace Windows1252 {

// The byte of a code point; none for the five bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code
// page leaves undefined, for U+0080 to U+009F and for everything outside the repertoire.
std::optional<char> byte(char32_t codePoint);
bool canEncode(QStringView text);
// The bytes without byte-order mark; none when any character cannot be encoded.
std::optional<QByteArray> encode(QStringView text);

} // namespace Windows1252
