// The application lock's state and its authentications.
#include "app/logic/AppLockManager.h"

#include "app/logic/AppLockPrompter.h"
#include "app/logic/DeviceOwnerAuthenticator.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"

#include <QPointer>

// Holds the lock's state and changes it through setters that emit a signal only on a real change.
// Unlocking, switching on and switching off share one path: build a fresh authenticator, ask it
// for its availability, then let authenticate() run it and apply the outcome in a callback. That
// callback may come long after the request returned, so it first checks that the manager still
// exists. The enabled flag is also written to the user defaults, from which the constructor reads
// it back without emitting anything.
AppLockManager::AppLockManager(UserDefaults& defaults, AuthenticatorFactory makeAuthenticator, Clock now,
                               QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_makeAuthenticator(std::move(makeAuthenticator))
    , m_now(std::move(now))
{
    // A process whose lock is switched on starts locked.
    const bool enabled = m_defaults.boolValue(QString::fromLatin1(enabledKey), false);
    m_isEnabled = enabled;
    m_isLocked = enabled;
    m_lockTimeout = m_defaults.value(QString::fromLatin1(timeoutKey), 0.0).toDouble();
}

AppLockManager::~AppLockManager() = default;

AppLockManager& AppLockManager::shared()
{
    // Created once and never deleted, so the reference stays valid until the process ends. The
    // factory asks for the installed prompter each time it runs, so a prompter installed later
    // serves the next authentication.
    static AppLockManager* manager = new AppLockManager(
        UserDefaults::standard(),
        [] { return std::make_unique<DeviceOwnerAuthenticator>(AppLockPrompter::installed()); },
        [] { return QDateTime::currentDateTime(); });
    return *manager;
}

std::optional<QString> AppLockManager::biometryLabel()
{
    // The outer optional tells whether the system was asked, the inner one what it answered. A
    // machine without a biometric method is therefore remembered too and not asked again.
    if (!m_biometryLabel)
        m_biometryLabel = m_makeAuthenticator()->biometryLabel();
    return *m_biometryLabel;
}

void AppLockManager::lock()
{
    if (!m_isEnabled)
        return;
    // This is the one place that allows the automatic prompt again after a failed attempt, and it
    // does so even when the application is already locked.
    m_autoPromptSuppressed = false;
    setLocked(true);
}

bool AppLockManager::promptForUnlockIfNeeded()
{
    // After a cancelled prompt this keeps returning false until the next lock(), so the user is
    // not asked over and over. A direct unlock() ignores the suppression and still prompts.
    if (!m_isEnabled || !m_isLocked || m_isAuthenticating || m_autoPromptSuppressed)
        return false;
    unlock();
    return true;
}

void AppLockManager::unlock(std::function<void(bool)> done)
{
    const auto reply = [&done](bool outcome) {
        if (done)
            done(outcome);
    };
    if (!m_isLocked)
        return reply(true);
    // A second request never opens a second prompt.
    if (m_isAuthenticating)
        return reply(false);
    // Availability is asked anew for each attempt, since the account's password can be removed
    // while the application runs.
    std::unique_ptr<AppLockAuthenticating> authenticator = m_makeAuthenticator();
    if (authenticator->availability() == AppLockAvailability::passcodeNotSet) {
        // The account has no password any more, so the lock cannot work; never lock the user out.
        switchOff();
        return reply(true);
    }
    // Set before the authentication starts, so that a second unlock() arriving during the prompt
    // is turned away and an answer given at once still finds the flag to clear.
    setAuthenticating(true);
    QPointer<AppLockManager> self(this);
    authenticate(std::move(authenticator), QStringLiteral("appLock.reason.unlock"),
                 [self, done = std::move(done)](bool success) {
                     if (!self)
                         return;
                     if (success) {
                         self->m_backgroundedAt.reset();
                         self->setLocked(false);
                     } else {
                         // Must come before setAuthenticating(false): a listener that reacts to
                         // authenticatingChanged with promptForUnlockIfNeeded() would otherwise
                         // open the next prompt right after a cancel.
                         self->m_autoPromptSuppressed = true;
                     }
                     self->setAuthenticating(false);
                     if (done)
                         done(success);
                 });
}

void AppLockManager::enable(std::function<void(AppLockEnableResult)> done)
{
    const auto reply = [&done](AppLockEnableResult result) {
        if (done)
            done(result);
    };
    // The availability is checked first so that the caller can tell a missing password from a
    // refused authentication; only the latter gives failed.
    std::unique_ptr<AppLockAuthenticating> authenticator = m_makeAuthenticator();
    switch (authenticator->availability()) {
    case AppLockAvailability::passcodeNotSet:
        return reply(AppLockEnableResult::passcodeNotSet);
    case AppLockAvailability::unavailable:
        return reply(AppLockEnableResult::unavailable);
    case AppLockAvailability::available:
        break;
    }
    QPointer<AppLockManager> self(this);
    authenticate(std::move(authenticator), QStringLiteral("appLock.reason.enable"),
                 [self, done = std::move(done)](bool success) {
                     if (!self)
                         return;
                     if (success) {
                         // Switching on does not lock the running application.
                         self->m_defaults.setValue(QString::fromLatin1(enabledKey), true);
                         // The setting is stored before the signal goes out, so a listener that
                         // reads the defaults sees the new value.
                         self->setEnabled(true);
                     }
                     if (done)
                         done(success ? AppLockEnableResult::enabled : AppLockEnableResult::failed);
                 });
}

void AppLockManager::disable(std::function<void(bool)> done)
{
    const auto reply = [&done](bool outcome) {
        if (done)
            done(outcome);
    };
    if (!m_isEnabled)
        return reply(true);
    std::unique_ptr<AppLockAuthenticating> authenticator = m_makeAuthenticator();
    if (authenticator->availability() != AppLockAvailability::available) {
        switchOff();
        return reply(true);
    }
    QPointer<AppLockManager> self(this);
    authenticate(std::move(authenticator), QStringLiteral("appLock.reason.disable"),
                 [self, done = std::move(done)](bool success) {
                     if (!self)
                         return;
                     if (success)
                         self->switchOff();
                     if (done)
                         done(success);
                 });
}

void AppLockManager::authenticate(std::unique_ptr<AppLockAuthenticating> authenticator, const QString& reasonKey,
                                  std::function<void(bool)> done)
{
    // Shared ownership is needed because std::function requires a copyable callable, which a
    // captured unique_ptr would not be. The copy inside the callback keeps the authenticator alive
    // after this method returns.
    std::shared_ptr<AppLockAuthenticating> kept(std::move(authenticator));
    kept->authenticate(LocalizedStrings::text(reasonKey), [kept, done = std::move(done)](bool success) mutable {
        done(success);
    });
}

void AppLockManager::switchOff()
{
    m_defaults.setValue(QString::fromLatin1(enabledKey), false);
    // Enabled goes first, so a listener to lockedChanged already finds the lock switched off.
    setEnabled(false);
    setLocked(false);
}

void AppLockManager::setEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    Q_EMIT enabledChanged(enabled);
}

void AppLockManager::setLocked(bool locked)
{
    if (m_isLocked == locked)
        return;
    m_isLocked = locked;
    Q_EMIT lockedChanged(locked);
}

void AppLockManager::setAuthenticating(bool authenticating)
{
    if (m_isAuthenticating == authenticating)
        return;
    m_isAuthenticating = authenticating;
    Q_EMIT authenticatingChanged(authenticating);
}
