// The installation's feedback user identifier: one random upper-case UUID per API key, kept in the
// keyring and cached for the process. Read without blocking, so a keyring that asks to be unlocked
// never freezes the interface.
#pragma once

#include "Pellaro/IdentifierKeyring.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class UserIdentifier
{
public:
    static UserIdentifier& shared();
    explicit UserIdentifier(std::unique_ptr<IdentifierKeyring> keyring);

    // The account never holds the key itself, only its digest.
    static QString account(const QString& apiKey);
    static QString digest(const QString& apiKey);

    // Answers on context's thread, at once when the identifier is known. Every caller for one
    // account gets the same identifier.
    void identifier(const QString& apiKey, QObject* context, std::function<void(QString)> done);
    // The identifier when it is known already.
    std::optional<QString> cached(const QString& apiKey) const;

    // Tests swap the keyring and forget what was cached.
    void reset(std::unique_ptr<IdentifierKeyring> keyring);

private:
    struct Waiter
    {
        QPointer<QObject> context;
        std::function<void(QString)> done;
    };
    void finish(const QString& account, const QString& identifier);

    std::unique_ptr<IdentifierKeyring> m_keyring;
    QHash<QString, QString> m_cache;
    QHash<QString, QList<Waiter>> m_pending;
    int m_generation = 0;
};
