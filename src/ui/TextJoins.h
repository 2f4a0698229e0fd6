// Spaces a wrapped German text must not break at.
#pragma once

#include <QString>

namespace TextJoins {

// The text with no-break spaces inside abbreviations of single letters ("z. B.", "d. h.", "u. a.")
// and between a number and its percent or currency sign ("1 %", "5 €"), so that a line wrapped at
// any width never leaves half of one at a line's end.
QString keepingTogether(const QString& text);

} // namespace TextJoins
