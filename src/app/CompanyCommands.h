// The company menu: the companies with the active one marked, then adding and managing companies.
#pragma once

#include "app/AppServices.h"

#include <QObject>

class CompanyScope;
class FocusedWindowTracker;
class QMenu;

class CompanyCommands : public QObject
{
    Q_OBJECT

public:
    CompanyCommands(FocusedWindowTracker& focus, const AppServices& services, QObject* parent = nullptr);
    ~CompanyCommands() override;

    // The menu's title, from the string tables.
    static QString title();
    // Fills the menu with the current companies; called each time it opens.
    void fill(QMenu* menu);
    // Switches to a company chosen in the menu: nothing for the active one, a beep while the key window
    // shows a sheet; with unsaved input anywhere, only after the user chose to discard it.
    void select(const CompanyScope& scope);
    // Adding or managing companies: a sheet of the focused window; a beep while no window's sheet
    // presenter has the focus.
    void present();

private:
    void switchTo(const CompanyScope& scope);

    FocusedWindowTracker& m_focus;
    AppServices m_services;
};
