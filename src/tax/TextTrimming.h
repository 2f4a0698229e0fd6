// The trimming rules the tax rules share: blanks only, or blanks and line breaks.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace TextTrimming {

// True for a line break: line feed, carriage return, vertical tab, form feed, NEL, U+2028, U+2029.
bool isLineBreak(QChar c);

// The text without blank characters (white space other than line breaks) at both ends.
QString trimmedBlanks(QStringView text);

// The text without spaces and tabs at both ends; any other white space stays where it is.
QStringView trimmedSpacesAndTabs(QStringView text);

// The text without white space or line breaks at both ends.
QString trimmed(QStringView text);

// True when the text is absent or empty after removing blank characters other than line breaks.
bool isBlank(const std::optional<QString>& text);

// The text trimmed of white space and line breaks; nothing when absent or then empty.
std::optional<QString> nonEmptyTrimmed(const std::optional<QString>& text);

} // namespace TextTrimming
