// A scratch pad of stored objects on one thread: its save of all pending changes in one
// transaction, step by step.
#include "store/ObjectContext.h"

#include "store/ObjectContextPrivate.h"
#include "store/EnclosingTransaction.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QThread>
#include <QJsonObject>
#include <QSet>

using ObjectContextDetail::entitySql;
using ObjectContextDetail::EntitySql;
using ObjectContextDetail::noStoreError;

namespace {

// Puts a failed statement or commit under the general save error. The SQLite code is copied to the
// outer error as well, so a caller can test it there without opening the underlying cause.
Error saveError(const Error &cause)
{
    Error error = Error::store(StoreErrorCode::StoreSave, QStringLiteral("Der Datenbestand konnte nicht geschrieben werden."));
    if (cause.sqliteCode())
        error.setSqliteCode(*cause.sqliteCode());
    error.setUnderlying(cause);
    return error;
}

// A save that met the write lock of a long write: nothing was written, and the context keeps its
// changes to be saved once it has ended.
Error busyError()
{
    Error error = Error::store(StoreErrorCode::StoreBusy,
                               QStringLiteral("Der Datenbestand ist mit einem längeren Schreibvorgang beschäftigt."));
    // 5 is SQLite's own code for a busy database. It is set by hand because no statement has
    // failed here: waitForLongWrites() returns this error before any transaction is begun.
    error.setSqliteCode(5);
    return error;
}

// The record as a sentence starts with it, for conflict messages.
QString recordName(const EntityDescription &entity)
{
    // An entity without a record name still needs a subject for the sentence in conflictError(),
    // hence the general noun.
    return entity.recordName().isEmpty() ? QStringLiteral("Ein Datensatz") : entity.recordName();
}

// A save that met a record deleted or changed by another context or process meanwhile. It is a
// refusal with a text for the user: nothing was written, and the context keeps its changes.
Error conflictError(const EntityDescription &entity, bool deleted)
{
    return Error::rule(QStringLiteral("%1 wurde inzwischen an anderer Stelle %2. Die Änderungen wurden nicht gespeichert.")
                           .arg(recordName(entity), deleted ? QStringLiteral("gelöscht") : QStringLiteral("geändert")),
                       QString::fromLatin1(ErrorDomain::Store), StoreErrorCode::MergeConflict);
}

// One fixed spelling for ids in tombstones: upper case, without braces.
QString uuidText(const QVariant &value)
{
    return value.toUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// ---- Saving -------------------------------------------------------------------------------------

// What one save writes, and what it learns on the way: the keys of the new rows, the rows that must
// still exist at commit, and the history transaction it records.
struct ObjectContext::Private::SaveBatch
{
    // Borrowed from the context for the length of one save; the batch neither opens nor closes it.
    SqliteConnection *connection = nullptr;
    QList<ManagedObject *> inserted;
    QList<ManagedObject *> updated;
    QList<ManagedObject *> deleted;
    // Primary keys for the new rows, counted per entity and never given twice.
    QHash<ManagedObject *, qint64> assigned;
    // Rows that must still exist when the save commits: the targets of written links and the
    // rows of changed objects that no column update reaches. The write lock of this transaction
    // keeps them from going away until then.
    QList<QPair<const EntityDescription *, qint64>> mustExist;
    HistoryTransaction transaction;

    // A failed statement: the transaction is undone and the cause reported as a failed save.
    Status fail(const Error &error)
    {
        // The rollback also takes down an enclosing transaction, with every earlier save in it.
        // save() notices that by asking the connection whether it is still in a transaction, and
        // then refuses to write.
        connection->rollback();
        return saveError(error);
    }

    // A record that another context or process deleted or changed meanwhile.
    Status conflict(const EntityDescription &entity, bool deleted)
    {
        // Rolls back like fail(), but no statement has failed, so the result is a rule error of
        // its own with the code MergeConflict and carries no SQLite cause.
        connection->rollback();
        return conflictError(entity, deleted);
    }

    Status run(SqliteStatement *statement) { return ObjectContext::Private::run(*connection, *statement); }

    // The key to write for a link. A missing, deleted or invalid target gives an invalid value,
    // which ends up as NULL. A saved target has its key already; a new one is looked up in
    // assigned, so assignPrimaryKeys() must have run. If new objects A and B were given 41 and 42,
    // A's link to B is written as 42 even before B's own row exists.
    QVariant keyOf(ManagedObject *target) const
    {
        if (!target || target->isDeleted() || !target->isValid())
            return {};
        if (target->m_primaryKey)
            return qlonglong(target->m_primaryKey);
        const auto it = assigned.constFind(target);
        return it == assigned.cend() ? QVariant() : QVariant(qlonglong(*it));
    }

    // The value an UPDATE binds for a changed column: a link becomes the key of its target,
    // anything else is taken as it stands.
    QVariant columnValue(ManagedObject *object, const PropertyDescription &property) const
    {
        const QVariant value = object->m_values.get(property.slot);
        return property.isToOne() ? keyOf(value.value<ManagedObject *>()) : value;
    }

    // Binds a column of a new row. An absent value is left unbound: the statement's bindings were
    // cleared, so it stays NULL. The value is read in place, not copied.
    void bindInsertColumn(SqliteStatement *statement, int index, ManagedObject *object,
                          const PropertyDescription &column) const
    {
        if (column.isToOne()) {
            // A link without a usable target binds nothing, which leaves the column NULL like any
            // other absent value.
            const QVariant key = keyOf(object->m_values.object(column.slot));
            if (key.isValid())
                statement->bindInt64(index, key.toLongLong());
            return;
        }
        // A null pointer means that no value is held in memory, and get() below has to supply it.
        // A pointer to an invalid value is different: the value is known to be absent, so the
        // method returns without asking further.
        if (const QVariant *value = object->m_values.inMemory(column.slot)) {
            if (value->isValid())
                statement->bind(index, *value);
            return;
        }
        const QVariant stored = object->m_values.get(column.slot);
        if (stored.isValid())
            statement->bind(index, stored);
    }

    // Large values live in a table of their own, one row per owner and attribute. A valid value is
    // inserted or replaced, an absent one deletes the row. Both statements take owner and
    // attribute as parameters 1 and 2, so only the third binding depends on the case.
    Status writeLarge(ManagedObject *object, qint64 key, const PropertyDescription &property)
    {
        const QVariant value = object->m_values.get(property.slot);
        auto statement = value.isValid()
            ? ObjectContext::Private::largeValueStatement(*connection, object->entity())
            : connection->prepare(QStringLiteral("DELETE FROM %1 WHERE owner = ? AND attribute = ?")
                                      .arg(PersistentStore::largeDataTableName(object->entity())));
        if (!statement)
            return statement.error();
        statement.value()->bindInt64(1, key);
        statement.value()->bindText(2, property.name);
        if (value.isValid())
            statement.value()->bindBlob(3, value.toByteArray());
        return run(statement.value());
    }

    // Only targets that already have a key need the later check. A target without one is inserted
    // by this same save, and a deleted or invalid one is written as NULL by keyOf(), so neither
    // can be missing at commit.
    void noteLinkTarget(ManagedObject *object, const PropertyDescription &property)
    {
        ManagedObject *target = object->m_values.object(property.slot);
        if (target && target->m_primaryKey && !target->isDeleted() && target->isValid())
            mustExist.append({&target->entity(), target->m_primaryKey});
    }
};

// Hooks run in the order they were added, before validation and before the save opens its
// transaction. They run while saving is set, so a hook that calls save() on this context gets an
// error back.
void ObjectContext::addWillSaveHook(std::function<void(ObjectContext &)> hook)
{
    d->willSaveHooks.push_back(std::move(hook));
}

// Runs hooks and validation first, then writes all rows in one transaction, and marks the objects
// clean only after that has worked. Every error return lies before settleSavedObjects(), so the
// pending changes are still there after a failure. Inside an enclosing transaction, success means
// that the rows are written, not that they are committed.
Status ObjectContext::save()
{
    Q_ASSERT(isOnOwnThread());
    if (d->saving)
        return Error::store(StoreErrorCode::StoreSave, QStringLiteral("Speichern während des Speicherns"));
    // The requests of EnclosingTransaction arrive through the user information.
    const QString enclosing = m_userInfo.take(QString::fromLatin1(EnclosingTransaction::requestKey)).toString();
    // The request was taken out of the user information above, so it counts for this one call. A
    // begin writes nothing and leaves before the ordinary save starts.
    if (enclosing == QLatin1String("begin"))
        return d->beginEnclosingTransaction();
    processPendingChanges();
    if (d->lostWrite)
        return conflictError(*d->lostWrite, true);
    // A commit request must end the enclosing transaction even when there is nothing left to
    // write; a plain save without changes is simply a success.
    if (!hasChanges())
        return enclosing == QLatin1String("commit") ? d->commitEnclosingTransaction() : Status {};
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    if (d->inReadTransaction)
        return Error::store(StoreErrorCode::StoreSave, QStringLiteral("Speichern während einer Lesetransaktion"));
    // Within an enclosing transaction this context is itself the long writer registered by
    // holdLongWrite(), so it must not wait for long writes to end.
    if (!d->inEnclosingTransaction) {
        if (Status waited = d->waitForLongWrites(); !waited)
            return waited;
    }
    // A failed save inside an enclosing transaction ended it; nothing may be written on its own then.
    if (d->inEnclosingTransaction && !connection->inTransaction())
        return Error::store(StoreErrorCode::StoreSave, QStringLiteral("Die umschließende Transaktion wurde abgebrochen."));

    // The flag covers the hooks and the slots of willSave(). Both may still change objects, which
    // is why pending changes are processed once more after it is cleared.
    d->saving = true;
    for (const auto &hook : d->willSaveHooks)
        hook(*this);
    Q_EMIT willSave();
    d->saving = false;
    processPendingChanges();
    if (!hasChanges())
        return {};
    // Validation comes before begin(), so a refusal has no transaction of its own to undo, and an
    // enclosing one stays open with its earlier saves.
    if (std::optional<Error> refusal = d->refusalOfPendingChanges())
        return *refusal;

    // Inside an enclosing transaction the rows join the one that beginEnclosingTransaction()
    // opened; only a save on its own begins one here.
    Status begun = d->inEnclosingTransaction ? Status {} : connection->begin(true);
    if (!begun)
        return saveError(begun.error());
    // The store's hooks read and write what hangs on the changes inside the save's transaction: no
    // other writer comes between what they read and what they write.
    if (m_store)
        m_store->runWillSaveHooks(*this);
    // The batch copies the lists of changed objects next, so what the store's hooks altered has to
    // be processed before that.
    processPendingChanges();

    Private::SaveBatch batch;
    batch.connection = connection;
    // The order matters here: keys are handed out and rows are written in the sequence of this
    // list.
    batch.inserted = d->insertedInOrder();
    batch.updated = d->updated.values();
    batch.deleted = d->deleted.values();
    // Checked after the store's hooks, because they can set links too. On a refusal only the
    // save's own transaction is rolled back; an enclosing one stays open, unlike after fail() or
    // conflict(), which end either kind.
    if (std::optional<Error> gone = d->linkToGoneRecord(batch.inserted, batch.updated)) {
        if (!d->inEnclosingTransaction)
            connection->rollback();
        return *gone;
    }

    // The steps below append their changes to this same transaction. Its number is still unset and
    // comes from writeHistoryHeader().
    d->stampHistory(batch.transaction);

    // The order is fixed. Keys come first, because inserted and updated rows may link to new
    // objects. The consistency check follows all writes, since it looks for rows left over after
    // the deletes and uses the list gathered by the inserts and updates. History is last, when all
    // changes are known. A step that fails has already rolled back, so returning its status is
    // enough.
    for (auto step : {&Private::assignPrimaryKeys, &Private::writeInserted, &Private::writeUpdated,
                      &Private::writeDeleted, &Private::checkRowsStillConsistent, &Private::writeHistory}) {
        Status written = (d.get()->*step)(batch);
        if (!written)
            return written;
    }

    // The objects are settled although nothing is committed yet, so the next save in the same
    // transaction sees them as clean and can link to their keys. The store is told only at the
    // commit.
    if (d->inEnclosingTransaction) {
        const SavedChanges saved = d->settleSavedObjects(batch);
        batch.transaction.objectIDNotification = saved;
        Q_EMIT didSave(saved);
        d->noteUncommitted(std::move(batch.transaction));
        return enclosing == QLatin1String("commit") ? d->commitEnclosingTransaction() : Status {};
    }

    Status committed = connection->commit();
    // The objects have not been touched yet, so after the rollback in fail() they still count as
    // inserted, updated or deleted and can be saved again.
    if (!committed)
        return batch.fail(committed.error());

    // Must follow the commit and precede the signal: it gives new objects their permanent ids, and
    // those are what didSave() and the store's notification carry.
    const SavedChanges saved = d->settleSavedObjects(batch);
    batch.transaction.objectIDNotification = saved;
    Q_EMIT didSave(saved);
    m_store->noteCommitted(batch.transaction);
    return {};
}

Status ObjectContext::Private::waitForLongWrites()
{
    PersistentStore *store = q->m_store;
    if (!store)
        return {};
    const QCoreApplication *application = QCoreApplication::instance();
    // The interface thread is the one the application object belongs to. The store is told whether
    // the caller is some other thread; without an application object every thread counts as such.
    // If the store answers false, the save ends as busy.
    const bool interfaceThread = application && QThread::currentThread() == application->thread();
    return store->waitForLongWrites(!interfaceThread) ? Status {} : busyError();
}

void ObjectContext::Private::holdLongWrite(bool held)
{
    // longWriter doubles as the flag for being held, so taking or releasing twice does nothing and
    // each registration is released once.
    if (held == (longWriter != nullptr) || !q->m_store)
        return;
    if (held)
        longWriter = QThread::currentThread();
    // The release names the same thread as the registration did, so longWriter may be cleared only
    // after this call.
    q->m_store->noteLongWrite(held, longWriter);
    if (!held)
        longWriter = nullptr;
}

Status ObjectContext::Private::beginEnclosingTransaction()
{
    SqliteConnection *connection = db();
    if (!connection)
        return noStoreError();
    // The context must be clean, otherwise changes made before the begin would slip into the
    // transaction with its first save. Nesting is refused too, as is a begin during a read
    // transaction.
    if (inEnclosingTransaction || inReadTransaction || q->hasChanges())
        return Error::store(StoreErrorCode::StoreSave, QStringLiteral("Eine umschließende Transaktion braucht einen Kontext ohne Änderungen."));
    if (Status waited = waitForLongWrites(); !waited)
        return waited;
    Status begun = connection->begin(true);
    if (!begun)
        return saveError(begun.error());
    // Set only once the database transaction is open, so a failed begin leaves the context in its
    // ordinary state.
    inEnclosingTransaction = true;
    holdLongWrite(true);
    // The records of the previous enclosing transaction are dropped: the header kept by
    // noteUncommitted(), the first keys noted by reserveKeys() and the mark set by writeDeleted().
    newestUncommitted.reset();
    enclosingFirstKeys.clear();
    enclosingDeleted = false;
    return {};
}

Status ObjectContext::Private::commitEnclosingTransaction()
{
    if (!inEnclosingTransaction)
        return {};
    // Cleared before anything can fail: whatever the outcome, the context is out of the enclosing
    // transaction and its next save stands on its own.
    inEnclosingTransaction = false;
    // The lock is held until the commit has ended, whichever way.
    const auto release = qScopeGuard([this] { holdLongWrite(false); });
    // Taken out in one step, so a header whose commit fails is not left behind to be announced
    // later.
    const std::optional<HistoryTransaction> newest = std::exchange(newestUncommitted, std::nullopt);
    SqliteConnection *connection = db();
    // A save that failed in between has already rolled everything back through fail() or
    // conflict(). There is nothing to commit then, and the caller must learn that its earlier
    // saves are lost.
    if (!connection || !connection->inTransaction())
        return Error::store(StoreErrorCode::StoreSave, QStringLiteral("Die umschließende Transaktion wurde abgebrochen."));
    Status committed = connection->commit();
    if (!committed) {
        connection->rollback();
        return saveError(committed.error());
    }
    // One announcement stands for the whole enclosing transaction, however many saves it held. If
    // none wrote anything, there is no header and the store hears nothing.
    if (newest)
        q->m_store->noteCommitted(*newest);
    return {};
}

void ObjectContext::Private::rollBackEnclosingTransaction()
{
    if (!inEnclosingTransaction)
        return;
    inEnclosingTransaction = false;
    newestUncommitted.reset();
    if (SqliteConnection *connection = db())
        connection->rollback();
    // The long write is given up only after the rollback, so it stays registered with the store
    // for as long as the database transaction is open.
    holdLongWrite(false);
}

namespace EnclosingTransaction {

// The request travels as an entry in the user information, which save() removes again when it
// reads it. The returned status is that of beginEnclosingTransaction().
Status begin(ObjectContext &context)
{
    context.userInfo().insert(QString::fromLatin1(requestKey), QStringLiteral("begin"));
    return context.save();
}

// Changes still pending are written into the transaction first and committed along with it. If
// writing them fails, the whole transaction is rolled back.
Status commit(ObjectContext &context)
{
    context.userInfo().insert(QString::fromLatin1(requestKey), QStringLiteral("commit"));
    return context.save();
}

void rollback(ObjectContext &context)
{
    context.userInfo().insert(QString::fromLatin1(requestKey), QStringLiteral("rollback"));
    context.rollback();
}

} // namespace EnclosingTransaction

// Gathers all refusals instead of stopping at the first, so the user can see everything that is
// wrong at once. It only asks the objects and writes nothing.
std::optional<Error> ObjectContext::Private::refusalOfPendingChanges()
{
    QList<Error> refusals;
    for (ManagedObject *object : insertedInOrder()) {
        if (std::optional<Error> refusal = object->validateForInsert())
            refusals.append(*refusal);
    }
    for (ManagedObject *object : std::as_const(updated)) {
        if (std::optional<Error> refusal = object->validateForUpdate())
            refusals.append(*refusal);
    }
    for (ManagedObject *object : std::as_const(deleted)) {
        if (std::optional<Error> refusal = object->validateForDelete())
            refusals.append(*refusal);
        for (const PropertyDescription *relationship : object->entity().toManyRelationships()) {
            // Only the Deny rule can refuse here. Members that are deleted in the same save do not
            // count: with three members of which two are also deleted, the third still blocks;
            // with all three deleted the object may go.
            if (relationship->deleteRule != DeleteRule::Deny)
                continue;
            for (ManagedObject *member : q->toManyMembers(object, *relationship)) {
                if (!member->isDeleted()) {
                    refusals.append(Error::store(StoreErrorCode::DeleteDenied,
                                                 QStringLiteral("%1 kann nicht gelöscht werden: %2 ist nicht leer.")
                                                     .arg(object->entity().name(), relationship->name)));
                    // One remaining member is enough; the relationship is reported once, not once
                    // per member.
                    break;
                }
            }
        }
    }
    // A single refusal is passed on with its own text. Two or more are wrapped in one error that
    // lists them as details.
    if (refusals.size() == 1)
        return refusals.first();
    if (!refusals.isEmpty()) {
        Error error = Error::store(StoreErrorCode::ValidationMultipleErrors,
                                   QStringLiteral("Mehrere Änderungen wurden abgelehnt."));
        error.setDetailedErrors(refusals);
        return error;
    }
    return std::nullopt;
}

std::optional<Error> ObjectContext::Private::linkToGoneRecord(const QList<ManagedObject *> &insertedObjects,
                                                              const QList<ManagedObject *> &updatedObjects)
{
    // Returns the target only if the link points at an object that is no longer valid; null stands
    // for an empty or an intact link. keyOf() would quietly write such a link as NULL, so the save
    // has to be refused beforehand.
    auto goneTarget = [this](ManagedObject *object, const PropertyDescription &property) -> ManagedObject * {
        ManagedObject *target = toOneTarget(object, property);
        return target && !target->isValid() ? target : nullptr;
    };
    // A new row writes all its links, so every to-one slot is checked.
    for (ManagedObject *object : insertedObjects) {
        for (const PropertyDescription *slot : object->entity().slots()) {
            if (slot->isToOne())
                if (ManagedObject *gone = goneTarget(object, *slot))
                    return conflictError(gone->entity(), true);
        }
    }
    for (ManagedObject *object : updatedObjects) {
        // For a changed object only the changed links are checked, as the others are not written.
        // The keys of m_original are slot numbers; without it no slot has changed.
        if (!object->m_original)
            continue;
        for (auto it = object->m_original->cbegin(); it != object->m_original->cend(); ++it) {
            const PropertyDescription &property = *object->entity().slots()[size_t(it.key())];
            if (property.isToOne())
                if (ManagedObject *gone = goneTarget(object, property))
                    return conflictError(gone->entity(), true);
        }
    }
    return std::nullopt;
}

// Reserves count consecutive keys and returns the first. With a counter of 40 and a count of 3 it
// stores 43 and returns 41, and the caller hands out 41, 42 and 43. The counter is written in the
// save's transaction, so a rollback gives the keys back along with the rows.
Result<qint64> ObjectContext::Private::reserveKeys(SqliteConnection &connection, const EntityDescription &entity, qint64 count)
{
    auto current = connection.queryValue(QStringLiteral("SELECT maxKey FROM Z_PRIMARYKEY WHERE entity = ?"), {entity.name()});
    if (!current)
        return current.error();
    qint64 last = current.value().toLongLong();
    // Zero means that the entity has no counter yet. Numbering then goes on from the highest key
    // in the table; an empty table yields 0, so the first key is 1.
    if (last == 0) {
        auto highest = connection.queryValue(QStringLiteral("SELECT coalesce(max(Z_PK), 0) FROM %1").arg(PersistentStore::tableName(entity)));
        if (!highest)
            return highest.error();
        last = highest.value().toLongLong();
    }
    // Noted only at the first reservation in an enclosing transaction. Later saves leave it alone,
    // so it remains the lowest key the transaction gave out for the entity.
    if (inEnclosingTransaction && !enclosingFirstKeys.contains(&entity))
        enclosingFirstKeys.insert(&entity, last + 1);
    // The counter only moves up and is not lowered by deletes, so the key of a deleted row is not
    // given to a new one.
    auto stored = connection.queryValue(QStringLiteral("INSERT INTO Z_PRIMARYKEY (entity, maxKey) VALUES (?, ?) "
                                                       "ON CONFLICT(entity) DO UPDATE SET maxKey = excluded.maxKey"),
                                        {entity.name(), qlonglong(last + count)});
    if (!stored)
        return stored.error();
    return last + 1;
}

Result<SqliteStatement *> ObjectContext::Private::insertStatement(SqliteConnection &connection, const EntityDescription &entity)
{
    // The key is parameter 1 and the columns follow in the order of entitySql(). writeInserted()
    // binds by position and walks the same list, so the two must stay in step.
    QStringList names = {QStringLiteral("Z_PK")};
    QStringList marks = {QStringLiteral("?")};
    for (const PropertyDescription *column : entitySql(entity).columns) {
        names.append(PersistentStore::quoted(column->name));
        marks.append(QStringLiteral("?"));
    }
    return connection.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(PersistentStore::tableName(entity), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
}

Result<SqliteStatement *> ObjectContext::Private::largeValueStatement(SqliteConnection &connection, const EntityDescription &entity)
{
    // The conflict clause lets one statement serve both the first write and a replacement. It
    // needs owner and attribute to be unique together in the table.
    return connection.prepare(QStringLiteral("INSERT INTO %1 (owner, attribute, value) VALUES (?, ?, ?) "
                                             "ON CONFLICT(owner, attribute) DO UPDATE SET value = excluded.value")
                                  .arg(PersistentStore::largeDataTableName(entity)));
}

Status ObjectContext::Private::assignPrimaryKeys(SaveBatch &batch)
{
    QHash<const EntityDescription *, QList<ManagedObject *>> byEntity;
    // A QHash has no dependable order, so the entities are also listed in the order of their first
    // appearance. For objects of entities A, B, A, two keys are reserved for A in one go, then one
    // for B.
    QList<const EntityDescription *> order;
    for (ManagedObject *object : std::as_const(batch.inserted)) {
        if (!byEntity.contains(&object->entity()))
            order.append(&object->entity());
        byEntity[&object->entity()].append(object);
    }
    for (const EntityDescription *entity : std::as_const(order)) {
        const QList<ManagedObject *> objects = byEntity.value(entity);
        Result<qint64> first = reserveKeys(*batch.connection, *entity, objects.size());
        if (!first)
            return batch.fail(first.error());
        qint64 next = *first;
        for (ManagedObject *object : objects)
            batch.assigned.insert(object, next++);
    }
    return {};
}

Status ObjectContext::Private::writeInserted(SaveBatch &batch)
{
    // One prepared statement per entity, not per record: a large batch would otherwise spend its time
    // assembling and looking up the same text again.
    QHash<const EntityDescription *, SqliteStatement *> insertStatements;
    for (ManagedObject *object : std::as_const(batch.inserted)) {
        const EntityDescription &entity = object->entity();
        const EntitySql &sql = entitySql(entity);
        SqliteStatement *statement = insertStatements.value(&entity);
        if (!statement) {
            auto prepared = insertStatement(*batch.connection, entity);
            if (!prepared)
                return batch.fail(prepared.error());
            statement = prepared.value();
            insertStatements.insert(&entity, statement);
        }
        for (const PropertyDescription *column : sql.columns) {
            // Noted while writing; checkRowsStillConsistent() looks the targets up after all rows
            // are written.
            if (column->isToOne())
                batch.noteLinkTarget(object, *column);
        }
        const qint64 key = batch.assigned.value(object);
        statement->bindInt64(1, key);
        int index = 2;
        for (const PropertyDescription *column : sql.columns)
            batch.bindInsertColumn(statement, index++, object, *column);
        // run() also resets the statement, which makes it ready for the next object of the same
        // entity.
        Status status = batch.run(statement);
        if (!status)
            return batch.fail(status.error());
        for (const PropertyDescription *slot : entity.slots()) {
            // Large values refer to the owner's key and go into their own table. Absent ones are
            // skipped: a new owner has no old row to remove.
            if (slot->isLazy && object->m_values.get(slot->slot).isValid()) {
                Status large = batch.writeLarge(object, key, *slot);
                if (!large)
                    return batch.fail(large.error());
            }
        }
        HistoryChange change;
        change.entityName = entity.name();
        change.primaryKey = key;
        change.type = HistoryChange::Type::Insert;
        batch.transaction.changes.append(change);
    }
    return {};
}

Status ObjectContext::Private::writeUpdated(SaveBatch &batch)
{
    SqliteConnection *connection = batch.connection;
    for (ManagedObject *object : std::as_const(batch.updated)) {
        const EntityDescription &entity = object->entity();
        QStringList assignments;
        QList<const PropertyDescription *> columns;
        if (object->m_original) {
            for (auto it = object->m_original->cbegin(); it != object->m_original->cend(); ++it) {
                const PropertyDescription *property = entity.slots()[size_t(it.key())];
                // A large value is written at once to its own table and does not count as a
                // column, so an object with nothing but such changes gets no UPDATE.
                if (property->isLazy) {
                    Status large = batch.writeLarge(object, object->m_primaryKey, *property);
                    if (!large)
                        return batch.fail(large.error());
                    continue;
                }
                columns.append(property);
                assignments.append(PersistentStore::quoted(property->name) + QStringLiteral(" = ?"));
                if (property->isToOne())
                    batch.noteLinkTarget(object, *property);
            }
        }
        // Without an UPDATE there is no row count to reveal that the row has vanished, for example
        // when only a large value changed. Its existence is therefore checked after all writes.
        if (columns.isEmpty())
            batch.mustExist.append({&entity, object->m_primaryKey});
        if (!columns.isEmpty()) {
            // Compared attributes are written only over the value this context read.
            QString conditions;
            QVariantList expected;
            for (const PropertyDescription *column : std::as_const(columns)) {
                if (column->isAttribute() && entity.isComparedOnSave(column->name)) {
                    // IS rather than = so that NULL matches NULL. If this context read "A" and now
                    // writes "B", the row is updated only while it still holds "A".
                    conditions += QStringLiteral(" AND %1 IS ?").arg(PersistentStore::quoted(column->name));
                    expected.append(object->m_original->value(column->slot));
                }
            }
            // Only the changed columns are written: other contexts' changes to the rest of the row stay.
            auto statement = connection->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE Z_PK = ?%3")
                                                     .arg(PersistentStore::tableName(entity),
                                                          assignments.join(QStringLiteral(", ")), conditions));
            if (!statement)
                return batch.fail(statement.error());
            // The bindings follow the text of the statement: new values, then the key, then the
            // expected old values. With two changed columns, one of them compared, these are
            // parameters 1 and 2, then 3, then 4.
            int index = 1;
            for (const PropertyDescription *column : std::as_const(columns))
                statement.value()->bind(index++, batch.columnValue(object, *column));
            statement.value()->bindInt64(index++, object->m_primaryKey);
            for (const QVariant &value : std::as_const(expected))
                statement.value()->bind(index++, value);
            Status status = batch.run(statement.value());
            if (!status)
                return batch.fail(status.error());
            // The count belongs to the UPDATE just run, so no other writing statement may come in
            // between. SQLite counts matched rows even if their values stay the same, so 0 means
            // that the condition found no row.
            if (sqlite3_changes(connection->handle()) == 0) {
                bool rowExists = false;
                // Without compared columns the key was the only condition, so the row must be
                // gone. With them, a second query tells a deleted row from one whose compared
                // value has changed, which decides the wording of the conflict.
                if (!expected.isEmpty()) {
                    auto exists = connection->queryValue(
                        QStringLiteral("SELECT count(*) FROM %1 WHERE Z_PK = ?").arg(PersistentStore::tableName(entity)),
                        {qlonglong(object->m_primaryKey)});
                    rowExists = exists && exists.value().toLongLong() > 0;
                }
                return batch.conflict(entity, !rowExists);
            }
        }
        HistoryChange change;
        change.entityName = entity.name();
        change.primaryKey = object->m_primaryKey;
        change.type = HistoryChange::Type::Update;
        // Read while the object still counts as changed; settleSavedObjects() later drops its
        // original values.
        change.updatedProperties = object->changedKeys();
        batch.transaction.changes.append(change);
    }
    return {};
}

Status ObjectContext::Private::writeDeleted(SaveBatch &batch)
{
    SqliteConnection *connection = batch.connection;
    // Matters only within an enclosing transaction; beginEnclosingTransaction() sets it back.
    if (!batch.deleted.isEmpty())
        enclosingDeleted = true;
    for (ManagedObject *object : std::as_const(batch.deleted)) {
        const EntityDescription &entity = object->entity();
        auto statement = connection->prepare(QStringLiteral("DELETE FROM %1 WHERE Z_PK = ?").arg(PersistentStore::tableName(entity)));
        if (!statement)
            return batch.fail(statement.error());
        // The number of deleted rows is not looked at: if another context has already removed the
        // row, the wanted state is reached and there is no conflict.
        statement.value()->bindInt64(1, object->m_primaryKey);
        Status status = batch.run(statement.value());
        if (!status)
            return batch.fail(status.error());
        // The large values sit in a separate table under the owner's key and are removed here for
        // all attributes at once.
        if (!entity.lazyAttributes().isEmpty()) {
            auto large = connection->prepare(QStringLiteral("DELETE FROM %1 WHERE owner = ?").arg(PersistentStore::largeDataTableName(entity)));
            if (!large)
                return batch.fail(large.error());
            large.value()->bindInt64(1, object->m_primaryKey);
            Status removed = batch.run(large.value());
            if (!removed)
                return batch.fail(removed.error());
        }
        HistoryChange change;
        change.entityName = entity.name();
        change.primaryKey = object->m_primaryKey;
        change.type = HistoryChange::Type::Delete;
        // The row is gone after the commit, so the history keeps its id. It is recorded only if
        // the entity has such a property and the object's values are in memory.
        if (const PropertyDescription *id = entity.property(u"id"); id && !object->m_values.empty())
            change.tombstone.insert(QStringLiteral("id"), uuidText(object->m_values.get(id->slot)));
        batch.transaction.changes.append(change);
    }
    return {};
}

Status ObjectContext::Private::checkRowsStillConsistent(SaveBatch &batch)
{
    SqliteConnection *connection = batch.connection;
    // A deleted object must take along every row that points at it; a row that this context did
    // not know of was added by another context or process meanwhile.
    for (ManagedObject *object : std::as_const(batch.deleted)) {
        for (const PropertyDescription *relationship : object->entity().toManyRelationships()) {
            // Without an inverse there is no column in the destination table that could point
            // back.
            if (!relationship->inverse)
                continue;
            // Runs after this save's own updates and deletes, so members it removed or moved
            // elsewhere no longer count. A count of 1 is thus a row this save did not deal with,
            // and the save is refused as a change made elsewhere.
            auto referencing = connection->prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                                       .arg(PersistentStore::tableName(*relationship->destination),
                                                            PersistentStore::quoted(relationship->inverse->name)));
            if (!referencing)
                return batch.fail(referencing.error());
            referencing.value()->bindInt64(1, object->m_primaryKey);
            const int rc = referencing.value()->step();
            // The column must be read before the reset, which ends the result row. The result code
            // is kept for the check that follows.
            const qint64 count = rc == SQLITE_ROW ? referencing.value()->columnInt64(0) : 0;
            referencing.value()->reset();
            if (rc != SQLITE_ROW)
                return batch.fail(connection->error(rc));
            if (count > 0)
                return batch.conflict(object->entity(), false);
        }
    }
    // Each target once: the lines of one document all name it.
    QSet<QPair<const EntityDescription *, qint64>> checked;
    for (const auto &[entity, key] : std::as_const(batch.mustExist)) {
        // Rows that this context wrote earlier in the same enclosing transaction need no query
        // either.
        if (checked.contains({entity, key}) || writtenInEnclosingTransaction(*entity, key))
            continue;
        checked.insert({entity, key});
        auto exists = connection->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE Z_PK = ?").arg(PersistentStore::tableName(*entity)));
        if (!exists)
            return batch.fail(exists.error());
        exists.value()->bindInt64(1, key);
        const int rc = exists.value()->step();
        exists.value()->reset();
        // A query that ends without a row means that the record is gone, which is a conflict. Any
        // code other than a row or the end is a real database error and is reported as a failed
        // save.
        if (rc == SQLITE_DONE)
            return batch.conflict(*entity, true);
        if (rc != SQLITE_ROW)
            return batch.fail(connection->error(rc));
    }
    return {};
}

Status ObjectContext::Private::writeHistory(SaveBatch &batch)
{
    Status written = writeHistoryRows(*batch.connection, batch.transaction);
    // writeHistoryRows() and its helpers return the bare error and leave the transaction open; the
    // rollback is added here.
    return written ? written : batch.fail(written.error());
}

Status ObjectContext::Private::run(SqliteConnection &connection, SqliteStatement &statement)
{
    const int rc = statement.step();
    statement.reset();
    // Fits only statements that yield no rows: a row would count as a failure, which is why the
    // checks above step their queries themselves. The code is kept before the reset, so the error
    // describes the step.
    return rc == SQLITE_DONE ? Status() : Status(connection.error(rc));
}

void ObjectContext::Private::stampHistory(HistoryTransaction &transaction) const
{
    transaction.timestamp = Date::now();
    transaction.author = q->m_author;
    transaction.contextName = q->m_name;
    transaction.processToken = q->m_store->processToken();
    transaction.contextToken = q->m_contextToken;
}

Status ObjectContext::Private::writeHistoryRows(SqliteConnection &connection, HistoryTransaction &transaction)
{
    // The header goes first because each change row carries its number.
    if (Status written = writeHistoryHeader(connection, transaction); !written)
        return written;
    return writeHistoryChanges(connection, transaction);
}

Status ObjectContext::Private::writeHistoryHeader(SqliteConnection &connection, HistoryTransaction &transaction)
{
    auto header = connection.prepare(QStringLiteral(
        "INSERT INTO Z_HISTORY_TX (timestamp, author, contextName, processToken, contextToken) VALUES (?, ?, ?, ?, ?)"));
    if (!header)
        return header.error();
    header.value()->bindDouble(1, transaction.timestamp.secondsSinceReference());
    // A null author or context name is stored as NULL, not as text.
    header.value()->bind(2, transaction.author.isNull() ? QVariant() : QVariant(transaction.author));
    header.value()->bind(3, transaction.contextName.isNull() ? QVariant() : QVariant(transaction.contextName));
    header.value()->bindText(4, transaction.processToken);
    header.value()->bindText(5, transaction.contextToken);
    if (Status status = run(connection, *header.value()); !status)
        return status;
    // Must be read directly after the insert, before another row is inserted on this connection.
    transaction.number = connection.lastInsertRowId();
    return {};
}

Status ObjectContext::Private::writeHistoryChanges(SqliteConnection &connection, const HistoryTransaction &transaction)
{
    auto change = connection.prepare(QStringLiteral(
        "INSERT INTO Z_HISTORY_CHANGE (tx, entity, objectKey, changeType, updatedProperties, tombstone) "
        "VALUES (?, ?, ?, ?, ?, ?)"));
    if (!change)
        return change.error();
    // One statement serves all rows. Every pass sets all six parameters, with an explicit NULL for
    // a missing list or tombstone, so nothing from the previous change can remain.
    for (const HistoryChange &entry : std::as_const(transaction.changes)) {
        change.value()->bindInt64(1, transaction.number);
        change.value()->bindText(2, entry.entityName);
        change.value()->bindInt64(3, entry.primaryKey);
        change.value()->bindInt64(4, int(entry.type));
        if (entry.updatedProperties.isEmpty())
            change.value()->bindNull(5);
        else
            change.value()->bindText(5, entry.updatedProperties.join(QLatin1Char(',')));
        if (entry.tombstone.isEmpty())
            change.value()->bindNull(6);
        else
            change.value()->bindText(6, QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(entry.tombstone))
                                                              .toJson(QJsonDocument::Compact)));
        if (Status written = run(connection, *change.value()); !written)
            return written;
    }
    return {};
}

void ObjectContext::Private::noteUncommitted(HistoryTransaction header)
{
    // Other contexts hear of it once the enclosing transaction commits.
    header.changes.clear();
    header.objectIDNotification = {};
    // Replaces the header of the previous save, so after three saves in one transaction only the
    // third is left for the commit to announce.
    newestUncommitted = std::move(header);
}

// The store holds the changes now: objects take their permanent identities and become clean.
SavedChanges ObjectContext::Private::settleSavedObjects(const SaveBatch &batch)
{
    SavedChanges saved;
    for (ManagedObject *object : batch.inserted) {
        // The id changes with the key, so the object has to leave the registry under its temporary
        // id before the key is set and enter it again afterwards. In another order the old entry
        // would stay behind.
        registry.remove(object->objectID());
        object->m_primaryKey = batch.assigned.value(object);
        object->m_flags &= quint8(~ManagedObject::Inserted);
        registry.insert(object->objectID(), object);
        object->m_original.reset();
        if (object->m_toMany)
            std::fill(object->m_toMany->changed.begin(), object->m_toMany->changed.end(), false);
        releaseLazyValues(object);
        saved.inserted.append(object->objectID());
    }
    for (ManagedObject *object : batch.updated) {
        saved.updated.append(object->objectID());
        // The changed keys must be collected before the original values are dropped in the next
        // step.
        saved.updatedProperties.insert(object->objectID(), object->changedKeys());
        object->m_original.reset();
        if (object->m_toMany)
            std::fill(object->m_toMany->changed.begin(), object->m_toMany->changed.end(), false);
        releaseLazyValues(object);
    }
    for (ManagedObject *object : batch.deleted) {
        saved.deleted.append(object->objectID());
        // Deleted objects are marked and leave the registry under the id they had in the store.
        // They are released last, once that id has been recorded for the notification.
        object->m_flags |= ManagedObject::Gone;
        registry.remove(object->objectID());
        releaseGoneObject(object);
    }
    // The loops ran over the batch's copies; clearing the context's own lists is what leaves it
    // without pending changes.
    inserted.clear();
    updated.clear();
    deleted.clear();
    forgetDeletionEffects();
    return saved;
}
