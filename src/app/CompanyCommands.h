// The company menu: the companies with the active one marked, then adding and managing companies.
#pragma once

#include "app/AppServices.h"
#include "company/CompanySheet.h"

#include <QObject>

class AppLockManager;
class CompanyMenuState;
class CompanyScope;
class FocusedWindowTracker;
class QMenu;

class CompanyCommands : public QObject
{
    Q_OBJECT

public:
    CompanyCommands(
        FocusedWindowTracker& focus, const AppServices& services, AppLockManager& lock, QObject* parent = nullptr);
    ~CompanyCommands() override;

    // The menu's title, from the string tables.
    static QString title();
    CompanyMenuState& menuState() const;
    // Fills the menu with the current companies: the first nine carry Ctrl+Alt with their digit.
    // Called whenever the companies, the active one or the lock change, and each time the menu opens;
    // while the application is locked every entry is disabled.
    void fill(QMenu* menu);
    // Switches to a company chosen in the menu: nothing for the active one, a beep while the key window
    // shows a sheet or the application is locked; with unsaved input anywhere, only after the user chose to discard it.
    void select(const CompanyScope& scope);
    // Adding or managing companies: a sheet of the focused window; a beep while no window's sheet
    // presenter has the focus or the key window shows a sheet.
    void present(CompanySheet sheet);

private:
    void switchTo(const CompanyScope& scope);

    FocusedWindowTracker& m_focus;
    AppServices m_services;
    AppLockManager& m_lock;
};
