// Secrets in the desktop keyring (the Secret Service or KWallet) through QtKeychain.
#pragma once

#include "numbering/authority/SecretStore.h"

class KeyringSecretStore : public SecretStore
{
public:
    void read(const QString& account, ReadDone done) override;
    void write(const QString& account, const QString& secret, Done done) override;
    void remove(const QString& account, Done done) override;
};
