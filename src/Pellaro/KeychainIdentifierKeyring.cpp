// The feedback package's entries in the desktop keyring.
#include "Pellaro/IdentifierKeyring.h"

#include <qt6keychain/keychain.h>

// Reads and writes single secrets through asynchronous QtKeychain jobs, filed under one service
// name with the account as key. Each job reports through its finished signal and then deletes
// itself, so it is started last, once set up and connected.
const QString KeychainIdentifierKeyring::service = QStringLiteral("com.vorlix.Tallwick.Pellaro");

void KeychainIdentifierKeyring::read(const QString& account, ReadDone done)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setAutoDelete(true);
    // Without a usable keyring the job fails instead of turning to plain-text storage.
    job->setInsecureFallback(false);
    job->setKey(account);
    // An absent entry and a failed read both bring an empty string, so callers must go by the
    // state.
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        auto* reading = static_cast<QKeychain::ReadPasswordJob*>(finished);
        if (reading->error() == QKeychain::NoError)
            done(ReadState::found, reading->textData());
        else if (reading->error() == QKeychain::EntryNotFound)
            done(ReadState::notFound, QString());
        else
            done(ReadState::failed, QString());
    });
    job->start();
}

void KeychainIdentifierKeyring::write(const QString& account, const QString& value, WriteDone done)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        done(finished->error() == QKeychain::NoError);
    });
    job->start();
}
