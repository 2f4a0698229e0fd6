// The desktop keyring through QtKeychain.
#include "numbering/authority/KeyringSecretStore.h"

#include <qt6keychain/keychain.h>

namespace {

// Runs each keychain operation as a job of its own and reports through the callback once the job
// has finished. A missing entry is not a failure: reading gives no value and an empty text, and
// removing counts as done.
const QString service = QStringLiteral("Quorvel");

QString failureText(const QKeychain::Job& job)
{
    return QStringLiteral("Der Schlüsselbund ist nicht erreichbar: %1").arg(job.errorString());
}

}

void KeyringSecretStore::read(const QString& account, ReadDone done)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    // The job has no parent and deletes itself after finishing, so nothing may hold on to it
    // beyond the callback.
    job->setAutoDelete(true);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        // The signal passes the base type; the cast holds because this connection belongs to the
        // read job created above.
        auto* reading = static_cast<QKeychain::ReadPasswordJob*>(finished);
        if (reading->error() == QKeychain::NoError)
            done(reading->textData(), QString());
        else if (reading->error() == QKeychain::EntryNotFound)
            done(std::nullopt, QString());
        else
            done(std::nullopt, failureText(*reading));
    });
    job->start();
}

void KeyringSecretStore::write(const QString& account, const QString& secret, Done done)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setAutoDelete(true);
    job->setKey(account);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        done(finished->error() == QKeychain::NoError ? std::nullopt : std::optional<QString>(failureText(*finished)));
    });
    job->start();
}

void KeyringSecretStore::remove(const QString& account, Done done)
{
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setAutoDelete(true);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        // An entry that is already absent counts as removed, so removing the same account twice
        // succeeds.
        const bool gone = finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound;
        done(gone ? std::nullopt : std::optional<QString>(failureText(*finished)));
    });
    job->start();
}
