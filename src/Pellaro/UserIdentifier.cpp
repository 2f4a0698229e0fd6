// Reading, creating and keeping the feedback user identifier.
#include "Pellaro/UserIdentifier.h"

#include <QCryptographicHash>
#include <QTimer>
#include <QUuid>

// Hands out one identifier per API key, taken from the cache, from the keyring or from a fresh
// UUID, in that order. The first caller for a key starts the keyring read and later callers only
// join the waiter list, so one read serves them all; finish() then caches the value and answers
// the waiters. Cache, waiter list and keyring use the same name, the one account() derives from
// the key.
UserIdentifier& UserIdentifier::shared()
{
    static UserIdentifier identifier(std::make_unique<KeychainIdentifierKeyring>());
    return identifier;
}

UserIdentifier::UserIdentifier(std::unique_ptr<IdentifierKeyring> keyring)
    : m_keyring(std::move(keyring))
{
}

QString UserIdentifier::digest(const QString& apiKey)
{
    return QString::fromLatin1(QCryptographicHash::hash(apiKey.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString UserIdentifier::account(const QString& apiKey)
{
    return QStringLiteral("user-id.") + digest(apiKey);
}

std::optional<QString> UserIdentifier::cached(const QString& apiKey) const
{
    const auto found = m_cache.constFind(account(apiKey));
    if (found == m_cache.constEnd())
        return std::nullopt;
    return *found;
}

void UserIdentifier::reset(std::unique_ptr<IdentifierKeyring> keyring)
{
    m_keyring = std::move(keyring);
    m_cache.clear();
    m_pending.clear();
    ++m_generation;
}

void UserIdentifier::identifier(const QString& apiKey, QObject* context, std::function<void(QString)> done)
{
    const QString name = account(apiKey);
    if (const auto found = m_cache.constFind(name); found != m_cache.constEnd()) {
        done(*found);
        return;
    }
    const bool reading = m_pending.contains(name);
    // The waiter is queued before the read starts, because finish() answers whoever is on the
    // list, even if the keyring replies at once.
    m_pending[name].append(Waiter { context, std::move(done) });
    if (reading)
        return;
    const int generation = m_generation;
    m_keyring->read(name, [this, name, generation](IdentifierKeyring::ReadState state, const QString& value) {
        // A reply to a read begun before reset() is dropped; otherwise the old keyring's value
        // would land in the new cache.
        if (generation != m_generation)
            return;
        if (state == IdentifierKeyring::ReadState::found && !value.isEmpty()) {
            finish(name, value);
            return;
        }
        const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // Only a keyring that answered "not there" gets the new identifier. A keyring that could
        // not be read (locked, refused, gone) may hold the user's own: this session uses a
        // temporary one and the next start reads again.
        if (state == IdentifierKeyring::ReadState::notFound)
            m_keyring->write(name, created, [](bool) {});
        finish(name, created);
    });
}

void UserIdentifier::finish(const QString& account, const QString& identifier)
{
    m_cache.insert(account, identifier);
    // The cache is filled and the list taken out before any callback runs, so a callback that asks
    // again is answered from the cache and does not touch the list being walked.
    const QList<Waiter> waiters = m_pending.take(account);
    for (const Waiter& waiter : waiters) {
        // No call for a context that was destroyed meanwhile.
        if (waiter.context)
            waiter.done(identifier);
    }
}
