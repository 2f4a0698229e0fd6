// A keyring of an earlier run that no longer holds the counter store's password: reads find
// nothing, writes and removals succeed.
#pragma once

#include "numbering/authority/SecretStore.h"

class ForgottenPasswords : public SecretStore
{
public:
    void read(const QString&, ReadDone done) override { done(std::nullopt, QString()); }
    void write(const QString&, const QString&, Done done) override { done(std::nullopt); }
    void remove(const QString&, Done done) override { done(std::nullopt); }
};
