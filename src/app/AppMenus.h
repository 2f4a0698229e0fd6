// The menu bar every window carries: file, view, company and help menus over one set of commands,
// so that a shortcut acts on whichever window is active.
#pragma once

#include "app/AppMenuCommands.h"
#include "app/CompanyCommands.h"
#include "app/NewItemCommands.h"

#include <QObject>

class AppLockManager;
class QAction;
class QMenuBar;

class AppMenus : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> openWindow;
        std::function<void()> showSettings;
        std::function<void()> quit;
        std::function<void()> about;
        std::function<void()> checkForUpdates;
    };

    // `lock` is the application lock: the new-item and company commands rest while it is locked.
    AppMenus(FocusedWindowTracker& focus, const AppServices& services, AppLockManager& lock, const Actions& actions,
        QObject* parent = nullptr);
    ~AppMenus() override;

    NewItemCommands& newItems() { return m_newItems; }
    AppMenuCommands& appCommands() { return m_appCommands; }
    CompanyCommands& companies() { return m_companies; }
    QAction* settings() const { return m_settings; }
    QAction* quit() const { return m_quit; }
    QAction* checkForUpdates() const { return m_checkForUpdates; }
    QAction* about() const { return m_about; }

    void fill(QMenuBar* bar);

private:
    NewItemCommands m_newItems;
    AppMenuCommands m_appCommands;
    CompanyCommands m_companies;
    AppLockManager& m_lock;
    QAction* m_settings;
    QAction* m_quit;
    QAction* m_checkForUpdates;
    QAction* m_about;
};
