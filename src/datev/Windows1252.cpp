// The Windows-1252 table of our own: Latin-1 with the 27 printable characters of 0x80 to 0x9F.
#include "datev/Windows1252.h"

#include <array>

namespace Windows1252 {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page defines no character.
constexpr std::array<char16_t, 32> upperControlBlock = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

} // namespace

std::optional<char> byte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return char(codePoint);
    for (std::size_t i = 0; i < upperControlBlock.size(); ++i) {
        if (upperControlBlock[i] != 0 && upperControlBlock[i] == codePoint)
            return char(0x80 + i);
    }
    return std::nullopt;
}

bool canEncode(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            continue;
        if (c.isSurrogate() || !byte(c.unicode()))
            return false;
    }
    return true;
}

std::optional<QByteArray> encode(QStringView text)
{
    // One byte per UTF-16 unit, written in place: a batch file is millions of characters.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            *out++ = char(c.unicode());
            continue;
        }
        if (c.isSurrogate())
            return std::nullopt;
        const std::optional<char> b = byte(c.unicode());
        if (!b)
            return std::nullopt;
        *out++ = *b;
    }
    return bytes;
}

} // namespace Windows1252
