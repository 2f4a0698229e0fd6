// The application lock's state: whether it is switched on, whether the application is locked now and
// whether an unlock is being authenticated. It performs the authentications for unlocking, switching
// on and switching off, and shows nothing itself.
#pragma once

#include "app/logic/AppLockAuthenticating.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class UserDefaults;

class AppLockManager : public QObject
{
    Q_OBJECT

public:
    using AuthenticatorFactory = std::function<std::unique_ptr<AppLockAuthenticating>()>;
    using Clock = std::function<QDateTime()>;

    static constexpr const char* enabledKey = "appLock.enabled";
    static constexpr const char* timeoutKey = "appLock.timeout";

    AppLockManager(UserDefaults& defaults, AuthenticatorFactory makeAuthenticator, Clock now,
                   QObject* parent = nullptr);
    ~AppLockManager() override;

    // The one manager of the process, built on first use with the standard defaults and the PAM
    // authenticator talking through the installed prompter.
    static AppLockManager& shared();

    bool isEnabled() const { return m_isEnabled; }
    bool isLocked() const { return m_isLocked; }
    bool isAuthenticating() const { return m_isAuthenticating; }
    double lockTimeout() const { return m_lockTimeout; }
    std::optional<QDateTime> backgroundedAt() const { return m_backgroundedAt; }
    // Asked of the system once, then kept.
    std::optional<QString> biometryLabel();

    // Locks when the lock is switched on and allows the automatic prompt again.
    void lock();
    // Starts an unlock when locked, not already authenticating and the automatic prompt is allowed.
    // True when one was started.
    bool promptForUnlockIfNeeded();
    // `done` gets true when the application is unlocked afterwards (or was not locked).
    void unlock(std::function<void(bool)> done = {});
    void enable(std::function<void(AppLockEnableResult)> done = {});
    // `done` gets true when the lock is off afterwards.
    void disable(std::function<void(bool)> done = {});

Q_SIGNALS:
    void enabledChanged(bool enabled);
    void lockedChanged(bool locked);
    void authenticatingChanged(bool authenticating);

private:
    void setEnabled(bool enabled);
    void setLocked(bool locked);
    void setAuthenticating(bool authenticating);
    void switchOff();
    // Keeps the authenticator alive until its answer arrives.
    void authenticate(std::unique_ptr<AppLockAuthenticating> authenticator, const QString& reasonKey,
                      std::function<void(bool)> done);

    bool m_isEnabled = false;
    bool m_isLocked = false;
    bool m_isAuthenticating = false;
    double m_lockTimeout = 0;
    std::optional<std::optional<QString>> m_biometryLabel;
    UserDefaults& m_defaults;
    AuthenticatorFactory m_makeAuthenticator;
    Clock m_now;
    std::optional<QDateTime> m_backgroundedAt;
    bool m_autoPromptSuppressed = false;
};
