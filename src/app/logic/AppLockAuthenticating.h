// The interface through which the application lock asks whether and how the device owner can
// authenticate, and what an attempt to switch the lock on can end in.
#pragma once

#include <QString>

#include <functional>
#include <optional>

enum class AppLockAvailability { available, passcodeNotSet, unavailable };

enum class AppLockEnableResult { enabled, failed, passcodeNotSet, unavailable };

class AppLockAuthenticating
{
public:
    virtual ~AppLockAuthenticating() = default;

    // Display name of the machine's biometric method, none without one.
    virtual std::optional<QString> biometryLabel() const = 0;
    virtual AppLockAvailability availability() = 0;
    // Runs the owner's authentication; `done` is called once on the main thread with true when the
    // owner authenticated. Cancelling and every failure give false.
    virtual void authenticate(const QString& reason, std::function<void(bool)> done) = 0;
};
