// A secret store in a map, with a switch that makes it unreachable as a locked keyring is.
#pragma once

#include "numbering/authority/SecretStore.h"

#include <QHash>

class MapSecretStore : public SecretStore
{
public:
    QHash<QString, QString> secrets;
    bool reachable = true;

    void read(const QString& account, ReadDone done) override
    {
        if (!reachable)
            return done(std::nullopt, QStringLiteral("Der Schlüsselbund ist nicht erreichbar."));
        done(secrets.contains(account) ? std::optional<QString>(secrets.value(account)) : std::nullopt, QString());
    }
    void write(const QString& account, const QString& secret, Done done) override
    {
        if (!reachable)
            return done(QStringLiteral("Der Schlüsselbund ist nicht erreichbar."));
        secrets.insert(account, secret);
        done(std::nullopt);
    }
    void remove(const QString& account, Done done) override
    {
        secrets.remove(account);
        done(std::nullopt);
    }
};
