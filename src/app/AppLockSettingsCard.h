// The settings card with the switch of the application lock. Switching asks for the user's login;
// the switch never sets the lock itself and shows the manager's state after every attempt.
#pragma once

#include "company/views/SettingsCard.h"

#include <QColor>

class AppLockManager;
class ModernToggle;
class QMessageBox;

class AppLockSettingsCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit AppLockSettingsCard(AppLockManager& lock, QWidget* parent = nullptr);

    ModernToggle* toggle() const { return m_toggle; }
    // The alert about the missing account password while it shows.
    QMessageBox* noPasscodeAlert() const { return m_alert; }
    // The colour of the symbol's tile: a plain settings colour, no warning.
    static QColor tileColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void request(bool on);
    void showNoPasscodeAlert();
    QString symbol();

    AppLockManager& m_lock;
    QWidget* m_row;
    ModernToggle* m_toggle;
    QMessageBox* m_alert = nullptr;
};
