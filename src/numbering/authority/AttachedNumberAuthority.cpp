// The authority attached in the settings.
#include "numbering/authority/AttachedNumberAuthority.h"

#include "numbering/authority/CasRecurrenceClaimer.h"
#include "numbering/authority/MemoryCounterStore.h"

#include <QPointer>
#include <QThread>

namespace {

AttachedNumberAuthority* sharedInstance = nullptr;

}

AttachedNumberAuthority::AttachedNumberAuthority(
    CounterAuthoritySettings& settings, std::function<qint64()> deviceToken, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_deviceToken(std::move(deviceToken))
{
    if (m_settings.isAttached())
        use(nullptr);
}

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
    return sharedInstance ? sharedInstance->numberAuthority() : nullptr;
}

std::shared_ptr<RecurrenceClaiming> AttachedNumberAuthority::currentRecurrenceClaims()
{
    return sharedInstance ? sharedInstance->recurrenceClaims() : nullptr;
}

void AttachedNumberAuthority::use(std::shared_ptr<CounterStore> store)
{
    // Without a usable store every operation fails at once (no save is allowed), so nothing counts
    // as confirmed and no occurrence counts as claimed.
    const bool usable = store != nullptr;
    if (!usable) {
        auto offline = std::make_shared<MemoryCounterStore>();
        offline->setOffline(true);
        store = offline;
    }
    const int retries = usable ? CounterAuthoritySettings::maxRetries : 0;
    m_authority = std::make_shared<CasNumberAuthority>(store, retries);
    m_claims = std::make_shared<CasRecurrenceClaimer>(store, std::max<qint64>(1, m_deviceToken()), retries);
}

void AttachedNumberAuthority::reload(std::function<void()> done)
{
    QPointer<AttachedNumberAuthority> self(this);
    m_settings.makeAuthority([self, done](std::shared_ptr<CasNumberAuthority> authority, QString failure) {
        if (!self)
            return;
        if (authority) {
            self->use(authority->store());
        } else if (self->m_settings.isAttached()) {
            self->use(nullptr);
        } else {
            self->m_authority = nullptr;
            self->m_claims = nullptr;
        }
        self->m_failure = failure;
        Q_EMIT self->changed();
        if (done)
            done();
    });
}

void AttachedNumberAuthority::checkInBackground(
    const CounterDatabase& database, const QString& password, SecretStore::Done done)
{
    auto result = std::make_shared<std::optional<QString>>();
    QThread* worker = QThread::create([database, password, result] {
        *result = CounterAuthoritySettings::check(database, password);
    });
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
        if (failure)
            return done(std::move(failure));
        if (!self)
            return done(QStringLiteral("Die Verbindung wurde abgebrochen."));
        self->m_settings.keep(database, password, [self, done](std::optional<QString> failure) {
            if (failure || !self)
                return done(failure);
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
        self->reload([done, failure] { done(failure); });
    });
}

void AttachedNumberAuthority::checkConnection(SecretStore::Done done)
{
    if (!m_settings.isAttached())
        return done(QStringLiteral("Keine Zählerdatenbank verbunden."));
    QPointer<AttachedNumberAuthority> self(this);
    const CounterDatabase database = m_settings.database();
    m_settings.readPassword([self, database, done](std::optional<QString> password, QString failure) {
        if (!password || !self)
            return done(failure);
        self->checkInBackground(database, *password, done);
    });
}
