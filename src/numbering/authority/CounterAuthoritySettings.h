// Whether the shared number authority is attached, and to which counter database: host, port,
// database and user in the user defaults, the password only in the secret store.
#pragma once

#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/CounterDatabase.h"
#include "numbering/authority/SecretStore.h"

#include <memory>

class UserDefaults;

class CounterAuthoritySettings
{
public:
    // Saves per operation: a claim may load and save a few times before it gives up.
    static constexpr int maxRetries = 10;

    CounterAuthoritySettings(UserDefaults& defaults, SecretStore& secrets);

    bool isAttached() const;
    CounterDatabase database() const;

    // Connects once to check the database and the password, then keeps the password in the secret
    // store and the rest in the defaults. Nothing is kept when any step fails.
    void attach(const CounterDatabase& database, const QString& password, SecretStore::Done done);
    // The connection check of attach alone: none when the database answers, else the German reason.
    // Blocks for at most the connect and statement timeouts; safe on a worker thread.
    static std::optional<QString> check(const CounterDatabase& database, const QString& password);
    // The keeping step of attach alone, for a database already checked.
    void keep(const CounterDatabase& database, const QString& password, SecretStore::Done done);
    // The password of the attached database from the secret store.
    void readPassword(SecretStore::ReadDone done) const;
    // Forgets the database and its password; numbering is local again.
    void detach(SecretStore::Done done);
    // The authority of the attached database, with the password from the secret store; none when
    // detached or the password cannot be read.
    void makeAuthority(std::function<void(std::shared_ptr<CasNumberAuthority>, QString failure)> done) const;

private:
    QString account(const CounterDatabase& database) const;

    UserDefaults& m_defaults;
    SecretStore& m_secrets;
};
