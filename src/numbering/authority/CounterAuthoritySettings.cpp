// The attached counter database and its password.
#include "numbering/authority/CounterAuthoritySettings.h"

#include "numbering/authority/PostgresCounterStore.h"

#include "store/UserDefaults.h"

namespace {

// Ties the stored connection settings to the secret store and builds a number authority from the
// two. Attaching checks the connection, then writes the password, and the defaults follow in the
// callback of that write, with the attached flag last. Reading goes the other way: the defaults
// give the database, the database gives the account name, and that name finds the password. The
// account name must therefore come out the same when writing and when reading.
const QString attachedKey = QStringLiteral("counterDatabase.attached");
const QString hostKey = QStringLiteral("counterDatabase.host");
const QString portKey = QStringLiteral("counterDatabase.port");
const QString databaseKey = QStringLiteral("counterDatabase.database");
const QString userKey = QStringLiteral("counterDatabase.user");
const QString caCertificateKey = QStringLiteral("counterDatabase.caCertificate");

}

CounterAuthoritySettings::CounterAuthoritySettings(UserDefaults& defaults, SecretStore& secrets)
    : m_defaults(defaults)
    , m_secrets(secrets)
{
}

bool CounterAuthoritySettings::isAttached() const
{
    // The flag alone is not enough: with the flag set and an empty host the answer is false, and
    // makeAuthority then gives no authority.
    return m_defaults.boolValue(attachedKey) && database().isComplete();
}

CounterDatabase CounterAuthoritySettings::database() const
{
    CounterDatabase database;
    database.host = m_defaults.stringValue(hostKey);
    database.port = m_defaults.value(portKey, 5432).toInt();
    database.database = m_defaults.stringValue(databaseKey);
    database.user = m_defaults.stringValue(userKey);
    database.caCertificateFile = m_defaults.stringValue(caCertificateKey);
    return database;
}

QString CounterAuthoritySettings::account(const CounterDatabase& database) const
{
    // User "anna", host " db ", port 5432 and database "numbers" give
    // "counter-database:anna@db:5432/numbers". Trimming matches what keep stores, so the password
    // is found again.
    return QStringLiteral("counter-database:%1@%2:%3/%4")
        .arg(database.user.trimmed(), database.host.trimmed())
        .arg(database.port)
        .arg(database.database.trimmed());
}

void CounterAuthoritySettings::attach(const CounterDatabase& database, const QString& password, SecretStore::Done done)
{
    if (const auto failure = check(database, password))
        return done(failure);
    keep(database, password, std::move(done));
}

std::optional<QString> CounterAuthoritySettings::check(const CounterDatabase& database, const QString& password)
{
    // isComplete does not look at the port, so its range is tested here: 0 and 65536 are refused.
    if (database.port < 1 || database.port > 65535)
        return QStringLiteral("Der Port muss zwischen 1 und 65535 liegen.");
    if (!database.isComplete())
        return QStringLiteral("Server, Datenbank und Benutzer müssen angegeben sein.");
    // open also prepares the counter table, so a login that works without a usable table fails
    // too.
    PostgresCounterStore probe(database, password);
    return probe.open();
}

void CounterAuthoritySettings::keep(const CounterDatabase& database, const QString& password, SecretStore::Done done)
{
    // The callback holds its own copy of the database, but only a pointer to this object, which
    // must outlive the write.
    m_secrets.write(account(database), password, [this, database, done](std::optional<QString> failure) {
        if (failure)
            return done(failure);
        m_defaults.setValue(hostKey, database.host.trimmed());
        m_defaults.setValue(portKey, database.port);
        m_defaults.setValue(databaseKey, database.database.trimmed());
        m_defaults.setValue(userKey, database.user.trimmed());
        // Removing the key keeps a certificate chosen for an earlier database from staying behind.
        if (database.caCertificateFile.trimmed().isEmpty())
            m_defaults.remove(caCertificateKey);
        else
            m_defaults.setValue(caCertificateKey, database.caCertificateFile.trimmed());
        m_defaults.setValue(attachedKey, true);
        m_defaults.sync();
        done(std::nullopt);
    });
}

void CounterAuthoritySettings::readPassword(SecretStore::ReadDone done) const
{
    m_secrets.read(account(database()), [done](std::optional<QString> password, QString failure) {
        // A missing entry arrives without a password and without a text; it gets a reason here.
        if (!password && failure.isEmpty())
            failure = QStringLiteral("Das Passwort der Zählerdatenbank fehlt im Schlüsselbund.");
        done(password, failure);
    });
}

void CounterAuthoritySettings::detach(SecretStore::Done done)
{
    // The account name is built from the defaults, so it must be taken before they are removed.
    const QString stored = account(database());
    m_defaults.setValue(attachedKey, false);
    for (const QString& key : { hostKey, portKey, databaseKey, userKey, caCertificateKey })
        m_defaults.remove(key);
    m_defaults.sync();
    m_secrets.remove(stored, std::move(done));
}

void CounterAuthoritySettings::makeAuthority(
    std::function<void(std::shared_ptr<CasNumberAuthority>, QString failure)> done) const
{
    // No authority with an empty text means detached; with a text, the password could not be read.
    if (!isAttached())
        return done(nullptr, QString());
    const CounterDatabase database = this->database();
    readPassword([database, done](std::optional<QString> password, QString failure) {
        if (!password)
            return done(nullptr, failure);
        auto store = std::make_shared<PostgresCounterStore>(database, *password);
        done(std::make_shared<CasNumberAuthority>(store, maxRetries), QString());
    });
}
