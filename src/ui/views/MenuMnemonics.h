// The Alt+letter keys of a menu bar and its menus: each entry gets a letter of its own German text,
// the first letter of one of its words where that is free, so that the keyboard reaches every menu
// command without knowing its shortcut.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class QMenu;
class QMenuBar;

namespace MenuMnemonics {

// The texts with a mnemonic marked ("&Datei"), in order: a text that has one keeps it, the others
// take the first free letter that starts a word, else the first free letter. A text without a free
// letter stays without one; a literal "&&" stays literal.
QList<QString> marked(const QList<QString>& texts);
// The letter a text marks ("&Datei": d), lower case; none for a text without one. "&&" is a literal "&".
std::optional<QChar> markedLetter(const QString& text);
// Marks the menu bar's menus, and each menu's entries whenever it is about to show (entries added
// later included).
void apply(QMenuBar& bar);
// Marks the menu's entries now.
void mark(QMenu& menu);

} // namespace MenuMnemonics
