// Marks a text box whose text is no number the form can read, says in German what it expects, and
// lets the actions that would use its value refuse while it is so.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace TypedInputCheck {

enum class Expected { amount, percent, quantity };

// "Bitte einen Betrag wie 1.234,56 eingeben" and its kin, the example in the company's number form
// ("1’234.56" for a Swiss company).
QString message(Expected expected);

// Marks the box (or clears the mark with nullopt): the box carries the message, as its tool tip
// and accessible description too, and draws its text in red. The form's actions look for the mark.
void mark(QWidget* box, std::optional<Expected> problem);
bool isMarked(const QWidget* box);
QString markedMessage(const QWidget* box);

// Keeps the mark of a plain text box in step with its text: `readable` answers for every text
// the box holds. A hint label, when given, shows the message beneath the box while it is marked.
void watch(QLineEdit* box, Expected expected, std::function<bool(const QString&)> readable,
    QWidget* hint = nullptr);

// The line beneath a box that says what it expects, red, wrapping, hidden until `watch` shows it.
QWidget* hintLabel(Expected expected, QWidget* parent = nullptr);

// The first marked box under root that the user can see, nullptr when none.
QWidget* firstMarked(const QWidget* root);
// The guard of an action: when a box under root is marked, focuses it, says its message in an
// alert over root's window and answers true, so that the action does nothing.
bool refuse(QWidget* root);

} // namespace TypedInputCheck
