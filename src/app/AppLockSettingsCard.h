// The settings card with the switch of the application lock. Switching asks for the user's login;
// the switch never sets the lock itself and shows the manager's state after every attempt.
#pragma once

#include "app/logic/AccountSettings.h"
#include "company/views/SettingsCard.h"

#include <QColor>

#include <functional>
#include <optional>

class AppLockManager;
class ModernToggle;
class QMessageBox;

class AppLockSettingsCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit AppLockSettingsCard(AppLockManager& lock, QWidget* parent = nullptr);

    ModernToggle* toggle() const { return m_toggle; }
    // The alert about the missing account password while it shows. Where the desktop's account
    // settings can be opened, it offers to open them; else it says where they are.
    QMessageBox* noPasscodeAlert() const { return m_alert; }
    // The account settings the alert offers and how they are opened (the system's, unless a test
    // gives others).
    void setAccountSettings(std::optional<AccountSettings::Program> program,
        std::function<bool(const AccountSettings::Program&)> open);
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
    std::optional<AccountSettings::Program> m_accountSettings = AccountSettings::find();
    std::function<bool(const AccountSettings::Program&)> m_openAccountSettings = &AccountSettings::open;
};
