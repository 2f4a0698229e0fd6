// The private state of an object context, shared by the files that implement its sections.
#pragma once

#include "store/LogCategories.h"
#include "store/ObjectArena.h"
#include "store/ObjectContext.h"
#include "store/ObjectRegistry.h"
#include "store/PersistentStore.h"
#include "store/SqliteConnection.h"

#include <QMutex>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// Objects of one fetch: when one of them is first read, its neighbours are read with it.
struct FaultBatch
{
    QList<ManagedObject *> objects;
};

namespace ObjectContextDetail {

constexpr int faultBatchSize = 200;

// The SELECT list of an entity's row columns, computed once per entity.
struct EntitySql
{
    QList<const PropertyDescription *> columns;
    QString columnList; // without the primary key
};

inline const EntitySql &entitySql(const EntityDescription &entity)
{
    static QMutex mutex;
    static QHash<const EntityDescription *, EntitySql> cache;
    QMutexLocker locker(&mutex);
    auto it = cache.find(&entity);
    if (it == cache.end()) {
        EntitySql sql;
        QStringList names;
        for (const PropertyDescription *slot : entity.slots()) {
            if (!slot->hasColumn())
                continue;
            sql.columns.append(slot);
            names.append(QStringLiteral("t0.") + PersistentStore::quoted(slot->name));
        }
        sql.columnList = names.join(QStringLiteral(", "));
        it = cache.insert(&entity, sql);
    }
    return *it;
}

inline Error noStoreError()
{
    return Error::store(StoreErrorCode::NoStore, QStringLiteral("Kein Datenbestand geladen"));
}

} // namespace ObjectContextDetail

struct ObjectContext::Private
{
    ObjectContext *q = nullptr;
    QThread *thread = nullptr;
    QObject *queue = nullptr;
    std::unique_ptr<SqliteConnection> connection;
    // Owns the objects; they go all at once, at a reset or with the context.
    ObjectArena arena;
    ObjectRegistry registry;
    quint64 nextTemporary = 1;
    quint64 nextInsertOrder = 1;
    QHash<ManagedObject *, quint64> inserted;
    QSet<ManagedObject *> updated;
    QSet<ManagedObject *> deleted;
    QSet<ManagedObject *> pendingInserted;
    QSet<ManagedObject *> pendingUpdated;
    QSet<ManagedObject *> pendingDeleted;
    QSet<ManagedObject *> pendingRefreshed;
    bool processScheduled = false;
    bool inReadTransaction = false;
    // An enclosing transaction is open: saves neither begin nor commit, and the history they wrote
    // is announced once it commits, by its newest transaction alone: listeners read what changed
    // from the store's history, so a long import holds none of its changes in memory meanwhile.
    bool inEnclosingTransaction = false;
    std::optional<HistoryTransaction> newestUncommitted;
    // The first key each entity was given inside the enclosing transaction: a row of a key from there
    // on was written by it and, while it deleted nothing, still exists, for no other writer can come
    // between. A long import links most of its rows to ones it wrote itself.
    QHash<const EntityDescription *, qint64> enclosingFirstKeys;
    bool enclosingDeleted = false;
    bool writtenInEnclosingTransaction(const EntityDescription &entity, qint64 key) const
    {
        const auto first = enclosingFirstKeys.constFind(&entity);
        return inEnclosingTransaction && !enclosingDeleted && first != enclosingFirstKeys.cend() && key >= *first;
    }
    // The thread that holds the store's write lock for the enclosing transaction, told to the store
    // while it does: the store's other contexts do not wait on the lock meanwhile.
    QThread *longWriter = nullptr;
    void holdLongWrite(bool held);
    // Before a write of its own: off the interface thread waits for the store's long writes to end;
    // on it (or on a long writer's thread) refuses as busy while one is open.
    Status waitForLongWrites();
    Status beginEnclosingTransaction();
    Status commitEnclosingTransaction();
    void rollBackEnclosingTransaction();
    bool saving = false;
    // The first kind of record whose unsaved values were lost to a deletion elsewhere.
    const EntityDescription *lostWrite = nullptr;
    std::vector<std::function<void(ObjectContext &)>> willSaveHooks;
    // What a pending deletion did besides deleting the object, so that undoing it undoes all of
    // it: the objects its cascade deleted (by the object whose deletion caused theirs), the links
    // it emptied, and the to-many relationships of other objects it marked as changed.
    struct EmptiedLink
    {
        ManagedObject *member;
        const PropertyDescription *property;
    };
    struct MarkedRelationship
    {
        ManagedObject *owner;
        int toManyIndex;
    };
    QHash<ManagedObject *, ManagedObject *> cascadeCause;
    QMultiHash<ManagedObject *, EmptiedLink> emptiedBy;
    QMultiHash<ManagedObject *, MarkedRelationship> markedBy;

    void forgetDeletionEffects()
    {
        cascadeCause.clear();
        emptiedBy.clear();
        markedBy.clear();
    }

    SqliteConnection *db()
    {
        if (connection)
            return connection.get();
        if (!q->m_store || !q->m_store->isLoaded())
            return nullptr;
        auto opened = q->m_store->openConnection();
        if (!opened) {
            qCWarning(lcStore) << "Verbindung zum Datenbestand fehlgeschlagen:" << opened.error().fullDescription();
            return nullptr;
        }
        connection = std::move(opened.value());
        return connection.get();
    }

    // The registered object for a row, made as a fault when it is new to this context.
    ManagedObject *objectForKey(const EntityDescription &entity, qint64 key)
    {
        return registry.findOrInsert(ObjectID::permanent(entity, key), [&] {
            ManagedObject *object = arena.make(entity, q);
            object->m_primaryKey = key;
            return object;
        });
    }

    void scheduleProcessing()
    {
        if (processScheduled)
            return;
        processScheduled = true;
        QMetaObject::invokeMethod(queue, [context = QPointer<ObjectContext>(q)] {
            if (context)
                context->processPendingChanges();
        }, Qt::QueuedConnection);
    }

    void fillRow(ManagedObject *object, SqliteStatement &statement, int firstColumn)
    {
        fillRow(object, statement, firstColumn, ObjectContextDetail::entitySql(object->entity()));
    }

    // As above, with the entity's columns looked up once for all rows of a statement.
    void fillRow(ManagedObject *object, SqliteStatement &statement, int firstColumn, const ObjectContextDetail::EntitySql &sql)
    {
        const EntityDescription &entity = object->entity();
        sqlite3_stmt *row = statement.handle();
        // One builder per row size and thread: its buffers are reused row after row.
        thread_local std::unordered_map<int, std::unique_ptr<SlotValues::RowBuilder>> builders;
        std::unique_ptr<SlotValues::RowBuilder> &builder = builders[entity.slotCount()];
        if (!builder)
            builder = std::make_unique<SlotValues::RowBuilder>(entity.slotCount());
        SlotValues::RowBuilder &values = *builder;
        int column = firstColumn;
        for (const PropertyDescription *property : sql.columns) {
            // One look-up of the column per value; the value's own readers convert it as the
            // column readers would.
            sqlite3_value *value = sqlite3_column_value(row, column++);
            if (sqlite3_value_type(value) == SQLITE_NULL)
                continue;
            const int slot = property->slot;
            if (property->isToOne()) {
                values.object(slot, objectForKey(*property->destination, sqlite3_value_int64(value)));
                continue;
            }
            switch (property->type) {
            case AttributeType::String: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
                values.text(slot, text, sqlite3_value_bytes(value));
                break;
            }
            case AttributeType::UUID: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
                values.uuid(slot, text, sqlite3_value_bytes(value));
                break;
            }
            case AttributeType::Date: values.date(slot, sqlite3_value_double(value)); break;
            case AttributeType::Double: values.number(slot, sqlite3_value_double(value)); break;
            case AttributeType::Binary: {
                const void *data = sqlite3_value_blob(value);
                values.blob(slot, data ? data : "", sqlite3_value_bytes(value));
                break;
            }
            case AttributeType::Boolean: values.boolean(slot, sqlite3_value_int64(value) != 0); break;
            case AttributeType::Integer32: values.integer32(slot, int(sqlite3_value_int64(value))); break;
            case AttributeType::Integer64: values.integer64(slot, sqlite3_value_int64(value)); break;
            }
        }
        values.finish(object->m_values);
        object->m_loadedSlots.assign(size_t(entity.slotCount()), false);
        object->m_flags |= ManagedObject::Loaded;
    }

    void markLoadedEmpty(ManagedObject *object)
    {
        object->m_values.assign(object->entity().slotCount());
        object->m_loadedSlots.assign(size_t(object->entity().slotCount()), true);
        object->m_flags |= ManagedObject::Loaded;
    }

    // Reads the stored rows of the given objects (all of one entity) into them.
    void loadRows(const EntityDescription &entity, const QList<ManagedObject *> &objects)
    {
        SqliteConnection *connection = db();
        if (!connection) {
            for (ManagedObject *object : objects)
                markLoadedEmpty(object);
            return;
        }
        // One statement shape per batch size step keeps the statement cache small; unused places hold 0.
        // A larger batch passes its keys as one JSON array: a list of hundreds of places costs more to
        // prepare, on every new connection, than the whole first read.
        const int places = objects.size() <= 1 ? 1 : (objects.size() <= 16 ? 16 : 0);
        QString marks = QStringLiteral("?");
        for (int i = 1; i < places; ++i)
            marks += QStringLiteral(",?");
        const QString columnList = ObjectContextDetail::entitySql(entity).columnList.isEmpty() ? QString() : QStringLiteral(", ") + ObjectContextDetail::entitySql(entity).columnList;
        // The keys of the array are looked up one by one in the order given: SQLite would first copy
        // them into a temporary index for IN.
        const QString sql = places ? QStringLiteral("SELECT t0.Z_PK%1 FROM %2 AS t0 WHERE t0.Z_PK IN (%3)")
                                         .arg(columnList, PersistentStore::tableName(entity), marks)
                                   : QStringLiteral("SELECT t0.Z_PK%1 FROM json_each(?) AS k0 CROSS JOIN %2 AS t0 "
                                                    "ON t0.Z_PK = k0.value")
                                         .arg(columnList, PersistentStore::tableName(entity));
        auto statement = connection->prepare(sql);
        QSet<ManagedObject *> found;
        if (statement) {
            for (int i = 0; i < places; ++i)
                statement.value()->bindInt64(i + 1, i < objects.size() ? objects.at(i)->m_primaryKey : 0);
            if (!places) {
                // In ascending order, so that the rows are looked up along the table.
                std::vector<qint64> ascending;
                ascending.reserve(size_t(objects.size()));
                for (ManagedObject *object : objects)
                    ascending.push_back(object->m_primaryKey);
                std::sort(ascending.begin(), ascending.end());
                QByteArray keys = "[";
                for (const qint64 key : ascending) {
                    keys += QByteArray::number(key);
                    keys += ',';
                }
                keys.back() = ']';
                sqlite3_bind_text(statement.value()->handle(), 1, keys.constData(), int(keys.size()), SQLITE_TRANSIENT);
            }
            const ObjectContextDetail::EntitySql &columns = ObjectContextDetail::entitySql(entity);
            int rc;
            while ((rc = statement.value()->step()) == SQLITE_ROW) {
                ManagedObject *object = registry.value(ObjectID::permanent(entity, statement.value()->columnInt64(0)));
                if (!object || (object->m_flags & ManagedObject::Loaded))
                    continue;
                fillRow(object, *statement.value(), 1, columns);
                found.insert(object);
            }
            if (rc != SQLITE_DONE)
                qCWarning(lcStore) << "Lesen fehlgeschlagen:" << connection->error(rc).fullDescription();
            statement.value()->reset();
        } else {
            qCWarning(lcStore) << "Lesen fehlgeschlagen:" << statement.error().fullDescription();
        }
        for (ManagedObject *object : objects) {
            if (found.contains(object))
                continue;
            // The row is gone: another context or process deleted it.
            markLoadedEmpty(object);
            object->m_flags |= ManagedObject::Gone | ManagedObject::DeletedElsewhere;
            registry.remove(object->objectID());
            qCDebug(lcStore) << "Objekt nicht mehr im Datenbestand:" << entity.name() << object->m_primaryKey;
        }
    }

    bool hasPendingObjectsOf(const EntityDescription &entity) const
    {
        for (auto it = inserted.cbegin(); it != inserted.cend(); ++it) {
            if (&it.key()->entity() == &entity)
                return true;
        }
        for (ManagedObject *object : updated) {
            if (&object->entity() == &entity)
                return true;
        }
        for (ManagedObject *object : deleted) {
            if (&object->entity() == &entity)
                return true;
        }
        return false;
    }

    QList<ManagedObject *> insertedInOrder() const
    {
        // Sorted by the order of insertion read once per object, not looked up again in each comparison.
        std::vector<std::pair<quint64, ManagedObject *>> ordered;
        ordered.reserve(size_t(inserted.size()));
        for (auto it = inserted.cbegin(); it != inserted.cend(); ++it)
            ordered.emplace_back(it.value(), it.key());
        std::sort(ordered.begin(), ordered.end());
        QList<ManagedObject *> objects;
        objects.reserve(qsizetype(ordered.size()));
        for (const auto &entry : ordered)
            objects.append(entry.second);
        return objects;
    }

    void markToManyChanged(ManagedObject *owner, const PropertyDescription &relationship)
    {
        ManagedObject::ToManyState &state = owner->toManyState();
        state.changed[size_t(relationship.toManyIndex)] = true;
        q->noteChanged(owner);
    }

    // Keeps the cached member lists of the owners in step when a to-one value moves.
    void relink(ManagedObject *member, const PropertyDescription &toOne, ManagedObject *oldOwner, ManagedObject *newOwner,
                bool markChanged)
    {
        if (oldOwner == newOwner || !toOne.inverse)
            return;
        const PropertyDescription &inverse = *toOne.inverse;
        if (oldOwner) {
            if (oldOwner->m_toMany) {
                auto &members = oldOwner->m_toMany->members[size_t(inverse.toManyIndex)];
                if (members)
                    members->removeAll(member);
            }
            if (markChanged)
                markToManyChanged(oldOwner, inverse);
        }
        if (newOwner) {
            ManagedObject::ToManyState &state = newOwner->toManyState();
            auto &members = state.members[size_t(inverse.toManyIndex)];
            if (members && !members->contains(member))
                members->append(member);
            if (markChanged)
                markToManyChanged(newOwner, inverse);
        }
    }

    ManagedObject *toOneTarget(ManagedObject *object, const PropertyDescription &property)
    {
        return object->m_values.empty() ? nullptr : object->m_values.object(property.slot);
    }

    void clearToManyCaches(ManagedObject *object, bool clearChanged)
    {
        if (!object->m_toMany)
            return;
        for (auto &members : object->m_toMany->members)
            members.reset();
        if (clearChanged)
            std::fill(object->m_toMany->changed.begin(), object->m_toMany->changed.end(), false);
    }

    void releaseLazyValues(ManagedObject *object)
    {
        if (!(object->m_flags & ManagedObject::Loaded))
            return;
        for (const PropertyDescription *slot : object->entity().slots()) {
            if (!slot->isLazy)
                continue;
            object->m_values.set(slot->slot, QVariant());
            object->m_loadedSlots.set(size_t(slot->slot), false);
        }
    }

    // An object whose row is gone for good here (deleted while new, or its deletion saved) keeps only
    // its identity: pointers to it stay usable until the context is reset, as do its object ID and
    // `id`, and everything else it held is freed at once, so that a context that lives long does not
    // keep the values of every object it ever made and dropped.
    void releaseGoneObject(ManagedObject *object)
    {
        const PropertyDescription *idProperty = object->entity().property(u"id");
        const QVariant id = idProperty && !object->m_values.empty() ? object->m_values.get(idProperty->slot) : QVariant();
        object->m_values.clear();
        if (id.isValid()) {
            // A row of the slots up to `id` that holds `id` alone; every other slot reads as absent.
            SlotValues::RowBuilder row(idProperty->slot + 1);
            const QByteArray text = id.toUuid().toString(QUuid::WithoutBraces).toLatin1();
            row.uuid(idProperty->slot, text.constData(), int(text.size()));
            row.finish(object->m_values);
        }
        object->m_loadedSlots.clear();
        object->m_original.reset();
        object->m_toMany.reset();
        object->m_faultBatch.reset();
        object->m_faultBatchIndex = -1;
        object->m_flags |= ManagedObject::Loaded;
    }

    void forget(ManagedObject *object)
    {
        registry.remove(object->objectID());
        inserted.remove(object);
        updated.remove(object);
        deleted.remove(object);
        pendingInserted.remove(object);
        pendingUpdated.remove(object);
        pendingRefreshed.remove(object);
        cascadeCause.remove(object);
        emptiedBy.remove(object);
        markedBy.remove(object);
    }

    // The steps of a save (ObjectContextSaving.cpp), in their order. Each step that writes returns
    // the failure as the save reports it, with the transaction already rolled back.
    struct SaveBatch;
    // Deletions the model or a rule refuses, and inserts and changes a rule refuses.
    std::optional<Error> refusalOfPendingChanges();
    // A link to a record that is known to be gone would be written as no link at all.
    std::optional<Error> linkToGoneRecord(const QList<ManagedObject *> &insertedObjects,
                                          const QList<ManagedObject *> &updatedObjects);
    Status assignPrimaryKeys(SaveBatch &batch);
    Status writeInserted(SaveBatch &batch);
    Status writeUpdated(SaveBatch &batch);
    Status writeDeleted(SaveBatch &batch);
    Status checkRowsStillConsistent(SaveBatch &batch);
    Status writeHistory(SaveBatch &batch);
    SavedChanges settleSavedObjects(const SaveBatch &batch);

    // Shared with RowInsertion, which writes rows without objects. None of these rolls back.
    // Keys for `count` new rows of the entity, counted on from the last one given; the first is returned.
    Result<qint64> reserveKeys(SqliteConnection &connection, const EntityDescription &entity, qint64 count);
    // The cached statement inserting a row of the entity: the key, then its columns in their order.
    static Result<SqliteStatement *> insertStatement(SqliteConnection &connection, const EntityDescription &entity);
    // The cached statement writing a large value: owner key, attribute name, value.
    static Result<SqliteStatement *> largeValueStatement(SqliteConnection &connection, const EntityDescription &entity);
    // Steps the statement once and makes it ready for the next row; a failure as the store's error.
    static Status run(SqliteConnection &connection, SqliteStatement &statement);
    // The history transaction's time and who wrote it: this context, its author and its process.
    void stampHistory(HistoryTransaction &transaction) const;
    // A new transaction of the history with its changes; its number is set.
    static Status writeHistoryRows(SqliteConnection &connection, HistoryTransaction &transaction);
    // The two steps of writeHistoryRows: the transaction's row, which sets its number, and the rows
    // of its changes.
    static Status writeHistoryHeader(SqliteConnection &connection, HistoryTransaction &transaction);
    static Status writeHistoryChanges(SqliteConnection &connection, const HistoryTransaction &transaction);
    // Saves inside an enclosing transaction are announced by the newest of them once it commits.
    void noteUncommitted(HistoryTransaction transaction);

    // Fetching and counting. What the context's unsaved changes mean for a request: the stored
    // rows the store's answer leaves out, for they are judged here as they are now (the objects of
    // the entity changed or deleted here, and those whose related objects of the condition or
    // order changed here), and the objects of the entity that match now (of those stored, and the
    // inserted ones), in the order the store will give them once saved where the request's order
    // ties. The store's answer without the keys, with the matches merged into it, is the answer
    // of the context; an empty view leaves the store to answer alone.
    struct PendingView
    {
        QList<qint64> leftOut;
        QList<ManagedObject *> matching;
        bool isEmpty() const { return leftOut.isEmpty() && matching.isEmpty(); }
        // The left-out keys as one JSON array, empty without any.
        QString leftOutKeys() const;
    };
    PendingView pendingView(const FetchRequest &request);
    // The objects of the statement's rows: filled from the row, or as faults of one batch.
    int readRows(SqliteStatement &statement, const EntityDescription &entity, bool prefetch,
                 QList<ManagedObject *> &result);
    // The store's rows with the view's matches merged in, sorted and limited as asked.
    static void mergePending(const FetchRequest &request, const PendingView &view, QList<ManagedObject *> &result);
    // The stored objects whose related objects changed here, and which may match differently in
    // memory: through the relationships the request's condition and order read.
    QSet<ManagedObject *> relatedCandidates(const QList<const PropertyDescription *> &relationships);
};
