// Return on a focused button.
#include "ui/views/ButtonKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>

void ButtonKeys::install(QApplication& application)
{
    static ButtonKeys* installed = nullptr;
    if (installed)
        return;
    installed = new ButtonKeys(&application);
    application.installEventFilter(installed);
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat()
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // Check boxes and radio buttons are choices, not commands: Return there stays the window's.
    if (!button || !button->hasFocus() || !button->isEnabled() || qobject_cast<QCheckBox*>(button)
        || qobject_cast<QRadioButton*>(button))
        return false;
    // A button that only opens its menu opens it, as Space does.
    if (auto* tool = qobject_cast<QToolButton*>(button);
        tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup)
        tool->showMenu();
    else
        button->click();
    return true;
}
