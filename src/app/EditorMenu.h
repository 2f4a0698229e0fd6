// The menu bar's "Bearbeiten": the keys of the editor or inside view the active window shows, each
// under its name with its chord, so that the menu bar tells what the keys do. An entry acts as its
// key does and is enabled while the window shows what it acts on.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAbstractButton;
class QMenu;
class QWidget;

namespace EditorMenu {

struct Command
{
    QString titleKey;
    QKeySequence keys;
    // The button in the window that the key presses; none while the window shows none.
    std::function<QAbstractButton*(QWidget& window)> target;
};

// The commands in menu order: save, new position, back.
const QList<Command>& commands();
// Fills the menu with the commands for `window` (the active window; none leaves every entry off).
void fill(QMenu& menu, QWidget* window);

} // namespace EditorMenu
