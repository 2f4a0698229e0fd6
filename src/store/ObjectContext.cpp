// A scratch pad of stored objects on one thread.
#include "store/ObjectContext.h"

#include "store/ComparedOnSave.h"
#include "store/FetchCompiler.h"
#include "store/PersistentStore.h"
#include "store/SqliteConnection.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include "store/LogCategories.h"
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>



// Objects of one fetch: when one of them is first read, its neighbours are read with it.
struct FaultBatch
{
    QList<ManagedObject *> objects;
};

namespace {

constexpr int faultBatchSize = 200;

// The SELECT list of an entity's row columns, computed once per entity.
struct EntitySql
{
    QList<const PropertyDescription *> columns;
    QString columnList; // without the primary key
};

const EntitySql &entitySql(const EntityDescription &entity)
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

Error noStoreError()
{
    return Error::store(StoreErrorCode::NoStore, QStringLiteral("Kein Datenbestand geladen"));
}

Error saveError(const Error &cause)
{
    Error error = Error::store(StoreErrorCode::StoreSave, QStringLiteral("Der Datenbestand konnte nicht geschrieben werden."));
    if (cause.sqliteCode())
        error.setSqliteCode(*cause.sqliteCode());
    error.setUnderlying(cause);
    return error;
}

// The record as a sentence starts with it, for conflict messages.
QString recordName(const EntityDescription &entity)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("Invoice"), QStringLiteral("Die Rechnung")},
        {QStringLiteral("InvoiceLineItem"), QStringLiteral("Eine Rechnungsposition")},
        {QStringLiteral("InvoicePayment"), QStringLiteral("Eine Zahlung")},
        {QStringLiteral("Reminder"), QStringLiteral("Die Mahnung")},
        {QStringLiteral("Quote"), QStringLiteral("Das Angebot")},
        {QStringLiteral("QuoteLineItem"), QStringLiteral("Eine Angebotsposition")},
        {QStringLiteral("RecurringInvoice"), QStringLiteral("Die Serienrechnung")},
        {QStringLiteral("Client"), QStringLiteral("Der Kunde")},
        {QStringLiteral("Supplier"), QStringLiteral("Der Lieferant")},
        {QStringLiteral("Expense"), QStringLiteral("Die Ausgabe")},
        {QStringLiteral("ExpenseDocument"), QStringLiteral("Ein Dokument der Ausgabe")},
        {QStringLiteral("ExpenseChange"), QStringLiteral("Ein Änderungseintrag der Ausgabe")},
        {QStringLiteral("CatalogItem"), QStringLiteral("Der Katalogeintrag")},
        {QStringLiteral("CompanyProfile"), QStringLiteral("Das Firmenprofil")},
        {QStringLiteral("AdditionalCompany"), QStringLiteral("Die Firma")},
        {QStringLiteral("DocumentSequence"), QStringLiteral("Der Nummernkreis")},
        {QStringLiteral("DeviceReport"), QStringLiteral("Der Geräteeintrag")},
    };
    return names.value(entity.name(), QStringLiteral("Ein Datensatz"));
}

// A save that met a record deleted or changed by another context or process meanwhile. It is a
// refusal with a text for the user: nothing was written, and the context keeps its changes.
Error conflictError(const EntityDescription &entity, bool deleted)
{
    return Error::rule(QStringLiteral("%1 wurde inzwischen an anderer Stelle %2. Die Änderungen wurden nicht gespeichert.")
                           .arg(recordName(entity), deleted ? QStringLiteral("gelöscht") : QStringLiteral("geändert")),
                       QString::fromLatin1(ErrorDomain::Store), StoreErrorCode::MergeConflict);
}

QString uuidText(const QVariant &value)
{
    return value.toUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

bool ObjectChanges::touches(const EntityDescription &entity, bool includeSubentities) const
{
    const auto matches = [&](const QList<ManagedObject *> &objects) {
        for (const ManagedObject *object : objects) {
            if (includeSubentities ? object->entity().isKindOf(entity) : &object->entity() == &entity)
                return true;
        }
        return false;
    };
    return matches(inserted) || matches(updated) || matches(deleted) || matches(refreshed);
}

QList<ManagedObject *> ObjectChanges::all() const
{
    return inserted + updated + deleted + refreshed;
}

struct ObjectContext::Private
{
    ObjectContext *q = nullptr;
    QThread *thread = nullptr;
    QObject *queue = nullptr;
    std::unique_ptr<SqliteConnection> connection;
    std::vector<std::unique_ptr<ManagedObject>> owned;
    QHash<ObjectID, ManagedObject *> registry;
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

    ManagedObject *adopt(ManagedObject *object)
    {
        owned.emplace_back(object);
        return object;
    }

    // The registered object for a row, made as a fault when it is new to this context.
    ManagedObject *objectForKey(const EntityDescription &entity, qint64 key)
    {
        ManagedObject *&registered = registry[ObjectID::permanent(entity, key)];
        if (registered)
            return registered;
        ManagedObject *object = adopt(entity.makeObject(q));
        object->m_primaryKey = key;
        registered = object;
        return object;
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
        const EntityDescription &entity = object->entity();
        const EntitySql &sql = entitySql(entity);
        sqlite3_stmt *row = statement.handle();
        // One builder per row size and thread: its buffers are reused row after row.
        thread_local std::unordered_map<int, std::unique_ptr<SlotValues::RowBuilder>> builders;
        std::unique_ptr<SlotValues::RowBuilder> &builder = builders[entity.slotCount()];
        if (!builder)
            builder = std::make_unique<SlotValues::RowBuilder>(entity.slotCount());
        SlotValues::RowBuilder &values = *builder;
        int column = firstColumn;
        for (const PropertyDescription *property : sql.columns) {
            const int at = column++;
            if (sqlite3_column_type(row, at) == SQLITE_NULL)
                continue;
            const int slot = property->slot;
            if (property->isToOne()) {
                values.object(slot, objectForKey(*property->destination, sqlite3_column_int64(row, at)));
                continue;
            }
            switch (property->type) {
            case AttributeType::String: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, at));
                values.text(slot, text, sqlite3_column_bytes(row, at));
                break;
            }
            case AttributeType::UUID: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, at));
                values.uuid(slot, text, sqlite3_column_bytes(row, at));
                break;
            }
            case AttributeType::Date: values.date(slot, sqlite3_column_double(row, at)); break;
            case AttributeType::Double: values.number(slot, sqlite3_column_double(row, at)); break;
            case AttributeType::Binary: {
                const void *data = sqlite3_column_blob(row, at);
                values.blob(slot, data ? data : "", sqlite3_column_bytes(row, at));
                break;
            }
            case AttributeType::Boolean: values.boolean(slot, sqlite3_column_int64(row, at) != 0); break;
            case AttributeType::Integer32: values.integer32(slot, int(sqlite3_column_int64(row, at))); break;
            case AttributeType::Integer64: values.integer64(slot, sqlite3_column_int64(row, at)); break;
            }
        }
        values.finish(object->m_values);
        object->m_slotFlags.assign(size_t(entity.slotCount()), 0);
        object->m_flags |= ManagedObject::Loaded;
    }

    void markLoadedEmpty(ManagedObject *object)
    {
        object->m_values.assign(object->entity().slotCount());
        object->m_slotFlags.assign(size_t(object->entity().slotCount()), ManagedObject::SlotLazyLoaded);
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
        const int places = objects.size() <= 1 ? 1 : (objects.size() <= 16 ? 16 : faultBatchSize);
        QString marks = QStringLiteral("?");
        for (int i = 1; i < places; ++i)
            marks += QStringLiteral(",?");
        const QString sql = QStringLiteral("SELECT t0.Z_PK%1 FROM %2 AS t0 WHERE t0.Z_PK IN (%3)")
                                .arg(entitySql(entity).columnList.isEmpty() ? QString() : QStringLiteral(", ") + entitySql(entity).columnList,
                                     PersistentStore::tableName(entity), marks);
        auto statement = connection->prepare(sql);
        QSet<ManagedObject *> found;
        if (statement) {
            for (int i = 0; i < places; ++i)
                statement.value()->bindInt64(i + 1, i < objects.size() ? objects.at(i)->m_primaryKey : 0);
            int rc;
            while ((rc = statement.value()->step()) == SQLITE_ROW) {
                ManagedObject *object = registry.value(ObjectID::permanent(entity, statement.value()->columnInt64(0)));
                if (!object || (object->m_flags & ManagedObject::Loaded))
                    continue;
                fillRow(object, *statement.value(), 1);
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
        QList<ManagedObject *> objects = inserted.keys();
        std::sort(objects.begin(), objects.end(),
                  [this](ManagedObject *a, ManagedObject *b) { return inserted.value(a) < inserted.value(b); });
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
            object->m_slotFlags[size_t(slot->slot)] &= quint8(~ManagedObject::SlotLazyLoaded);
        }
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
};

ObjectContext::ObjectContext(PersistentStore *store, Concurrency concurrency, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>()), m_store(store), m_concurrency(concurrency),
      m_contextToken(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    d->q = this;
    d->queue = new QObject;
    if (concurrency == Concurrency::PrivateQueue) {
        d->thread = new QThread;
        d->thread->setObjectName(QStringLiteral("ObjectContext"));
        d->queue->moveToThread(d->thread);
        d->thread->start();
    }
}

ObjectContext::~ObjectContext()
{
    if (d->thread) {
        d->thread->quit();
        d->thread->wait();
        delete d->thread;
    }
    delete d->queue;
    d->owned.clear();
    d->connection.reset();
}

void ObjectContext::perform(std::function<void()> block)
{
    QMetaObject::invokeMethod(d->queue, std::move(block), Qt::QueuedConnection);
}

void ObjectContext::performAndWait(const std::function<void()> &block)
{
    if (isOnOwnThread()) {
        block();
        return;
    }
    QSemaphore done;
    QMetaObject::invokeMethod(d->queue, [&block, &done] {
        block();
        done.release();
    }, Qt::QueuedConnection);
    done.acquire();
}

bool ObjectContext::isOnOwnThread() const { return QThread::currentThread() == d->queue->thread(); }
QThread *ObjectContext::contextThread() const { return d->queue->thread(); }

bool ObjectContext::hasLoadedStore() const { return m_store && m_store->isLoaded(); }

// ---- Objects ------------------------------------------------------------------------------------

ManagedObject *ObjectContext::insertNewObject(const EntityDescription &entity)
{
    return insertObject(entity, {});
}

ManagedObject *ObjectContext::insertObject(const EntityDescription &entity, const QVariantMap &values)
{
    Q_ASSERT(isOnOwnThread());
    ManagedObject *object = d->adopt(entity.makeObject(this));
    object->m_temporaryNumber = d->nextTemporary++;
    object->m_flags = ManagedObject::Loaded | ManagedObject::Inserted;
    object->m_values.assign(entity.slotCount());
    object->m_slotFlags.assign(size_t(entity.slotCount()), ManagedObject::SlotLazyLoaded);
    d->registry.insert(object->objectID(), object);
    d->inserted.insert(object, d->nextInsertOrder++);
    d->pendingInserted.insert(object);
    d->scheduleProcessing();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object->setValue(it.key(), it.value());
    // An object that arrives with its identity (a restored record) keeps exactly its values.
    const PropertyDescription *idProperty = entity.property(u"id");
    if (idProperty && !object->m_values.get(idProperty->slot).isValid()) {
        object->m_values.set(idProperty->slot, QVariant::fromValue(QUuid::createUuid()));
        object->awakeFromInsert();
    }
    object->m_flags |= ManagedObject::Awake;
    return object;
}

void ObjectContext::deleteObject(ManagedObject *object)
{
    Q_ASSERT(isOnOwnThread());
    if (!object || object->m_context != this || object->isDeleted() || !object->isValid())
        return;
    fireFault(object);
    object->m_flags |= ManagedObject::Deleted;
    if (object->isInserted()) {
        // Never stored: it simply disappears.
        object->m_flags &= quint8(~ManagedObject::Inserted);
        object->m_flags |= ManagedObject::Gone;
        d->forget(object);
        d->pendingInserted.remove(object);
    } else {
        d->updated.remove(object);
        d->deleted.insert(object);
        d->pendingDeleted.insert(object);
    }
    d->scheduleProcessing();

    const EntityDescription &entity = object->entity();
    const bool undoable = object->isDeleted() && object->isValid();
    for (const PropertyDescription *slot : entity.slots()) {
        if (!slot->isToOne())
            continue;
        if (ManagedObject *owner = d->toOneTarget(object, *slot)) {
            if (undoable && slot->inverse && slot->inverse->isToMany()
                && !owner->toManyState().changed[size_t(slot->inverse->toManyIndex)])
                d->markedBy.insert(object, {owner, slot->inverse->toManyIndex});
            d->relink(object, *slot, owner, nullptr, true);
        }
    }
    for (const PropertyDescription *relationship : entity.toManyRelationships()) {
        const QList<ManagedObject *> members = toManyMembers(object, *relationship);
        for (ManagedObject *member : members) {
            if (relationship->deleteRule == DeleteRule::Cascade) {
                if (member->isDeleted())
                    continue;
                if (undoable)
                    d->cascadeCause.insert(member, object);
                deleteObject(member);
            } else if (relationship->deleteRule == DeleteRule::Nullify && relationship->inverse
                       && d->toOneTarget(member, *relationship->inverse) == object) {
                if (undoable)
                    d->emptiedBy.insert(object, {member, relationship->inverse});
                setToOne(member, *relationship->inverse, nullptr);
            }
        }
    }
}

ManagedObject *ObjectContext::objectWithID(const ObjectID &id)
{
    if (id.isNull())
        return nullptr;
    if (ManagedObject *object = d->registry.value(id))
        return object;
    if (id.isTemporary())
        return nullptr;
    return d->objectForKey(*id.entity(), id.primaryKey());
}

Result<ManagedObject *> ObjectContext::existingObject(const ObjectID &id)
{
    ManagedObject *object = objectWithID(id);
    if (object)
        fireFault(object);
    if (!object || !object->isValid())
        return Error::store(StoreErrorCode::ObjectGone, QStringLiteral("Das Objekt existiert nicht mehr."));
    return object;
}

ManagedObject *ObjectContext::registeredObject(const ObjectID &id) const { return d->registry.value(id); }

QList<ManagedObject *> ObjectContext::registeredObjects() const { return d->registry.values(); }

QList<ManagedObject *> ObjectContext::insertedObjects() const { return d->insertedInOrder(); }
QList<ManagedObject *> ObjectContext::updatedObjects() const { return d->updated.values(); }
QList<ManagedObject *> ObjectContext::deletedObjects() const { return d->deleted.values(); }

bool ObjectContext::hasChanges() const
{
    return !d->inserted.isEmpty() || !d->updated.isEmpty() || !d->deleted.isEmpty();
}

void ObjectContext::processPendingChanges()
{
    d->processScheduled = false;
    ObjectChanges changes;
    for (ManagedObject *object : std::as_const(d->pendingInserted)) {
        if (object->isInserted())
            changes.inserted.append(object);
    }
    for (ManagedObject *object : std::as_const(d->pendingUpdated)) {
        if (!object->isInserted() && !object->isDeleted() && !d->pendingInserted.contains(object))
            changes.updated.append(object);
    }
    for (ManagedObject *object : std::as_const(d->pendingDeleted))
        changes.deleted.append(object);
    for (ManagedObject *object : std::as_const(d->pendingRefreshed)) {
        if (!d->pendingUpdated.contains(object))
            changes.refreshed.append(object);
    }
    d->pendingInserted.clear();
    d->pendingUpdated.clear();
    d->pendingDeleted.clear();
    d->pendingRefreshed.clear();
    if (!changes.isEmpty())
        Q_EMIT objectsDidChange(changes);
}

void ObjectContext::noteLostWrite(ManagedObject *object)
{
    if ((object->m_flags & ManagedObject::DeletedElsewhere) && !d->lostWrite)
        d->lostWrite = &object->entity();
}

void ObjectContext::forgetLostWrite()
{
    d->lostWrite = nullptr;
}

bool ObjectContext::hasLostChanges() const
{
    return d->lostWrite != nullptr;
}

void ObjectContext::noteChanged(ManagedObject *object)
{
    if (object->isDeleted() || !object->isValid())
        return;
    if (!object->isInserted()) {
        if (object->isUpdated())
            d->updated.insert(object);
        else
            d->updated.remove(object);
    }
    d->pendingUpdated.insert(object);
    d->scheduleProcessing();
}

void ObjectContext::fireFault(ManagedObject *object)
{
    if (object->m_flags & ManagedObject::Loaded)
        return;
    Q_ASSERT(isOnOwnThread());
    QList<ManagedObject *> batch = {object};
    if (object->m_faultBatch) {
        const QList<ManagedObject *> &neighbours = object->m_faultBatch->objects;
        for (qsizetype i = object->m_faultBatchIndex + 1; i < neighbours.size() && batch.size() < faultBatchSize; ++i) {
            ManagedObject *neighbour = neighbours.at(i);
            if (!(neighbour->m_flags & ManagedObject::Loaded) && neighbour->m_primaryKey && neighbour->isValid())
                batch.append(neighbour);
        }
    }
    for (ManagedObject *member : batch) {
        member->m_faultBatch.reset();
        member->m_faultBatchIndex = -1;
    }
    d->loadRows(object->entity(), batch);
}

void ObjectContext::loadLazyValue(ManagedObject *object, int slot)
{
    const PropertyDescription &property = *object->entity().slots()[size_t(slot)];
    object->m_slotFlags[size_t(slot)] |= ManagedObject::SlotLazyLoaded;
    object->m_values.set(slot, committedValueFromStore(object, property));
}

QVariant ObjectContext::committedValueFromStore(ManagedObject *object, const PropertyDescription &property)
{
    SqliteConnection *connection = d->db();
    if (!connection || !object->m_primaryKey)
        return {};
    auto statement = connection->prepare(QStringLiteral("SELECT value FROM %1 WHERE owner = ? AND attribute = ?")
                                             .arg(PersistentStore::largeDataTableName(object->entity())));
    if (!statement)
        return {};
    statement.value()->bindInt64(1, object->m_primaryKey);
    statement.value()->bindText(2, property.name);
    QVariant value;
    if (statement.value()->step() == SQLITE_ROW)
        value = statement.value()->columnValue(0, AttributeType::Binary);
    statement.value()->reset();
    return value;
}

void ObjectContext::setToOne(ManagedObject *object, const PropertyDescription &property, ManagedObject *target)
{
    Q_ASSERT(isOnOwnThread());
    if (target && target->m_context != this) {
        qCWarning(lcStore) << "Beziehung zu einem Objekt eines anderen Kontexts abgelehnt:" << property.name;
        return;
    }
    if (!object->isValid()) {
        noteLostWrite(object);
        return;
    }
    fireFault(object);
    ManagedObject *old = d->toOneTarget(object, property);
    if (old == target)
        return;
    object->setSlotValue(property.slot, target ? QVariant::fromValue(target) : QVariant());
    d->relink(object, property, old, target, true);
}

const QList<ManagedObject *> &ObjectContext::toManyMembers(ManagedObject *owner, const PropertyDescription &property)
{
    ManagedObject::ToManyState &state = owner->toManyState();
    std::optional<QList<ManagedObject *>> &cached = state.members[size_t(property.toManyIndex)];
    if (cached)
        return *cached;
    QList<ManagedObject *> members;
    const EntityDescription &destination = *property.destination;
    const PropertyDescription &inverse = *property.inverse;
    SqliteConnection *connection = d->db();
    if (connection && owner->m_primaryKey) {
        auto statement = connection->prepare(QStringLiteral("SELECT Z_PK FROM %1 WHERE %2 = ?")
                                                 .arg(PersistentStore::tableName(destination),
                                                      PersistentStore::quoted(inverse.name)));
        if (statement) {
            statement.value()->bindInt64(1, owner->m_primaryKey);
            QList<qint64> keys;
            while (statement.value()->step() == SQLITE_ROW)
                keys.append(statement.value()->columnInt64(0));
            statement.value()->reset();
            for (qint64 key : keys)
                members.append(d->objectForKey(destination, key));
        }
    }
    // Unsaved changes of this context decide over what the store says.
    QList<ManagedObject *> candidates = d->inserted.keys();
    candidates += d->updated.values();
    candidates += d->deleted.values();
    QList<ManagedObject *> kept;
    kept.reserve(members.size());
    for (ManagedObject *member : std::as_const(members)) {
        if (!member->isValid() || member->isDeleted())
            continue;
        if ((member->m_flags & ManagedObject::Loaded) && d->toOneTarget(member, inverse) != owner)
            continue;
        kept.append(member);
    }
    for (ManagedObject *candidate : std::as_const(candidates)) {
        if (&candidate->entity() != &destination || candidate->isDeleted() || !candidate->isValid())
            continue;
        if (d->toOneTarget(candidate, inverse) == owner && !kept.contains(candidate))
            kept.append(candidate);
    }
    cached = std::move(kept);
    return *cached;
}

void ObjectContext::refreshObject(ManagedObject *object, bool mergeChanges)
{
    Q_ASSERT(isOnOwnThread());
    if (!object || object->m_context != this || object->isInserted() || !object->isValid())
        return;
    if (mergeChanges || !object->isDeleted()) {
        refreshSingleObject(object, mergeChanges);
        return;
    }
    // A deletion is one change with everything its cascade deleted: undoing any part of it
    // undoes all of it, from the object whose deletion started it.
    ManagedObject *root = object;
    while (ManagedObject *cause = d->cascadeCause.value(root)) {
        if (!cause->isDeleted() || !cause->isValid())
            break;
        root = cause;
    }
    QList<ManagedObject *> group = {root};
    for (qsizetype i = 0; i < group.size(); ++i) {
        for (auto it = d->cascadeCause.cbegin(); it != d->cascadeCause.cend(); ++it) {
            if (it.value() == group.at(i) && !group.contains(it.key()))
                group.append(it.key());
        }
    }
    for (ManagedObject *member : std::as_const(group)) {
        d->cascadeCause.remove(member);
        if (member->isDeleted() && member->isValid() && !member->isInserted())
            refreshSingleObject(member, false);
    }
    for (ManagedObject *member : std::as_const(group)) {
        if (!member->isValid() || member->isDeleted())
            continue;
        for (const Private::EmptiedLink &link : d->emptiedBy.values(member)) {
            ManagedObject *linked = link.member;
            if (!linked->isValid() || linked->isDeleted() || d->toOneTarget(linked, *link.property))
                continue;
            linked->setSlotValue(link.property->slot, QVariant::fromValue(member));
            d->relink(linked, *link.property, nullptr, member, false);
        }
        for (const Private::MarkedRelationship &mark : d->markedBy.values(member)) {
            ManagedObject *owner = mark.owner;
            if (owner->m_toMany) {
                owner->m_toMany->changed[size_t(mark.toManyIndex)] = false;
                owner->m_toMany->members[size_t(mark.toManyIndex)].reset();
            }
            if (owner->isValid() && !owner->isInserted() && !owner->isDeleted()) {
                if (owner->isUpdated())
                    d->updated.insert(owner);
                else
                    d->updated.remove(owner);
                d->pendingRefreshed.insert(owner);
            }
        }
        d->emptiedBy.remove(member);
        d->markedBy.remove(member);
    }
}

void ObjectContext::refreshSingleObject(ManagedObject *object, bool mergeChanges)
{
    const EntityDescription &entity = object->entity();
    const bool wasDeleted = object->isDeleted();
    const bool hasValueChanges = object->m_original && !object->m_original->isEmpty();
    d->pendingRefreshed.insert(object);
    d->scheduleProcessing();
    d->clearToManyCaches(object, !mergeChanges);
    if (!(object->m_flags & ManagedObject::Loaded))
        return;
    if (!hasValueChanges && !wasDeleted) {
        // Nothing unsaved in the row: it becomes a fault and is read again when next used.
        object->m_values.clear();
        object->m_slotFlags.clear();
        object->m_flags &= quint8(~ManagedObject::Loaded);
        if (!object->isUpdated())
            d->updated.remove(object);
        return;
    }

    // Remember the present to-one targets to move cached member lists afterwards.
    std::vector<ManagedObject *> oldTargets(size_t(entity.slotCount()), nullptr);
    for (const PropertyDescription *slot : entity.slots()) {
        if (slot->isToOne() && !wasDeleted)
            oldTargets[size_t(slot->slot)] = d->toOneTarget(object, *slot);
    }
    const SlotValues keptValues = object->m_values;
    const std::unique_ptr<QHash<int, QVariant>> original = std::move(object->m_original);

    object->m_flags &= quint8(~(ManagedObject::Loaded | ManagedObject::Deleted));
    d->deleted.remove(object);
    d->updated.remove(object);
    object->m_values.clear();
    object->m_slotFlags.clear();
    d->loadRows(entity, {object});
    if (!object->isValid()) {
        d->pendingDeleted.insert(object);
        return;
    }
    if (mergeChanges && original) {
        // Unsaved values win over the stored ones, property by property.
        auto merged = std::make_unique<QHash<int, QVariant>>();
        for (auto it = original->cbegin(); it != original->cend(); ++it) {
            const int slot = it.key();
            const PropertyDescription &property = *entity.slots()[size_t(slot)];
            const QVariant stored = object->m_values.get(slot);
            const QVariant kept = keptValues.get(slot);
            object->m_values.set(slot, kept);
            object->m_slotFlags[size_t(slot)] |= ManagedObject::SlotLazyLoaded;
            if (property.isLazy || stored != kept)
                merged->insert(slot, property.isLazy ? QVariant() : stored);
        }
        if (!merged->isEmpty())
            object->m_original = std::move(merged);
    }
    for (const PropertyDescription *slot : entity.slots()) {
        if (slot->isToOne())
            d->relink(object, *slot, oldTargets[size_t(slot->slot)], d->toOneTarget(object, *slot), false);
    }
    if (object->isUpdated())
        d->updated.insert(object);
}

void ObjectContext::refreshAllObjects()
{
    const QList<ManagedObject *> objects = d->registry.values();
    for (ManagedObject *object : objects) {
        if (!object->isInserted())
            refreshObject(object, true);
    }
}

void ObjectContext::rollback()
{
    d->lostWrite = nullptr;
    for (ManagedObject *object : d->insertedInOrder())
        deleteObject(object);
    const QList<ManagedObject *> changed = d->updated.values() + d->deleted.values();
    for (ManagedObject *object : changed)
        refreshObject(object, false);
}

void ObjectContext::closeConnection()
{
    Q_ASSERT(isOnOwnThread());
    d->connection.reset();
}

void ObjectContext::reset()
{
    Q_ASSERT(isOnOwnThread());
    d->lostWrite = nullptr;
    d->registry.clear();
    d->inserted.clear();
    d->updated.clear();
    d->deleted.clear();
    d->pendingInserted.clear();
    d->pendingUpdated.clear();
    d->pendingDeleted.clear();
    d->pendingRefreshed.clear();
    d->forgetDeletionEffects();
    d->owned.clear();
}

// ---- Fetching -----------------------------------------------------------------------------------

namespace {

struct FetchPlan
{
    QString sql;
    QVariantList bindings;
};

// The relationships that the request's condition and order read through: to-one relationships
// of key paths ("client.city") and to-many relationships of ANY conditions.
void collectRelationships(const Predicate &predicate, const EntityDescription &entity,
                          QList<const PropertyDescription *> &relationships)
{
    switch (predicate.op()) {
    case Predicate::Operator::True:
    case Predicate::Operator::False: return;
    case Predicate::Operator::And:
    case Predicate::Operator::Or:
    case Predicate::Operator::Not:
        for (const Predicate &operand : predicate.operands())
            collectRelationships(operand, entity, relationships);
        return;
    case Predicate::Operator::Any:
        if (const PropertyDescription *property = entity.property(predicate.keyPath());
            property && property->isToMany() && !relationships.contains(property))
            relationships.append(property);
        return;
    default: break;
    }
    auto path = FetchCompiler::resolve(entity, predicate.keyPath());
    if (path && path.value().second && !relationships.contains(path.value().first))
        relationships.append(path.value().first);
}

QList<const PropertyDescription *> relationshipsRead(const FetchRequest &request)
{
    QList<const PropertyDescription *> relationships;
    collectRelationships(request.predicate, request.entity(), relationships);
    for (const SortDescriptor &sort : request.sortDescriptors) {
        auto path = FetchCompiler::resolve(request.entity(), sort.keyPath);
        if (path && path.value().second && !relationships.contains(path.value().first))
            relationships.append(path.value().first);
    }
    return relationships;
}

Result<FetchPlan> planFetch(const FetchRequest &request, const QString &selectList, bool applyLimits)
{
    const EntityDescription &entity = request.entity();
    FetchPlan plan;
    int aliasCounter = 1;
    auto where = FetchCompiler::condition(request.predicate, entity, QStringLiteral("t0"), plan.bindings, aliasCounter);
    if (!where)
        return where.error();
    auto order = FetchCompiler::orderBy(request.sortDescriptors, entity, QStringLiteral("t0"), aliasCounter);
    if (!order)
        return order.error();
    plan.sql = QStringLiteral("SELECT %1 FROM %2 AS t0").arg(selectList, PersistentStore::tableName(entity));
    if (!request.predicate.isTrue())
        plan.sql += QStringLiteral(" WHERE ") + where.value();
    plan.sql += QStringLiteral(" ORDER BY ") + order.value();
    if (applyLimits && (request.fetchLimit > 0 || request.fetchOffset > 0)) {
        plan.sql += QStringLiteral(" LIMIT %1 OFFSET %2")
                        .arg(request.fetchLimit > 0 ? request.fetchLimit : -1)
                        .arg(std::max(0, request.fetchOffset));
    }
    return plan;
}

} // namespace

Result<QList<ManagedObject *>> ObjectContext::fetch(const FetchRequest &request)
{
    Q_ASSERT(isOnOwnThread());
    processPendingChanges();
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    const EntityDescription &entity = request.entity();
    // Objects whose related objects have unsaved changes may match differently in memory than in
    // the store; they are checked again below.
    QSet<ManagedObject *> relatedCandidates;
    QList<const PropertyDescription *> relatedChanged;
    if (request.includesPendingChanges) {
        for (const PropertyDescription *relationship : relationshipsRead(request)) {
            if (d->hasPendingObjectsOf(*relationship->destination))
                relatedChanged.append(relationship);
        }
    }
    const bool mergePending =
        request.includesPendingChanges && (d->hasPendingObjectsOf(entity) || !relatedChanged.isEmpty());
    const bool prefetch = !request.returnsObjectsAsFaults;
    QString selectList = QStringLiteral("t0.Z_PK");
    if (prefetch && !entitySql(entity).columnList.isEmpty())
        selectList += QStringLiteral(", ") + entitySql(entity).columnList;
    auto plan = planFetch(request, selectList, !mergePending);
    if (!plan)
        return plan.error();
    auto statement = connection->prepare(plan.value().sql);
    if (!statement)
        return statement.error();
    for (int i = 0; i < plan.value().bindings.size(); ++i)
        statement.value()->bind(i + 1, plan.value().bindings.at(i));

    QList<ManagedObject *> result;
    int rc;
    while ((rc = statement.value()->step()) == SQLITE_ROW) {
        ManagedObject *object = d->objectForKey(entity, statement.value()->columnInt64(0));
        if (prefetch && !(object->m_flags & ManagedObject::Loaded))
            d->fillRow(object, *statement.value(), 1);
        result.append(object);
    }
    statement.value()->reset();
    if (rc != SQLITE_DONE)
        return connection->error(rc);

    if (!prefetch && result.size() > 1) {
        auto batch = std::make_shared<FaultBatch>();
        batch->objects = result;
        for (qsizetype i = 0; i < result.size(); ++i) {
            ManagedObject *object = result.at(i);
            if (!(object->m_flags & ManagedObject::Loaded)) {
                object->m_faultBatch = batch;
                object->m_faultBatchIndex = int(i);
            }
        }
    }

    if (mergePending) {
        for (const PropertyDescription *relationship : std::as_const(relatedChanged)) {
            QList<ManagedObject *> changedRelated = d->updated.values() + d->deleted.values() + d->inserted.keys();
            for (ManagedObject *related : std::as_const(changedRelated)) {
                if (!related->entity().isKindOf(*relationship->destination) || !relationship->inverse)
                    continue;
                const PropertyDescription &inverse = *relationship->inverse;
                if (inverse.isToMany()) {
                    if (!related->isDeleted() && related->isValid())
                        for (ManagedObject *member : toManyMembers(related, inverse))
                            relatedCandidates.insert(member);
                } else {
                    if (ManagedObject *owner = related->isValid() ? d->toOneTarget(related, inverse) : nullptr)
                        relatedCandidates.insert(owner);
                    if (!related->isInserted() && related->isValid())
                        if (ManagedObject *owner = related->committedValue(inverse).value<ManagedObject *>())
                            relatedCandidates.insert(owner);
                }
            }
        }
        QSet<ManagedObject *> present(result.cbegin(), result.cend());
        result.erase(std::remove_if(result.begin(), result.end(), [&](ManagedObject *object) {
            if (object->isDeleted() || !object->isValid())
                return true;
            if ((d->updated.contains(object) || relatedCandidates.contains(object))
                && !FetchCompiler::evaluate(request.predicate, object)) {
                present.remove(object);
                return true;
            }
            return false;
        }), result.end());
        for (ManagedObject *object : std::as_const(relatedCandidates)) {
            if (&object->entity() == &entity && !object->isInserted() && !present.contains(object)
                && !object->isDeleted() && object->isValid() && FetchCompiler::evaluate(request.predicate, object)) {
                result.append(object);
                present.insert(object);
            }
        }
        for (ManagedObject *object : std::as_const(d->updated)) {
            if (&object->entity() == &entity && !present.contains(object)
                && FetchCompiler::evaluate(request.predicate, object)) {
                result.append(object);
                present.insert(object);
            }
        }
        for (ManagedObject *object : d->insertedInOrder()) {
            if (&object->entity() == &entity && FetchCompiler::evaluate(request.predicate, object))
                result.append(object);
        }
        if (!request.sortDescriptors.isEmpty()) {
            std::stable_sort(result.begin(), result.end(), [&request](ManagedObject *a, ManagedObject *b) {
                return FetchCompiler::compare(a, b, request.sortDescriptors) < 0;
            });
        }
        const qsizetype offset = std::min<qsizetype>(std::max(0, request.fetchOffset), result.size());
        if (offset > 0)
            result.remove(0, offset);
        if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
            result.resize(request.fetchLimit);
    }
    return result;
}

Result<int> ObjectContext::count(const FetchRequest &request)
{
    Q_ASSERT(isOnOwnThread());
    processPendingChanges();
    bool relatedChanged = false;
    if (request.includesPendingChanges) {
        for (const PropertyDescription *relationship : relationshipsRead(request))
            relatedChanged = relatedChanged || d->hasPendingObjectsOf(*relationship->destination);
    }
    if (request.includesPendingChanges && (d->hasPendingObjectsOf(request.entity()) || relatedChanged)) {
        auto objects = fetch(request);
        if (!objects)
            return objects.error();
        return int(objects.value().size());
    }
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    FetchRequest unordered = request;
    unordered.sortDescriptors.clear();
    auto plan = planFetch(unordered, QStringLiteral("t0.Z_PK"), true);
    if (!plan)
        return plan.error();
    auto value = connection->queryValue(QStringLiteral("SELECT count(*) FROM (%1)").arg(plan.value().sql),
                                        plan.value().bindings);
    if (!value)
        return value.error();
    return value.value().toInt();
}

Result<QList<ObjectID>> ObjectContext::fetchObjectIDs(const FetchRequest &request)
{
    auto objects = fetch(request);
    if (!objects)
        return objects.error();
    QList<ObjectID> ids;
    ids.reserve(objects.value().size());
    for (ManagedObject *object : objects.value())
        ids.append(object->objectID());
    return ids;
}

Result<QList<QVariantMap>> ObjectContext::fetchDictionaries(const FetchRequest &request)
{
    Q_ASSERT(isOnOwnThread());
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    const EntityDescription &entity = request.entity();
    int aliasCounter = 1;
    QVariantList bindings;
    struct Column
    {
        FetchExpression expression;
        const PropertyDescription *property = nullptr;
    };
    QList<Column> columns;
    QStringList selectParts;
    QList<FetchExpression> expressions = request.propertiesToFetch;
    if (expressions.isEmpty()) {
        for (const PropertyDescription *slot : entity.slots())
            expressions.append(FetchExpression::property(slot->name));
    }
    for (const FetchExpression &expression : std::as_const(expressions)) {
        Column column{expression, nullptr};
        QString sql = QStringLiteral("count(*)");
        if (!expression.keyPath.isEmpty()) {
            auto resolved = FetchCompiler::resolve(entity, expression.keyPath);
            if (!resolved || resolved.value().last()->isToMany())
                return Error::store(StoreErrorCode::FetchFailed,
                                    QStringLiteral("Unbekannter Schlüsselpfad %1").arg(expression.keyPath));
            column.property = resolved.value().last();
            FetchRequest probe(entity);
            probe.sortDescriptors = {SortDescriptor{expression.keyPath, true, SortDescriptor::Comparison::Binary}};
            auto order = FetchCompiler::orderBy(probe.sortDescriptors, entity, QStringLiteral("t0"), aliasCounter);
            if (!order)
                return order.error();
            const QString path = order.value().section(QStringLiteral(" ASC"), 0, 0);
            switch (expression.function) {
            case FetchExpression::Function::Value: sql = path; break;
            case FetchExpression::Function::Sum: sql = QStringLiteral("total(%1)").arg(path); break;
            case FetchExpression::Function::Count: sql = QStringLiteral("count(%1)").arg(path); break;
            case FetchExpression::Function::Min: sql = QStringLiteral("min(%1)").arg(path); break;
            case FetchExpression::Function::Max: sql = QStringLiteral("max(%1)").arg(path); break;
            case FetchExpression::Function::Average: sql = QStringLiteral("avg(%1)").arg(path); break;
            }
        }
        selectParts.append(sql);
        columns.append(column);
    }
    auto where = FetchCompiler::condition(request.predicate, entity, QStringLiteral("t0"), bindings, aliasCounter);
    if (!where)
        return where.error();
    QString sql = QStringLiteral("SELECT %1 FROM %2 AS t0").arg(selectParts.join(QStringLiteral(", ")),
                                                                PersistentStore::tableName(entity));
    if (!request.predicate.isTrue())
        sql += QStringLiteral(" WHERE ") + where.value();
    if (!request.propertiesToGroupBy.isEmpty()) {
        QStringList groups;
        for (const QString &key : request.propertiesToGroupBy) {
            if (!entity.property(key) || entity.property(key)->isToMany())
                return Error::store(StoreErrorCode::FetchFailed, QStringLiteral("Unbekannter Schlüsselpfad %1").arg(key));
            groups.append(QStringLiteral("t0.") + PersistentStore::quoted(key));
        }
        sql += QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
    }
    if (!request.sortDescriptors.isEmpty()) {
        auto order = FetchCompiler::orderBy(request.sortDescriptors, entity, QStringLiteral("t0"), aliasCounter);
        if (!order)
            return order.error();
        // The row key is no column of a grouped result.
        QString orderText = order.value();
        orderText.chop(QStringLiteral(", t0.Z_PK ASC").size());
        sql += QStringLiteral(" ORDER BY ") + orderText;
    }
    if (request.fetchLimit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(request.fetchLimit);

    auto statement = connection->prepareUncached(sql);
    if (!statement)
        return statement.error();
    for (int i = 0; i < bindings.size(); ++i)
        statement.value()->bind(i + 1, bindings.at(i));
    QList<QVariantMap> rows;
    int rc;
    while ((rc = statement.value()->step()) == SQLITE_ROW) {
        QVariantMap row;
        for (int i = 0; i < columns.size(); ++i) {
            const Column &column = columns.at(i);
            QVariant value;
            if (statement.value()->isNull(i)) {
                value = QVariant();
            } else if (column.expression.function == FetchExpression::Function::Count) {
                value = int(statement.value()->columnInt64(i));
            } else if (column.expression.function == FetchExpression::Function::Sum
                       || column.expression.function == FetchExpression::Function::Average) {
                value = statement.value()->columnDouble(i);
            } else if (column.property && column.property->isToOne()) {
                value = QVariant::fromValue(ObjectID::permanent(*column.property->destination, statement.value()->columnInt64(i)));
            } else if (column.property) {
                value = statement.value()->columnValue(i, column.property->type);
            }
            row.insert(column.expression.name, value);
        }
        rows.append(row);
    }
    if (rc != SQLITE_DONE)
        return connection->error(rc);
    return rows;
}

Status ObjectContext::beginReadTransaction()
{
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    if (d->inReadTransaction)
        return {};
    Status begun = connection->begin(false);
    if (!begun)
        return begun;
    // The snapshot starts with the first read.
    auto probe = connection->queryValue(QStringLiteral("SELECT count(*) FROM Z_METADATA"));
    if (!probe) {
        connection->rollback();
        return probe.error();
    }
    d->inReadTransaction = true;
    return {};
}

void ObjectContext::endReadTransaction()
{
    if (!d->inReadTransaction)
        return;
    d->inReadTransaction = false;
    d->connection->rollback();
}

Result<QList<HistoryTransaction>> ObjectContext::fetchHistory(const std::optional<HistoryToken> &after)
{
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    // A token of another store (the file was replaced) counts as no token.
    std::optional<qint64> position;
    if (after && after->store() == m_store->identifier())
        position = after->transaction();
    return m_store->fetchHistory(*connection, position);
}

// ---- Saving -------------------------------------------------------------------------------------

void ObjectContext::addWillSaveHook(std::function<void(ObjectContext &)> hook)
{
    d->willSaveHooks.push_back(std::move(hook));
}

Status ObjectContext::save()
{
    Q_ASSERT(isOnOwnThread());
    if (d->saving)
        return Error::store(StoreErrorCode::StoreSave, QStringLiteral("Speichern während des Speicherns"));
    processPendingChanges();
    if (d->lostWrite)
        return conflictError(*d->lostWrite, true);
    if (!hasChanges())
        return {};
    SqliteConnection *connection = d->db();
    if (!connection)
        return noStoreError();
    if (d->inReadTransaction)
        return Error::store(StoreErrorCode::StoreSave, QStringLiteral("Speichern während einer Lesetransaktion"));

    d->saving = true;
    for (const auto &hook : d->willSaveHooks)
        hook(*this);
    Q_EMIT willSave();
    d->saving = false;
    processPendingChanges();
    if (!hasChanges())
        return {};

    // Deletions the model or a rule refuses, and inserts and changes a rule refuses.
    QList<Error> refusals;
    for (ManagedObject *object : d->insertedInOrder()) {
        if (std::optional<Error> refusal = object->validateForInsert())
            refusals.append(*refusal);
    }
    for (ManagedObject *object : std::as_const(d->updated)) {
        if (std::optional<Error> refusal = object->validateForUpdate())
            refusals.append(*refusal);
    }
    for (ManagedObject *object : std::as_const(d->deleted)) {
        if (std::optional<Error> refusal = object->validateForDelete())
            refusals.append(*refusal);
        for (const PropertyDescription *relationship : object->entity().toManyRelationships()) {
            if (relationship->deleteRule != DeleteRule::Deny)
                continue;
            for (ManagedObject *member : toManyMembers(object, *relationship)) {
                if (!member->isDeleted()) {
                    refusals.append(Error::store(StoreErrorCode::DeleteDenied,
                                                 QStringLiteral("%1 kann nicht gelöscht werden: %2 ist nicht leer.")
                                                     .arg(object->entity().name(), relationship->name)));
                    break;
                }
            }
        }
    }
    if (refusals.size() == 1)
        return refusals.first();
    if (!refusals.isEmpty()) {
        Error error = Error::store(StoreErrorCode::ValidationMultipleErrors,
                                   QStringLiteral("Mehrere Änderungen wurden abgelehnt."));
        error.setDetailedErrors(refusals);
        return error;
    }

    const QList<ManagedObject *> inserted = d->insertedInOrder();
    const QList<ManagedObject *> updated = d->updated.values();
    const QList<ManagedObject *> deleted = d->deleted.values();

    // A link to a record that is known to be gone would be written as no link at all.
    auto goneTarget = [this](ManagedObject *object, const PropertyDescription &property) -> ManagedObject * {
        ManagedObject *target = d->toOneTarget(object, property);
        return target && !target->isValid() ? target : nullptr;
    };
    for (ManagedObject *object : inserted) {
        for (const PropertyDescription *slot : object->entity().slots()) {
            if (slot->isToOne())
                if (ManagedObject *gone = goneTarget(object, *slot))
                    return conflictError(gone->entity(), true);
        }
    }
    for (ManagedObject *object : updated) {
        if (!object->m_original)
            continue;
        for (auto it = object->m_original->cbegin(); it != object->m_original->cend(); ++it) {
            const PropertyDescription &property = *object->entity().slots()[size_t(it.key())];
            if (property.isToOne())
                if (ManagedObject *gone = goneTarget(object, property))
                    return conflictError(gone->entity(), true);
        }
    }

    Status begun = connection->begin(true);
    if (!begun)
        return saveError(begun.error());
    auto fail = [connection](const Error &error) -> Status {
        connection->rollback();
        return saveError(error);
    };

    // Primary keys for the new rows, counted per entity and never given twice.
    QHash<ManagedObject *, qint64> assigned;
    {
        QHash<const EntityDescription *, QList<ManagedObject *>> byEntity;
        QList<const EntityDescription *> order;
        for (ManagedObject *object : inserted) {
            if (!byEntity.contains(&object->entity()))
                order.append(&object->entity());
            byEntity[&object->entity()].append(object);
        }
        for (const EntityDescription *entity : std::as_const(order)) {
            auto current = connection->queryValue(QStringLiteral("SELECT maxKey FROM Z_PRIMARYKEY WHERE entity = ?"),
                                                  {entity->name()});
            if (!current)
                return fail(current.error());
            qint64 next = current.value().toLongLong();
            if (next == 0) {
                auto highest = connection->queryValue(
                    QStringLiteral("SELECT coalesce(max(Z_PK), 0) FROM %1").arg(PersistentStore::tableName(*entity)));
                if (!highest)
                    return fail(highest.error());
                next = highest.value().toLongLong();
            }
            for (ManagedObject *object : byEntity.value(entity))
                assigned.insert(object, ++next);
            auto stored = connection->queryValue(
                QStringLiteral("INSERT INTO Z_PRIMARYKEY (entity, maxKey) VALUES (?, ?) "
                               "ON CONFLICT(entity) DO UPDATE SET maxKey = excluded.maxKey"),
                {entity->name(), qlonglong(next)});
            if (!stored)
                return fail(stored.error());
        }
    }
    auto keyOf = [&assigned](ManagedObject *target) -> QVariant {
        if (!target || target->isDeleted() || !target->isValid())
            return {};
        if (target->m_primaryKey)
            return qlonglong(target->m_primaryKey);
        const auto it = assigned.constFind(target);
        return it == assigned.cend() ? QVariant() : QVariant(qlonglong(*it));
    };
    auto columnValue = [&keyOf](ManagedObject *object, const PropertyDescription &property) -> QVariant {
        const QVariant value = object->m_values.get(property.slot);
        return property.isToOne() ? keyOf(value.value<ManagedObject *>()) : value;
    };
    auto writeLarge = [&](ManagedObject *object, qint64 key, const PropertyDescription &property) -> Status {
        const QVariant value = object->m_values.get(property.slot);
        const QString table = PersistentStore::largeDataTableName(object->entity());
        auto statement = value.isValid()
            ? connection->prepare(QStringLiteral("INSERT INTO %1 (owner, attribute, value) VALUES (?, ?, ?) "
                                                 "ON CONFLICT(owner, attribute) DO UPDATE SET value = excluded.value")
                                      .arg(table))
            : connection->prepare(QStringLiteral("DELETE FROM %1 WHERE owner = ? AND attribute = ?").arg(table));
        if (!statement)
            return statement.error();
        statement.value()->bindInt64(1, key);
        statement.value()->bindText(2, property.name);
        if (value.isValid())
            statement.value()->bindBlob(3, value.toByteArray());
        const int rc = statement.value()->step();
        statement.value()->reset();
        return rc == SQLITE_DONE ? Status() : Status(connection->error(rc));
    };
    auto run = [connection](SqliteStatement *statement) -> Status {
        const int rc = statement->step();
        statement->reset();
        return rc == SQLITE_DONE ? Status() : Status(connection->error(rc));
    };
    // Rows that must still exist when the save commits: the targets of written links and the
    // rows of changed objects that no column update reaches. The write lock of this transaction
    // keeps them from going away until then.
    QList<QPair<const EntityDescription *, qint64>> mustExist;
    auto noteLinkTarget = [&mustExist](ManagedObject *object, const PropertyDescription &property) {
        ManagedObject *target = object->m_values.object(property.slot);
        if (target && target->m_primaryKey && !target->isDeleted() && target->isValid())
            mustExist.append({&target->entity(), target->m_primaryKey});
    };

    HistoryTransaction transaction;
    transaction.timestamp = Date::now();
    transaction.author = m_author;
    transaction.contextName = m_name;
    transaction.processToken = m_store->processToken();
    transaction.contextToken = m_contextToken;

    for (ManagedObject *object : inserted) {
        const EntityDescription &entity = object->entity();
        const EntitySql &sql = entitySql(entity);
        QStringList names = {QStringLiteral("Z_PK")};
        QStringList marks = {QStringLiteral("?")};
        for (const PropertyDescription *column : sql.columns) {
            names.append(PersistentStore::quoted(column->name));
            marks.append(QStringLiteral("?"));
        }
        for (const PropertyDescription *column : sql.columns) {
            if (column->isToOne())
                noteLinkTarget(object, *column);
        }
        auto statement = connection->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(PersistentStore::tableName(entity), names.join(QLatin1Char(',')),
                                                      marks.join(QLatin1Char(','))));
        if (!statement)
            return fail(statement.error());
        const qint64 key = assigned.value(object);
        statement.value()->bindInt64(1, key);
        int index = 2;
        for (const PropertyDescription *column : sql.columns)
            statement.value()->bind(index++, columnValue(object, *column));
        Status status = run(statement.value());
        if (!status)
            return fail(status.error());
        for (const PropertyDescription *slot : entity.slots()) {
            if (slot->isLazy && object->m_values.get(slot->slot).isValid()) {
                Status large = writeLarge(object, key, *slot);
                if (!large)
                    return fail(large.error());
            }
        }
        HistoryChange change;
        change.entityName = entity.name();
        change.primaryKey = key;
        change.type = HistoryChange::Type::Insert;
        transaction.changes.append(change);
    }

    for (ManagedObject *object : updated) {
        const EntityDescription &entity = object->entity();
        QStringList assignments;
        QList<const PropertyDescription *> columns;
        if (object->m_original) {
            for (auto it = object->m_original->cbegin(); it != object->m_original->cend(); ++it) {
                const PropertyDescription *property = entity.slots()[size_t(it.key())];
                if (property->isLazy) {
                    Status large = writeLarge(object, object->m_primaryKey, *property);
                    if (!large)
                        return fail(large.error());
                    continue;
                }
                columns.append(property);
                assignments.append(PersistentStore::quoted(property->name) + QStringLiteral(" = ?"));
                if (property->isToOne())
                    noteLinkTarget(object, *property);
            }
        }
        if (columns.isEmpty())
            mustExist.append({&entity, object->m_primaryKey});
        if (!columns.isEmpty()) {
            // Compared attributes are written only over the value this context read.
            QString conditions;
            QVariantList expected;
            for (const PropertyDescription *column : std::as_const(columns)) {
                if (column->isAttribute() && ComparedOnSave::isCompared(entity.name(), column->name)) {
                    conditions += QStringLiteral(" AND %1 IS ?").arg(PersistentStore::quoted(column->name));
                    expected.append(object->m_original->value(column->slot));
                }
            }
            // Only the changed columns are written: other contexts' changes to the rest of the row stay.
            auto statement = connection->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE Z_PK = ?%3")
                                                     .arg(PersistentStore::tableName(entity),
                                                          assignments.join(QStringLiteral(", ")), conditions));
            if (!statement)
                return fail(statement.error());
            int index = 1;
            for (const PropertyDescription *column : std::as_const(columns))
                statement.value()->bind(index++, columnValue(object, *column));
            statement.value()->bindInt64(index++, object->m_primaryKey);
            for (const QVariant &value : std::as_const(expected))
                statement.value()->bind(index++, value);
            Status status = run(statement.value());
            if (!status)
                return fail(status.error());
            if (sqlite3_changes(connection->handle()) == 0) {
                bool rowExists = false;
                if (!expected.isEmpty()) {
                    auto exists = connection->queryValue(
                        QStringLiteral("SELECT count(*) FROM %1 WHERE Z_PK = ?").arg(PersistentStore::tableName(entity)),
                        {qlonglong(object->m_primaryKey)});
                    rowExists = exists && exists.value().toLongLong() > 0;
                }
                connection->rollback();
                return conflictError(entity, !rowExists);
            }
        }
        HistoryChange change;
        change.entityName = entity.name();
        change.primaryKey = object->m_primaryKey;
        change.type = HistoryChange::Type::Update;
        change.updatedProperties = object->changedKeys();
        transaction.changes.append(change);
    }

    for (ManagedObject *object : deleted) {
        const EntityDescription &entity = object->entity();
        auto statement = connection->prepare(QStringLiteral("DELETE FROM %1 WHERE Z_PK = ?").arg(PersistentStore::tableName(entity)));
        if (!statement)
            return fail(statement.error());
        statement.value()->bindInt64(1, object->m_primaryKey);
        Status status = run(statement.value());
        if (!status)
            return fail(status.error());
        if (!entity.lazyAttributes().isEmpty()) {
            auto large = connection->prepare(QStringLiteral("DELETE FROM %1 WHERE owner = ?").arg(PersistentStore::largeDataTableName(entity)));
            if (!large)
                return fail(large.error());
            large.value()->bindInt64(1, object->m_primaryKey);
            Status removed = run(large.value());
            if (!removed)
                return fail(removed.error());
        }
        HistoryChange change;
        change.entityName = entity.name();
        change.primaryKey = object->m_primaryKey;
        change.type = HistoryChange::Type::Delete;
        if (const PropertyDescription *id = entity.property(u"id"); id && !object->m_values.empty())
            change.tombstone.insert(QStringLiteral("id"), uuidText(object->m_values.get(id->slot)));
        transaction.changes.append(change);
    }

    // A deleted object must take along every row that points at it; a row that this context did
    // not know of was added by another context or process meanwhile.
    for (ManagedObject *object : deleted) {
        for (const PropertyDescription *relationship : object->entity().toManyRelationships()) {
            if (!relationship->inverse)
                continue;
            auto referencing = connection->prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                                       .arg(PersistentStore::tableName(*relationship->destination),
                                                            PersistentStore::quoted(relationship->inverse->name)));
            if (!referencing)
                return fail(referencing.error());
            referencing.value()->bindInt64(1, object->m_primaryKey);
            const int rc = referencing.value()->step();
            const qint64 count = rc == SQLITE_ROW ? referencing.value()->columnInt64(0) : 0;
            referencing.value()->reset();
            if (rc != SQLITE_ROW)
                return fail(connection->error(rc));
            if (count > 0) {
                connection->rollback();
                return conflictError(object->entity(), false);
            }
        }
    }
    for (const auto &[entity, key] : std::as_const(mustExist)) {
        auto exists = connection->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE Z_PK = ?").arg(PersistentStore::tableName(*entity)));
        if (!exists)
            return fail(exists.error());
        exists.value()->bindInt64(1, key);
        const int rc = exists.value()->step();
        exists.value()->reset();
        if (rc == SQLITE_DONE) {
            connection->rollback();
            return conflictError(*entity, true);
        }
        if (rc != SQLITE_ROW)
            return fail(connection->error(rc));
    }

    {
        auto header = connection->prepare(QStringLiteral(
            "INSERT INTO Z_HISTORY_TX (timestamp, author, contextName, processToken, contextToken) VALUES (?, ?, ?, ?, ?)"));
        if (!header)
            return fail(header.error());
        header.value()->bindDouble(1, transaction.timestamp.secondsSinceReference());
        header.value()->bind(2, m_author.isNull() ? QVariant() : QVariant(m_author));
        header.value()->bind(3, m_name.isNull() ? QVariant() : QVariant(m_name));
        header.value()->bindText(4, transaction.processToken);
        header.value()->bindText(5, transaction.contextToken);
        Status status = run(header.value());
        if (!status)
            return fail(status.error());
        transaction.number = connection->lastInsertRowId();
        auto change = connection->prepare(QStringLiteral(
            "INSERT INTO Z_HISTORY_CHANGE (tx, entity, objectKey, changeType, updatedProperties, tombstone) "
            "VALUES (?, ?, ?, ?, ?, ?)"));
        if (!change)
            return fail(change.error());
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
            Status written = run(change.value());
            if (!written)
                return fail(written.error());
        }
    }

    Status committed = connection->commit();
    if (!committed)
        return fail(committed.error());

    // The store holds the changes now: objects take their permanent identities and become clean.
    SavedChanges saved;
    for (ManagedObject *object : inserted) {
        d->registry.remove(object->objectID());
        object->m_primaryKey = assigned.value(object);
        object->m_flags &= quint8(~ManagedObject::Inserted);
        d->registry.insert(object->objectID(), object);
        object->m_original.reset();
        if (object->m_toMany)
            std::fill(object->m_toMany->changed.begin(), object->m_toMany->changed.end(), false);
        d->releaseLazyValues(object);
        saved.inserted.append(object->objectID());
    }
    for (ManagedObject *object : updated) {
        saved.updated.append(object->objectID());
        saved.updatedProperties.insert(object->objectID(), object->changedKeys());
        object->m_original.reset();
        if (object->m_toMany)
            std::fill(object->m_toMany->changed.begin(), object->m_toMany->changed.end(), false);
        d->releaseLazyValues(object);
    }
    for (ManagedObject *object : deleted) {
        saved.deleted.append(object->objectID());
        object->m_flags |= ManagedObject::Gone;
        d->registry.remove(object->objectID());
        d->releaseLazyValues(object);
    }
    d->inserted.clear();
    d->updated.clear();
    d->deleted.clear();
    d->forgetDeletionEffects();
    transaction.objectIDNotification = saved;

    Q_EMIT didSave(saved);
    m_store->noteCommitted(transaction);
    return {};
}

// ---- Merging ------------------------------------------------------------------------------------

void ObjectContext::mergeChanges(const SavedChanges &changes)
{
    Q_ASSERT(isOnOwnThread());
    for (const ObjectID &id : changes.updated) {
        if (ManagedObject *object = d->registry.value(id))
            refreshObject(object, true);
    }
    for (const ObjectID &id : changes.deleted) {
        ManagedObject *object = d->registry.value(id);
        if (!object)
            continue;
        // Unsaved values of a record deleted elsewhere cannot be written any more.
        const bool hadUnsavedValues = object->isUpdated();
        if (object->m_flags & ManagedObject::Loaded) {
            for (const PropertyDescription *slot : object->entity().slots()) {
                if (slot->isToOne() && !object->isDeleted())
                    d->relink(object, *slot, d->toOneTarget(object, *slot), nullptr, false);
            }
        }
        d->forget(object);
        object->m_flags |= ManagedObject::Gone | ManagedObject::DeletedElsewhere | ManagedObject::Deleted
            | ManagedObject::Loaded;
        if (hadUnsavedValues)
            noteLostWrite(object);
        if (object->m_values.empty())
            d->markLoadedEmpty(object);
        d->pendingDeleted.insert(object);
    }
    processPendingChanges();
    Q_EMIT didMergeChanges(changes);
}
