// Authenticates the device owner with their own login through PAM. The PAM conversation runs on a
// worker thread; its questions and messages are handed to the application's prompter on the main
// thread.
#pragma once

#include "app/logic/AppLockAuthenticating.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

class AppLockPrompter;

class DeviceOwnerAuthenticator : public AppLockAuthenticating
{
public:
    // Answers whether the user's account positively has no password: true or false when the system
    // said so, none when it could not be asked.
    using PasswordlessProbe = std::function<std::optional<bool>(const QByteArray& user)>;

    static constexpr const char* defaultService = "tallwick";

    explicit DeviceOwnerAuthenticator(AppLockPrompter* prompter, QByteArray service = defaultService,
                                      PasswordlessProbe passwordless = systemProbe());
    ~DeviceOwnerAuthenticator() override;

    std::optional<QString> biometryLabel() const override;
    AppLockAvailability availability() override;
    void authenticate(const QString& reason, std::function<void(bool)> done) override;

    // The login name of the user running the process; empty when the system does not know it.
    static QByteArray currentUserName();
    // Asks the accounts service on the system bus for the account's password mode.
    static PasswordlessProbe accountsServiceProbe();
    // Reads the account's entry in the shadow file, which only a privileged process (root) may.
    static PasswordlessProbe shadowProbe();
    // The accounts service, and where it cannot answer the shadow file.
    static PasswordlessProbe systemProbe();
    // Whether a stored password hash lets no password in: empty, or locked ("!", "*"), as the root
    // account of a system set up without one is.
    static bool opensWithoutPassword(const QByteArray& hash);

    // How the worker thread reaches the main thread; cut when the authenticator goes, so a late
    // outcome of a discarded authenticator is dropped.
    struct MainThreadLink
    {
        std::mutex mutex;
        QObject* main = nullptr;
        bool post(std::function<void()> call);
    };

private:
    AppLockPrompter* m_prompter;
    QByteArray m_service;
    PasswordlessProbe m_passwordless;
    std::unique_ptr<QObject> m_receiver;
    std::shared_ptr<MainThreadLink> m_link;
};
