// Tab and Shift+Tab in reading order: the controls of a screen as its layouts place them, top to
// bottom and left to right column by column, whatever order they were created in. Screens whose
// cards rebuild their controls keep a walkable order this way.
#pragma once

#include <QList>
#include <Qt>

#include <functional>

class QObject;
class QWidget;

namespace ReadingOrder {

// The controls under `root` that take the focus by Tab, in reading order: the items of each layout
// in turn, a control with a focus proxy or an inner viewport counted once.
QList<QWidget*> controls(QWidget* root);
// Moves the focus to the next or previous control under `root` after the focused one, wrapping at
// the ends; false when the focus is not under `root` or nothing takes it.
bool step(QWidget* root, bool next);
// Gives the focus to the first control under `root`; false when there is none. The reason tells the
// focus ring whether the keyboard brought it there.
bool focusFirst(QWidget* root, Qt::FocusReason reason = Qt::TabFocusReason);
// Gives the focus to the first control under `root` that one types into, else to the first control;
// false when there is none. For a form that opens ready for typing: a picker ahead of the first field
// would take the first typed letters as a jump to one of its choices.
bool focusFirstField(QWidget* root, Qt::FocusReason reason = Qt::TabFocusReason);
// Gives the focus to the first control under `root` that comes after every control inside `part`
// (the next field after a card); false when none follows.
bool focusAfter(QWidget* root, const QWidget* part, Qt::FocusReason reason = Qt::TabFocusReason);
// For a form that has just opened: once its window or sheet has given its own first focus (to the
// toolbar's "Abbrechen", say), moves the focus to the first field under `root`, unless the focus
// lies there already. No key brought it there: a field shows where typing goes, a button no ring.
void focusFirstFieldOnOpen(QWidget* root);
// Gives the focus to a control a refused action speaks of and scrolls it, with `message` (the line
// beneath it that says what is wrong; may be null), into view in every scroll area around it.
void focusRevealing(QWidget* control, QWidget* message, Qt::FocusReason reason);
// For a field the user has just added (a chip, a "+"): once `part` is laid out and shown, its first
// field takes the focus and comes into view, so that what the user types next lands in it. `part` is
// asked anew at each turn of the event loop, a few turns at most, since a form may build it only
// after the click; nothing happens once `owner` is gone or when no part shows.
void focusRevealed(QObject* owner, std::function<QWidget*()> part);
// Reads `part` right after `after`, wherever the layouts place it: a card the work comes to next
// (the positions after the client) that stands in the other column.
void readAfter(QWidget* part, QWidget* after);

} // namespace ReadingOrder
