// Cutting typed texts to a number of user-perceived characters and removing line breaks.
#pragma once

#include <QString>

namespace TextLimits {

// The first count characters (grapheme clusters, so an accented letter or an emoji counts once).
QString firstCharacters(const QString& text, int count);
// Whether the code point breaks a line: U+000A to U+000D, U+0085, U+2028, U+2029.
bool isLineBreak(char32_t codePoint);
// The text without its line breaks, a character judged by its first code point; sets found when any was removed.
QString removingLineBreaks(const QString& text, bool* found = nullptr);

} // namespace TextLimits
