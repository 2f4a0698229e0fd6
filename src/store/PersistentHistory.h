// The persistent history: one transaction per save, with what it inserted, updated and deleted.
#pragma once

#include "store/Date.h"
#include "store/ObjectID.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

#include <optional>

// The identities of what one save inserted, updated and deleted: the payload of the did-save
// notification and of a history transaction, and what a merge takes.
struct SavedChanges
{
    QList<ObjectID> inserted;
    QList<ObjectID> updated;
    QList<ObjectID> deleted;
    // Names of the properties that changed, by updated object.
    QHash<ObjectID, QStringList> updatedProperties;
    // Written by another process on the same store file; false for this process's own contexts.
    bool fromOtherProcess = false;
    // The transaction author of a save read from the history; empty for a context's own save.
    QString author;

    bool isEmpty() const { return inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty(); }
};

// A position in the history of one store; opaque to everyone but the store.
class HistoryToken
{
public:
    HistoryToken() = default;
    HistoryToken(QUuid store, qint64 transaction) : m_store(store), m_transaction(transaction) {}

    QUuid store() const { return m_store; }
    qint64 transaction() const { return m_transaction; }

    QByteArray archived() const;
    // None for data that is not a token.
    static std::optional<HistoryToken> unarchive(const QByteArray &data);

    bool operator==(const HistoryToken &) const = default;

private:
    QUuid m_store;
    qint64 m_transaction = 0;
};

struct HistoryChange
{
    enum class Type { Insert = 1, Update = 2, Delete = 3 };

    QString entityName;
    qint64 primaryKey = 0;
    Type type = Type::Update;
    QStringList updatedProperties;
    // What stays of a deleted object: its `id`.
    QVariantMap tombstone;
};

struct HistoryTransaction
{
    qint64 number = 0;
    Date timestamp;
    QString author;
    QString contextName;
    // Which process and which context wrote the transaction.
    QString processToken;
    QString contextToken;
    QList<HistoryChange> changes;
    // The same changes as object identities, ready to merge.
    SavedChanges objectIDNotification;

    HistoryToken token(const QUuid &store) const { return HistoryToken(store, number); }
};

Q_DECLARE_METATYPE(SavedChanges)
Q_DECLARE_METATYPE(HistoryTransaction)
