// Small pieces the letterhead card and its zone editor share: their texts, notes and plain buttons.
#pragma once

#include <QString>

class QPushButton;
class StyledLabel;

namespace LetterheadViewParts {

// The text of a key of the string tables.
QString text(const char* key);
// A note in footnote size and the secondary colour, wrapped.
StyledLabel* footnote(const QString& text);
// A plain button with a symbol and a label in subheadline size: accent, or red when destructive.
QPushButton* plainButton(const char* key, const QString& symbol, bool destructive = false);

} // namespace LetterheadViewParts
