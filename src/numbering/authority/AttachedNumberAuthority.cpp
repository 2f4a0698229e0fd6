// The authority attached in the settings.
#include "numbering/authority/AttachedNumberAuthority.h"

#include "numbering/authority/BackgroundNumberAuthority.h"
#include "numbering/authority/CasRecurrenceClaimer.h"
#include "numbering/authority/ConfinedCounterStore.h"
#include "numbering/authority/MemoryCounterStore.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QThread>

namespace {

// Keeps one pair in force, a number authority and a recurrence claimer, and replaces both together
// in use(). The constructors start with a failing pair when a database is attached; reload() asks
// the settings for the real store and swaps the pair once they answer. attach() goes through
// check, keep and reload in that order, and detach() also ends in reload(). The answers arrive
// later, so their callbacks hold a QPointer and test it before touching the object. The static
// functions work on a shared instance that is only pointed to here, not owned.
AttachedNumberAuthority* sharedInstance = nullptr;

Q_LOGGING_CATEGORY(attachedLog, "com.vorlix.Tallwick.Nummern")
}

AttachedNumberAuthority::AttachedNumberAuthority(
    CounterAuthoritySettings& settings, std::function<qint64()> deviceToken, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_deviceToken(std::move(deviceToken))
{
    // The password is not read yet, so a failing pair stands in until reload() is called. A null
    // authority would be taken for detached, and numbers would be issued locally.
    if (m_settings.isAttached())
        use(nullptr);
}

// m_settings refers into m_ownedSettings, which in turn uses m_ownedSecrets. The members are
// initialised in the order the header declares them, so these three must stay in that order there.
AttachedNumberAuthority::AttachedNumberAuthority(UserDefaults& defaults, std::unique_ptr<SecretStore> secrets,
    std::function<qint64()> deviceToken, QObject* parent)
    : QObject(parent)
    , m_ownedSecrets(std::move(secrets))
    , m_ownedSettings(std::make_unique<CounterAuthoritySettings>(defaults, *m_ownedSecrets))
    , m_settings(*m_ownedSettings)
    , m_deviceToken(std::move(deviceToken))
{
    if (m_settings.isAttached())
        use(nullptr);
}

AttachedNumberAuthority::~AttachedNumberAuthority()
{
    // An instance that was already replaced by setShared() must not clear its successor.
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

AttachedNumberAuthority* AttachedNumberAuthority::shared()
{
    return sharedInstance;
}

void AttachedNumberAuthority::setShared(AttachedNumberAuthority* attached)
{
    sharedInstance = attached;
}

std::shared_ptr<NumberAuthority> AttachedNumberAuthority::currentNumberAuthority()
{
    // The caller gets its own reference, so the authority it holds outlives a reload() that swaps
    // the member.
    return sharedInstance ? sharedInstance->numberAuthority() : nullptr;
}

std::shared_ptr<RecurrenceClaiming> AttachedNumberAuthority::currentRecurrenceClaims()
{
    return sharedInstance ? sharedInstance->recurrenceClaims() : nullptr;
}

void AttachedNumberAuthority::prepareRecurrenceClaims(const QList<PreparedRecurrenceClaims::Occurrence>& releases,
    const QList<PreparedRecurrenceClaims::Occurrence>& claims, PreparedClaimsDone done)
{
    const std::shared_ptr<RecurrenceClaiming> service = currentRecurrenceClaims();
    if (!service)
        return done(nullptr);
    const std::shared_ptr<NumberAuthority> authority = currentNumberAuthority();
    const auto background = std::dynamic_pointer_cast<BackgroundNumberAuthority>(authority);
    // The cast fails for the plain CasNumberAuthority that use() installs without a store; done
    // then runs before this call returns.
    if (!background) {
        // A database that cannot be used fails every claim at once: nothing to wait for.
        return done(PreparedRecurrenceClaims::prepare(*service, releases, claims,
            [service](const QUuid& templateId, const QDateTime& date) { service->confirm(templateId, date); }));
    }
    // The confirm function is copied into a job on the store's thread. A strong reference there
    // could make that thread the last owner of the authority. Once the authority is gone, a
    // confirmation is not sent.
    std::weak_ptr<BackgroundNumberAuthority> weak = background;
    auto confirm = [weak, service](const QUuid& templateId, const QDateTime& date) {
        const std::shared_ptr<BackgroundNumberAuthority> later = weak.lock();
        if (!later)
            return;
        later->perform(
            [service, templateId, date]() -> std::shared_ptr<void> {
                // confirm() returns the error, so a set value means failure. It is only logged,
                // and the job answers null either way.
                if (service->confirm(templateId, date))
                    qCWarning(attachedLog).noquote() << QStringLiteral("Erzeugung von Vorlage %1 nicht bestätigt")
                                                            .arg(templateId.toString(QUuid::WithoutBraces).toUpper());
                return nullptr;
            },
            [](std::shared_ptr<void>) {});
    };
    // The lists are captured by value because this call returns before the job runs.
    background->perform(
        [service, releases, claims, confirm]() -> std::shared_ptr<void> {
            return PreparedRecurrenceClaims::prepare(*service, releases, claims, confirm);
        },
        [done](std::shared_ptr<void> prepared) {
            // Given up: the run treats every occurrence as not reachable and journals it.
            if (!prepared)
                return done(std::make_shared<PreparedRecurrenceClaims>());
            // perform() passes results as void pointers, which carry no type to check. The cast
            // must therefore name the type that the job above returns.
            done(std::static_pointer_cast<PreparedRecurrenceClaims>(prepared));
        });
}

void AttachedNumberAuthority::use(std::shared_ptr<CounterStore> store)
{
    // Without a usable store every operation fails at once (no save is allowed), so nothing counts
    // as confirmed and no occurrence counts as claimed.
    if (!store) {
        auto offline = std::make_shared<MemoryCounterStore>();
        offline->setOffline(true);
        m_authority = std::make_shared<CasNumberAuthority>(offline, 0);
        // The claimer needs a token above 0, as 0 marks a free record and a negative value a
        // confirmed one. A token of 0 or -7 becomes 1 here.
        m_claims = std::make_shared<CasRecurrenceClaimer>(offline, std::max<qint64>(1, m_deviceToken()), 0);
        return;
    }
    // The server's connection lives on one thread; claims for issuing wait there, not in the window.
    auto confined = std::make_shared<ConfinedCounterStore>(std::move(store));
    // Both objects below get the same confined store, so numbers and claims take turns on one
    // thread.
    const int retries = CounterAuthoritySettings::maxRetries;
    // If this drops the last reference to a previous background authority, its destructor waits
    // for that store's thread, and answers still outstanding there are dropped.
    m_authority = std::make_shared<BackgroundNumberAuthority>(confined, retries);
    // This claimer is synchronous: a call from another thread blocks until the store's thread has
    // answered. That is why prepareRecurrenceClaims() runs it inside a job.
    m_claims = std::make_shared<CasRecurrenceClaimer>(confined, std::max<qint64>(1, m_deviceToken()), retries);
}

bool AttachedNumberAuthority::hasPending() const
{
    // The cast gives null both when detached and for the failing authority, which answers within
    // the call and so never has anything waiting.
    const auto* background = dynamic_cast<const BackgroundNumberAuthority*>(m_authority.get());
    return background && background->pendingCount() > 0;
}

void AttachedNumberAuthority::cancelPending()
{
    if (auto* background = dynamic_cast<BackgroundNumberAuthority*>(m_authority.get()))
        background->cancelPending();
}

void AttachedNumberAuthority::reload(std::function<void()> done)
{
    QPointer<AttachedNumberAuthority> self(this);
    m_settings.makeAuthority([self, done](std::shared_ptr<CasNumberAuthority> authority, QString failure) {
        if (!self)
            return;
        if (authority) {
            // Only the store is taken from the delivered authority; use() builds its own pair
            // around it.
            self->use(authority->store());
        } else if (self->m_settings.isAttached()) {
            self->use(nullptr);
        } else {
            self->m_authority = nullptr;
            self->m_claims = nullptr;
        }
        // Set on every outcome, so an earlier reason does not linger, and before changed(), so
        // that slots see the new pair and its reason together.
        self->m_failure = failure;
        Q_EMIT self->changed();
        if (done)
            done();
    });
}

void AttachedNumberAuthority::checkInBackground(
    const CounterDatabase& database, const QString& password, SecretStore::Done done)
{
    // The worker writes this and the slot below reads it only after the thread has finished, so it
    // needs no lock.
    auto result = std::make_shared<std::optional<QString>>();
    QThread* worker = QThread::create([database, password, result] {
        *result = CounterAuthoritySettings::check(database, password);
    });
    // With this object as context the slot runs on its thread, not on the worker.
    connect(worker, &QThread::finished, this, [worker, result, done] {
        worker->deleteLater();
        done(*result);
    });
    worker->start();
}

void AttachedNumberAuthority::attach(const CounterDatabase& database, const QString& password, SecretStore::Done done)
{
    QPointer<AttachedNumberAuthority> self(this);
    checkInBackground(database, password, [self, database, password, done](std::optional<QString> failure) {
        // A failed check ends here, before keep(), so the settings stay as they were.
        if (failure)
            return done(std::move(failure));
        if (!self)
            return done(QStringLiteral("Die Verbindung wurde abgebrochen."));
        self->m_settings.keep(database, password, [self, done](std::optional<QString> failure) {
            if (failure || !self)
                return done(failure);
            // Success is reported only after the new pair is in place. A reason met while
            // reloading is found in failure().
            self->reload([done] { done(std::nullopt); });
        });
    });
}

void AttachedNumberAuthority::detach(SecretStore::Done done)
{
    QPointer<AttachedNumberAuthority> self(this);
    m_settings.detach([self, done](std::optional<QString> failure) {
        // The defaults are cleared whatever the keyring answered: numbering is local from now on.
        if (!self)
            return done(failure);
        // The keyring's answer is carried past the reload, so the caller hears of it although the
        // pair has been rebuilt.
        self->reload([done, failure] { done(failure); });
    });
}

void AttachedNumberAuthority::checkConnection(SecretStore::Done done)
{
    if (!m_settings.isAttached())
        return done(QStringLiteral("Keine Zählerdatenbank verbunden."));
    QPointer<AttachedNumberAuthority> self(this);
    // Copied before the password is read, so the check uses the database that was attached at the
    // time of the call.
    const CounterDatabase database = m_settings.database();
    m_settings.readPassword([self, database, done](std::optional<QString> password, QString failure) {
        if (!password || !self)
            return done(failure);
        self->checkInBackground(database, *password, done);
    });
}
