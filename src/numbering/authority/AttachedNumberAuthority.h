// The number authority and the recurrence claims the application works with: those of the counter
// database attached in the settings, or none, and then numbering is local and the recurring
// scheduler generates every occurrence on this machine.
#pragma once

#include "numbering/authority/CounterAuthoritySettings.h"
#include "numbering/authority/PreparedRecurrenceClaims.h"
#include "numbering/authority/RecurrenceClaiming.h"

#include <QObject>

#include <functional>
#include <memory>

class AttachedNumberAuthority : public QObject
{
    Q_OBJECT

public:
    // deviceToken gives this installation's token (positive, stable) when recurrence claims are made.
    AttachedNumberAuthority(CounterAuthoritySettings& settings, std::function<qint64()> deviceToken,
        QObject* parent = nullptr);
    // The same owning its settings over the defaults and the secret store.
    AttachedNumberAuthority(UserDefaults& defaults, std::unique_ptr<SecretStore> secrets,
        std::function<qint64()> deviceToken, QObject* parent = nullptr);
    ~AttachedNumberAuthority() override;

    // The application's instance; none until the application installs one.
    static AttachedNumberAuthority* shared();
    static void setShared(AttachedNumberAuthority* attached);
    // What issuing and the scheduler take: the shared instance's authority and claims, none without one.
    static std::shared_ptr<NumberAuthority> currentNumberAuthority();
    static std::shared_ptr<RecurrenceClaiming> currentRecurrenceClaims();

    // The recurrence claims of a scheduler run, asked ahead off the window's thread: done gets the
    // answers (or none while detached). A confirmation of the run is sent on later the same way.
    using PreparedClaimsDone = std::function<void(std::shared_ptr<RecurrenceClaiming>)>;
    static void prepareRecurrenceClaims(const QList<PreparedRecurrenceClaims::Occurrence>& releases,
        const QList<PreparedRecurrenceClaims::Occurrence>& claims, PreparedClaimsDone done);

    // Builds the authority of the attached database again, or drops it when detached. done and
    // changed() follow once the password has been read.
    void reload(std::function<void()> done = {});

    // None while detached: issuing numbers locally then. While attached there is always one; until
    // the password is read, or when it cannot be, it fails every operation, so issuing reports the
    // number as uncertain and a local number is taken only flagged, never silently.
    std::shared_ptr<NumberAuthority> numberAuthority() const { return m_authority; }
    // The one place the recurring scheduler gets its claims from; none while detached, failing
    // like the authority while the database cannot be used.
    std::shared_ptr<RecurrenceClaiming> recurrenceClaims() const { return m_claims; }
    // Why an attached database cannot be used (the password could not be read), in German; empty
    // otherwise.
    const QString& failure() const { return m_failure; }
    CounterAuthoritySettings& settings() const { return m_settings; }
    // Gives up the claims and confirmations waiting for the server; each answers as failed at once.
    void cancelPending();
    // Whether an operation of the authority waits for the server's answer.
    bool hasPending() const;

    // Checks one connection on a worker thread, then keeps the database and builds its authority.
    // done gets none on success, else the German reason; nothing is kept then. Answers on this
    // object's thread.
    void attach(const CounterDatabase& database, const QString& password, SecretStore::Done done);
    // Forgets the database; issuing is local again.
    void detach(SecretStore::Done done);
    // Whether the attached database answers now: none when it does, else the German reason.
    void checkConnection(SecretStore::Done done);

Q_SIGNALS:
    void changed();

private:
    // Runs the connection check on a worker thread and answers here.
    void checkInBackground(const CounterDatabase& database, const QString& password, SecretStore::Done done);
    // The authority and claims over the store, or failing ones without a store; none when detached.
    void use(std::shared_ptr<CounterStore> store);

    std::unique_ptr<SecretStore> m_ownedSecrets;
    std::unique_ptr<CounterAuthoritySettings> m_ownedSettings;
    CounterAuthoritySettings& m_settings;
    std::function<qint64()> m_deviceToken;
    std::shared_ptr<NumberAuthority> m_authority;
    std::shared_ptr<RecurrenceClaiming> m_claims;
    QString m_failure;
};
