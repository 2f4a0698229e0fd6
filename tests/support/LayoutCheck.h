// The layout check of the widget tests: a screen laid out at the window sizes a user meets must show
// every control whole, apart, unelided and within reach, and its pictures are taken once it has settled.
#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace LayoutCheck {

// The smallest main window, the window a new user starts with, and a tall screen turned upright.
inline constexpr QSize minimumWindow { 800, 500 };
inline constexpr QSize standardWindow { 1100, 700 };
inline constexpr QSize tallWindow { 1280, 2600 };

struct WindowSize
{
    QString suffix; // added to the picture's name: "-min", "", "-tall"
    QSize size;
};
// The three sizes; a sheet with a minimum of its own is checked at that minimum instead of the
// main window's.
QList<WindowSize> windowSizes(const QWidget* screen);
// The sizes of a sheet whose own minimum is given, for a screen that a sheet hosts.
QList<WindowSize> sheetSizes(QSize minimum);

// Turns the event loop until neither the geometry nor the drawn picture changes any more and no
// animation below the widget runs.
void settle(QWidget* screen);

// What is wrong with the screen's layout as it stands, one sentence per fault; empty when it holds.
// Widgets that show a cut text mark it with the dynamic property "elided"; labels and buttons whose
// text runs past their width are found by measuring it, and a button that draws its own text by the
// ellipsis it draws into it, unless the button is marked with the dynamic property
// "cutsTextByDesign" (a one-line title that is meant to be cut when it does not fit). A screen fits its window sideways: a view
// that scrolls sideways is a fault unless it is marked with the dynamic property "scrollsSideways"
// (a wide table or a zoomed page, which the user pans on purpose), and so are widgets or list rows
// that run past the edge of a view which does not scroll sideways. Push buttons, tool buttons with a
// frame and fields left in the platform's plain face are faults too: every control wears a house style.
// A scroll bar shows only where there is more to see: one with nothing to scroll, or one below a page
// that would fit the view without it, is a fault.
QStringList problems(QWidget* screen);

// The texts the widget draws, piece by piece as its painter hands them on (a wrapped text line by
// line, an elided one with its ellipsis), for screens that paint their own rows.
QStringList drawnTexts(QWidget* widget);

// Where the screen's controls stand (fields, buttons, choice boxes and the like, in the screen's own
// coordinates), taken once the screen has settled.
struct Place
{
    QPointer<QWidget> widget;
    QRect rect;
};
using Places = QList<Place>;
Places places(QWidget* screen);
// The controls shown in both states that stand elsewhere now than in `before`, one sentence each: a
// hint, error or banner that appears or goes must leave every other control where it was, or a click
// meant for one field lands in another. Controls that came or went are the change itself and are
// not compared, nor is the frame of a scroll area (its form's controls are). The screen is settled
// first.
QStringList moved(const Places& before, QWidget* screen);

// One change of a screen's state in a table of them: what it does, and when it has taken effect
// (none: at once).
struct Step
{
    QString name;
    std::function<void()> apply;
    std::function<bool()> done = {};
};
// Takes the steps in turn on the screen as it stands, each applied, waited for and settled; returns
// every control that moved at a step, prefixed with the step's name, and saves a picture after each
// step, named `pictureName` with the step's number ("-1", "-2" …).
QStringList movedThrough(QWidget* screen, const QList<Step>& steps, const QString& folder, const QString& pictureName);

// Shows the screen at each of the three sizes, lets it settle, saves a picture per size into the
// folder and collects the problems, each prefixed with the size it was seen at.
QStringList checkAtWindowSizes(QWidget* screen, const QString& folder, const QString& pictureName);
// The same at the given sizes.
QStringList checkAtSizes(
    QWidget* screen, const QList<WindowSize>& sizes, const QString& folder, const QString& pictureName);

// The picture of whatever a test shows: an alert, a menu or a small part is taken as it stands once
// settled; a screen or a sheet goes through checkAtWindowSizes, whose problems it returns.
QStringList picture(QWidget* widget, const QString& folder, const QString& pictureName);

} // namespace LayoutCheck
