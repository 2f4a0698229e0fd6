// Return on a focused button.
#include "ui/views/ButtonKeys.h"

#include "ui/views/ModernActionButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QRadioButton>
#include <QPushButton>
#include <QToolButton>

namespace {
constexpr const char* keepsReturnProperty = "keepsReturn";
}

void ButtonKeys::keepReturn(QWidget& field)
{
    field.setProperty(keepsReturnProperty, true);
}

QAbstractButton* ButtonKeys::drawnDefault(const QWidget& dialog)
{
    QList<QAbstractButton*> drawn;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->window() != &dialog || !button->isVisibleTo(&dialog))
            continue;
        auto* push = qobject_cast<QPushButton*>(button);
        if (push && push->isDefault())
            return push;
        auto* action = qobject_cast<ModernActionButton*>(button);
        if (action && action->style() == ModernActionButton::ActionStyle::Primary)
            drawn.append(action);
    }
    return drawn.size() == 1 ? drawn.first() : nullptr;
}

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
    if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
        // Return that no control of a sheet took presses the button drawn as its default, also a
        // painted one that the dialog's own handling does not know; dimmed, it does nothing.
        if (const QWidget* focus = QApplication::focusWidget(); focus && focus->property(keepsReturnProperty).toBool())
            return false;
        auto* drawn = drawnDefault(*dialog);
        if (!drawn || qobject_cast<QPushButton*>(drawn))
            return false;
        if (drawn->isEnabled())
            drawn->click();
        return true;
    }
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
