// Escape, Strg+W and Alt+Links in every window.
#include "ui/views/WindowCloseKeys.h"

#include "ui/views/PushedPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr const char* secondaryProperty = "closesByKeys";

enum class Keys { none, escape, closeWindow, back };

Keys keysOf(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
        return Keys::escape;
    if (key.key() == Qt::Key_W && modifiers == Qt::ControlModifier)
        return Keys::closeWindow;
    if (key.key() == Qt::Key_Left && modifiers == Qt::AltModifier)
        return Keys::back;
    return Keys::none;
}

bool goBack(QWidget* from)
{
    QAbstractButton* back = PushedPage::backFor(from);
    if (!back)
        return false;
    back->click();
    return true;
}

} // namespace

void WindowCloseKeys::install(QApplication& application)
{
    static WindowCloseKeys* installed = nullptr;
    if (installed)
        return;
    installed = new WindowCloseKeys(&application);
    application.installEventFilter(installed);
}

void WindowCloseKeys::markSecondary(QWidget& window)
{
    window.setProperty(secondaryProperty, true);
}

bool WindowCloseKeys::closesByKeys(const QWidget* window)
{
    return window && window->isWindow() && !(window->windowType() == Qt::Popup)
        && (qobject_cast<const QDialog*>(window) || window->property(secondaryProperty).toBool());
}

bool WindowCloseKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || QApplication::activePopupWidget())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Keys keys = keysOf(*key);
    if (keys == Keys::none)
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    QWidget* window = receiver->window();
    if (keys == Keys::escape) {
        // The controls and inside views the key passed first have had their say; what reaches the
        // window itself leaves the innermost inside view it shows, else the window. A dialog leaves
        // by its own cancelling button, which its own handling of the key presses.
        if (receiver != window)
            return false;
        if (goBack(window))
            return true;
        if (!closesByKeys(window) || qobject_cast<QDialog*>(window))
            return false;
        window->close();
        return true;
    }
    // Strg+W and Alt+Links belong to no control: the first receiver, the focused one, acts.
    if (goBack(receiver))
        return true;
    if (keys == Keys::closeWindow && closesByKeys(window)) {
        window->close();
        return true;
    }
    return false;
}
