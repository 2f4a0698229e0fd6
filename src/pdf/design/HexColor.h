// Colour texts such as "#007AFF": cleaning, the canonical form and the colour they stand for.
#pragma once

#include "pdf/design/PDFColor.h"

#include <QString>

#include <optional>

namespace HexColor {

// The text without "#", white space, line breaks and invisible formatting characters (category Cf).
QString cleanedText(const QString& text);
// "#" and six upper-case hexadecimal digits, or none when the cleaned text is not six hex digits.
std::optional<QString> parse(const QString& text);
// The opaque sRGB colour of the text, or none.
std::optional<PDFColor> makeColor(const QString& text);

} // namespace HexColor
