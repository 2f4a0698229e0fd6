// Marks a text box whose text is no number the form can read, says in German what it expects, and
// lets the actions that would use its value refuse while it is so.
#pragma once

#include "format/AmountInput.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

class QLineEdit;
class StyledLabel;
class QWidget;

namespace TypedInputCheck {

enum class Expected { amount, percent, quantity, days };

// "Bitte einen Betrag wie 1.234,56 eingeben" and its kin, the example in the company's number form
// ("1’234.56" for a Swiss company); with a problem, why the text is no number the field takes
// ("Der Betrag darf nicht negativ sein").
QString message(Expected expected, AmountInput::Problem problem = AmountInput::Problem::notANumber);
// Every message a box of the kind may show, for a line beneath it that keeps the room of the tallest.
QStringList messages(Expected expected);
// Makes the line beneath a box keep the room of every message of the kinds it may show, hidden or
// shown, so that no control below it moves while the user types.
void keepRoomFor(StyledLabel* hint, std::initializer_list<Expected> kinds);

// Marks the box (or clears the mark with nullopt): the box carries the message, as its tool tip
// and accessible description too, and draws its text in red. The form's actions look for the mark.
void mark(QWidget* box, std::optional<Expected> problem);
// The same with the reason; `AmountInput::Problem::none` clears the mark.
void mark(QWidget* box, Expected expected, AmountInput::Problem problem);
bool isMarked(const QWidget* box);
// The line beneath the box that shows its message: a refusal brings it into view with the box.
void setMessageLine(QWidget* box, QWidget* line);
QWidget* messageLine(const QWidget* box);
QString markedMessage(const QWidget* box);
// The name of the box a refusal speaks of ("Einzelpreis (netto)", "Position 2, Einzelpreis (netto)").
void setBoxName(QWidget* box, const QString& name);
QString boxName(const QWidget* box);
// The mark's message after the box's name: "Einzelpreis (netto): Bitte einen Betrag wie 1.234,56 eingeben".
QString namedMessage(const QWidget* box);

// Marks the box with the reason and shows it in the hint label beneath, or clears both: for a form
// that decides itself when a box counts (a line that is not ticked holds nothing to refuse).
void show(QWidget* box, Expected expected, AmountInput::Problem problem, QWidget* hint);

// Keeps the mark of a plain text box in step with its text: `readable` answers for every text
// the box holds. A hint label, when given, shows the message beneath the box while it is marked.
void watch(QLineEdit* box, Expected expected, std::function<bool(const QString&)> readable,
    QWidget* hint = nullptr);
// The same for a box read whole under the field's limits; the hint says why its text is refused.
void watch(QLineEdit* box, Expected expected, AmountInput::Limits limits, QWidget* hint = nullptr);
// The same for a box that takes a whole count from 0 to `maximum` (a payment term in days).
void watchCount(QLineEdit* box, Expected expected, qint64 maximum, QWidget* hint = nullptr);

// The line beneath a box that says what it expects, red, wrapping, hidden until `watch` shows it.
QWidget* hintLabel(Expected expected, QWidget* parent = nullptr);

// Calls `changed` whenever a box in the window of `context` is marked or loses its mark, for as long
// as `context` lives: the figures a form computes from its boxes follow.
void onMarksChanged(QWidget* context, std::function<void()> changed);
// Whether a box under root that the user can see holds a text that is no number: every figure computed from the boxes
// under root would rest on a number nobody typed, and shows `withheldFigure()` instead.
bool holdsUnreadable(const QWidget* root);
QString withheldFigure();
// Whether a box under root, shown or not, holds a text the user typed that is no number: input an
// editor's guard keeps as it keeps a changed value, although the value beside it is the one loaded.
bool holdsTypedRefusal(const QWidget* root);
// Makes root the form (an editor, a sheet) whose boxes the figures inside it rest on; without one,
// a figure's form is its window.
void setForm(QWidget* root);
// Whether the form around `inside` holds a box whose text is no number.
bool formHoldsUnreadable(const QWidget* inside);

// The first marked box under root that the user can see, nullptr when none.
QWidget* firstMarked(const QWidget* root);
// The guard of an action: when a box under root is marked, focuses it and scrolls it with its message
// line into view, says its name and message in an alert over root's window and answers true, so
// that the action does nothing.
bool refuse(QWidget* root);

} // namespace TypedInputCheck
