// The keys that leave a window or an inside view, the same in every window of the application:
// Strg+W and Alt+Links go back from the inside view nearest the focus (or, while the focus is
// outside every inside view, from the innermost one the window shows); Strg+W closes a secondary
// window (a dialog, sheet, alert or file dialog, the settings window) as its close button does, so
// that whatever guards the close (unsaved input) asks first; Escape that no control of the window
// took does the same as Strg+W, a dialog's own Escape (its cancelling button) included.
#pragma once

#include <QObject>

class QApplication;
class QWidget;

class WindowCloseKeys : public QObject
{
    Q_OBJECT

public:
    // Takes effect in every window of the application from now on.
    static void install(QApplication& application);
    // A window beside the content that is no dialog (the settings window) closes by these keys too.
    static void markSecondary(QWidget& window);
    // Whether the keys close the window: a dialog, or a window marked secondary.
    static bool closesByKeys(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
