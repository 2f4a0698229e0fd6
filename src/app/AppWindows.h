// The windows of the process: the main window, further windows from "Neues Fenster" and the one
// settings window. Tells when the last window has closed; a hidden window is still open.
#pragma once

#include "app/AppServices.h"
#include "app/AppWindow.h"
#include "app/WindowFrames.h"

#include <QList>
#include <QObject>

#include <functional>

class QMenuBar;

class AppWindows : public QObject
{
    Q_OBJECT

public:
    explicit AppWindows(const AppServices& services, QObject* parent = nullptr);
    ~AppWindows() override;

    // Gives every window, present and future, its menu bar.
    void setMenuBarBuilder(std::function<void(QMenuBar*)> builder);

    AppWindow* openMainWindow();
    // A window of the additional group, as "Neues Fenster" opens it.
    AppWindow* openAdditionalWindow();
    // Shows the settings window, opening it first when it is not open.
    AppWindow* showSettingsWindow();

    // Every window that has not closed, in the order they opened.
    QList<AppWindow*> windows() const;
    // The main and additional windows.
    QList<AppWindow*> contentWindows() const;
    WindowFrames& frames() const { return *m_frames; }
    // The name under which a kind of window keeps its frame.
    static QString frameName(AppWindow::Kind kind);
    // Closes every window (quitting); false when one refused.
    bool closeAll();

Q_SIGNALS:
    void windowOpened(AppWindow* window);
    void lastWindowClosed();

private:
    AppWindow* open(AppWindow::Kind kind);

    AppServices m_services;
    WindowFrames* m_frames;
    std::function<void(QMenuBar*)> m_menuBarBuilder;
    QList<AppWindow*> m_windows;
};
