// A scratch pad of stored objects on one thread: its queue, identity, objects and merges.
#include "store/ObjectContext.h"

#include "store/ObjectContextPrivate.h"
#include "store/EnclosingTransaction.h"

#include <QSemaphore>
#include <QThread>

using ObjectContextDetail::faultBatchSize;

// The four lists are searched in turn, up to the first match. Without subentities the descriptions
// are compared by address, so an object of a derived entity does not count.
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

// The lists are joined as they are, without removing duplicates: an object whose row proves
// missing during a refresh is noted both as refreshed and as deleted, and can appear twice.
QList<ManagedObject *> ObjectChanges::all() const
{
    return inserted + updated + deleted + refreshed;
}

ObjectContext::ObjectContext(PersistentStore *store, Concurrency concurrency, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>()), m_store(store), m_concurrency(concurrency),
      m_contextToken(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    d->q = this;
    // The queue object has no parent, since Qt does not move a QObject that has one to another
    // thread. The thread it lives on is the context's own; without a private queue that is the
    // constructing thread.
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
    // Work under way on the context's thread stops at its next batch rather than hold the owner.
    requestStop();
    if (d->thread) {
        // quit() lets the block now running finish, and wait() returns once the thread has ended,
        // so that no block touches the state freed below. A private-queue context must be
        // destroyed from another thread, as a thread cannot wait for itself.
        d->thread->quit();
        d->thread->wait();
        delete d->thread;
    }
    delete d->queue;
    // The arena asks each object's entity for its size while it clears, so the entity descriptions
    // must still exist here.
    d->arena.clear();
    d->connection.reset();
    // A transaction still open was undone with the connection; the store's other contexts may save.
    d->holdLongWrite(false);
}

// Returns at once, also on the context's own thread: the block runs when control is back in the
// event loop, after those posted before it. What it captures must live until then.
void ObjectContext::perform(std::function<void()> block)
{
    QMetaObject::invokeMethod(d->queue, std::move(block), Qt::QueuedConnection);
}

void ObjectContext::performAndWait(const std::function<void()> &block)
{
    // On the own thread the block runs directly. Queued, it would never start, as the thread that
    // should run it would be waiting in acquire().
    if (isOnOwnThread()) {
        block();
        return;
    }
    QSemaphore done;
    // Capturing by reference works because this frame stays until release(). The thread of the
    // queue must be running its event loop, or the caller keeps waiting.
    QMetaObject::invokeMethod(d->queue, [&block, &done] {
        block();
        done.release();
    }, Qt::QueuedConnection);
    done.acquire();
}

// The queue's thread is compared, not that of the context itself: with a private queue the context
// remains a QObject of the thread that constructed it.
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
    ManagedObject *object = d->arena.make(entity, this);
    object->m_temporaryNumber = d->nextTemporary++;
    // There is no row to read for a new object, so it counts as loaded from the start and
    // fireFault() leaves it alone. The same holds for its slots, lazy ones included.
    object->m_flags = ManagedObject::Loaded | ManagedObject::Inserted;
    object->m_values.assign(entity.slotCount());
    object->m_loadedSlots.assign(size_t(entity.slotCount()), true);
    d->registry.insert(object->objectID(), object);
    // The number keeps the order of insertion, which the pointers used as keys say nothing about.
    d->inserted.insert(object, d->nextInsertOrder++);
    d->pendingInserted.insert(object);
    d->scheduleProcessing();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object->setValue(it.key(), it.value());
    // An object that arrives with its identity (a restored record) keeps exactly its values.
    const PropertyDescription *idProperty = entity.property(u"id");
    // awakeFromInsert() runs only if the identity is made here. With empty values an entity that
    // has an "id" gets a new UUID and the call; with a valid "id" among the values it gets
    // neither, and an entity without that property does not get the call either.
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
    // The check for Deleted also ends the recursion: a cascade that leads back to an object
    // already being deleted stops here, as the flag is set before the relationships are followed.
    if (!object || object->m_context != this || object->isDeleted() || !object->isValid())
        return;
    // The row is read before anything is unlinked, because the to-one targets needed below stand
    // in its slots.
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
    // False for an object that was only inserted: it is Gone by now and cannot be brought back, so
    // nothing is recorded for undoing its deletion.
    const bool undoable = object->isDeleted() && object->isValid();
    for (const PropertyDescription *slot : entity.slots()) {
        if (!slot->isToOne())
            continue;
        if (ManagedObject *owner = d->toOneTarget(object, *slot)) {
            // Noted before relink(), while the flag still tells the state before this deletion. An
            // owner whose relationship was already changed is left out, so that undoing the
            // deletion does not wipe that earlier change.
            if (undoable && slot->inverse && slot->inverse->isToMany()
                && !owner->toManyState().changed[size_t(slot->inverse->toManyIndex)])
                d->markedBy.insert(object, {owner, slot->inverse->toManyIndex});
            d->relink(object, *slot, owner, nullptr, true);
        }
    }
    for (const PropertyDescription *relationship : entity.toManyRelationships()) {
        // A copy, because toManyMembers() returns the cached list itself, and the deletions and
        // unlinking in the loop can alter or drop it.
        const QList<ManagedObject *> members = toManyMembers(object, *relationship);
        for (ManagedObject *member : members) {
            if (relationship->deleteRule == DeleteRule::Cascade) {
                if (member->isDeleted())
                    continue;
                // Points from the deleted member to what deleted it, for refreshObject() to follow
                // back. A member that was already deleted is skipped above and keeps the cause it
                // has, if any.
                if (undoable)
                    d->cascadeCause.insert(member, object);
                deleteObject(member);
                continue;
            }
            // Under any other rule, or without an inverse to empty, the member is left as it is.
            if (relationship->deleteRule != DeleteRule::Nullify || !relationship->inverse)
                continue;
            // A member read as a fault (after an undone deletion, a refresh or a fetch) holds its
            // link in the store only: it is read before the link is compared.
            fireFault(member);
            // The link is emptied only if it still leads here. It is recorded first, so that
            // undoing the deletion can set it again; setToOne() then treats the emptying as an
            // ordinary unsaved change of the member.
            if (member->isValid() && d->toOneTarget(member, *relationship->inverse) == object) {
                if (undoable)
                    d->emptiedBy.insert(object, {member, relationship->inverse});
                setToOne(member, *relationship->inverse, nullptr);
            }
        }
    }
    // Comes last, as the loops above still use the object's slots and member lists.
    if (!object->isValid())
        d->releaseGoneObject(object);
}

ManagedObject *ObjectContext::objectWithID(const ObjectID &id)
{
    if (id.isNull())
        return nullptr;
    // The registry is asked first, so that an identity already known here leads to the same object
    // again.
    if (ManagedObject *object = d->registry.value(id))
        return object;
    // A temporary identity has no row, so a miss in the registry is final.
    if (id.isTemporary())
        return nullptr;
    return d->objectForKey(*id.entity(), id.primaryKey());
}

Result<ManagedObject *> ObjectContext::existingObject(const ObjectID &id)
{
    // The object found may be a fault whose row no longer exists. Only reading it shows that, so
    // validity is checked after fireFault(); an unknown identity and a missing row give the same
    // error.
    ManagedObject *object = objectWithID(id);
    if (object)
        fireFault(object);
    if (!object || !object->isValid())
        return Error::store(StoreErrorCode::ObjectGone, QStringLiteral("Das Objekt existiert nicht mehr."));
    return object;
}

ManagedObject *ObjectContext::registeredObject(const ObjectID &id) const { return d->registry.value(id); }

QList<ManagedObject *> ObjectContext::registeredObjects() const { return d->registry.values(); }
qsizetype ObjectContext::registeredObjectCount() const
{
    return d->registry.size();
}

QList<ManagedObject *> ObjectContext::insertedObjects() const { return d->insertedInOrder(); }
QList<ManagedObject *> ObjectContext::updatedObjects() const { return d->updated.values(); }
QList<ManagedObject *> ObjectContext::deletedObjects() const { return d->deleted.values(); }

bool ObjectContext::hasChanges() const
{
    // A write lost to a deletion elsewhere does not count here; hasLostChanges() tells of it.
    return !d->inserted.isEmpty() || !d->updated.isEmpty() || !d->deleted.isEmpty();
}

void ObjectContext::processPendingChanges()
{
    // Cleared first, so that a change made by a receiver of the signal below can schedule another
    // pass.
    d->processScheduled = false;
    ObjectChanges changes;
    for (ManagedObject *object : std::as_const(d->pendingInserted)) {
        if (object->isInserted())
            changes.inserted.append(object);
    }
    // The present state decides which list an object goes to: one that was changed and then
    // deleted before this pass is reported as deleted and not as updated.
    for (ManagedObject *object : std::as_const(d->pendingUpdated)) {
        if (!object->isInserted() && !object->isDeleted() && !d->pendingInserted.contains(object))
            changes.updated.append(object);
    }
    for (ManagedObject *object : std::as_const(d->pendingDeleted))
        changes.deleted.append(object);
    for (ManagedObject *object : std::as_const(d->pendingRefreshed)) {
        // An object noted both as changed and as refreshed is left out of the refreshed ones.
        if (!d->pendingUpdated.contains(object))
            changes.refreshed.append(object);
    }
    // Emptied before the signal goes out: what a receiver changes is then collected for the next
    // pass instead of being cleared unreported.
    d->pendingInserted.clear();
    d->pendingUpdated.clear();
    d->pendingDeleted.clear();
    d->pendingRefreshed.clear();
    if (!changes.isEmpty())
        Q_EMIT objectsDidChange(changes);
}

void ObjectContext::noteLostWrite(ManagedObject *object)
{
    // Only the first loss is kept, and of it only the entity, which does not depend on the
    // object's memory. Objects deleted by this context do not carry the flag and are ignored.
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
    // A new object is reported as inserted and never refreshed: its changes need no note.
    if (object->isInserted())
        return;
    // A change can also end the object's updated state. It then leaves the set of objects to save,
    // but is still reported as changed.
    if (object->isUpdated())
        d->updated.insert(object);
    else
        d->updated.remove(object);
    d->pendingUpdated.insert(object);
    d->scheduleProcessing();
}

void ObjectContext::fireFault(ManagedObject *object)
{
    if (object->m_flags & ManagedObject::Loaded)
        return;
    Q_ASSERT(isOnOwnThread());
    QList<ManagedObject *> batch = {object};
    // Objects fetched together are read together. For a fault at index 10 the search starts at 11
    // and goes on until the batch holds faultBatchSize objects or the list ends; those before it
    // are not looked at. Objects already loaded, without a primary key or no longer valid are
    // passed over.
    if (object->m_faultBatch) {
        const QList<ManagedObject *> &neighbours = object->m_faultBatch->objects;
        for (qsizetype i = object->m_faultBatchIndex + 1; i < neighbours.size() && batch.size() < faultBatchSize; ++i) {
            ManagedObject *neighbour = neighbours.at(i);
            if (!(neighbour->m_flags & ManagedObject::Loaded) && neighbour->m_primaryKey && neighbour->isValid())
                batch.append(neighbour);
        }
    }
    // The shared list is let go only now, as the loop above holds a reference into it. Each member
    // leaves it before its row is read.
    for (ManagedObject *member : batch) {
        member->m_faultBatch.reset();
        member->m_faultBatchIndex = -1;
    }
    d->loadRows(object->entity(), batch);
}

void ObjectContext::loadLazyValue(ManagedObject *object, int slot)
{
    const PropertyDescription &property = *object->entity().slots()[size_t(slot)];
    // Marked before the read and whatever it yields, so that a missing value is not looked up
    // again at each access.
    object->m_loadedSlots.set(size_t(slot), true);
    object->m_values.set(slot, committedValueFromStore(object, property));
}

QVariant ObjectContext::committedValueFromStore(ManagedObject *object, const PropertyDescription &property)
{
    // An invalid QVariant stands for several cases alike: no connection, an object never saved
    // (primary key 0), a statement that cannot be prepared, and no row for this attribute.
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
    // Ends the read: SQLite keeps it open for as long as a stepped statement is not reset.
    statement.value()->reset();
    return value;
}

void ObjectContext::setToOne(ManagedObject *object, const PropertyDescription &property, ManagedObject *target)
{
    Q_ASSERT(isOnOwnThread());
    // Objects live in their context's arena, so a link across contexts would dangle as soon as the
    // other one is reset.
    if (target && target->m_context != this) {
        qCWarning(lcStore) << "Beziehung zu einem Objekt eines anderen Kontexts abgelehnt:" << property.name;
        return;
    }
    // The change is dropped without an error to the caller; if the object was deleted elsewhere,
    // it is remembered as a lost write.
    if (!object->isValid()) {
        noteLostWrite(object);
        return;
    }
    // The old target is known only once the row is read, and relink() needs it.
    fireFault(object);
    ManagedObject *old = d->toOneTarget(object, property);
    if (old == target)
        return;
    object->setSlotValue(property.slot, target ? QVariant::fromValue(target) : QVariant());
    // The last argument is true where this context changes the link itself, and false where a
    // refresh or merge only brings the member lists in line.
    d->relink(object, property, old, target, true);
}

// The reference leads into the owner's cache and holds until that list is dropped or changed, so a
// caller that alters links while iterating needs a copy. An unset entry means not yet determined,
// which differs from an empty list.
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
    // An owner that was never saved has no rows pointing to it; its members come from the unsaved
    // objects below alone.
    if (connection && owner->m_primaryKey) {
        auto statement = connection->prepare(QStringLiteral("SELECT Z_PK FROM %1 WHERE %2 = ?")
                                                 .arg(PersistentStore::tableName(destination),
                                                      PersistentStore::quoted(inverse.name)));
        if (statement) {
            statement.value()->bindInt64(1, owner->m_primaryKey);
            // The keys are collected first, so that the statement is finished and reset before
            // objects are looked up or made for them.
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
    // Say the store names A and B, A was moved to another owner without saving, and C was inserted
    // for this one. A is dropped, B is kept and C is appended, which gives B, C.
    QList<ManagedObject *> kept;
    kept.reserve(members.size());
    for (ManagedObject *member : std::as_const(members)) {
        if (!member->isValid() || member->isDeleted())
            continue;
        // Only a loaded member can have an unsaved link. For a fault the query has just given the
        // stored one, so it is kept without being read.
        if ((member->m_flags & ManagedObject::Loaded) && d->toOneTarget(member, inverse) != owner)
            continue;
        kept.append(member);
    }
    for (ManagedObject *candidate : std::as_const(candidates)) {
        if (&candidate->entity() != &destination || candidate->isDeleted() || !candidate->isValid())
            continue;
        // An updated object may already have come from the store; it must not be listed twice.
        if (d->toOneTarget(candidate, inverse) == owner && !kept.contains(candidate))
            kept.append(candidate);
    }
    cached = std::move(kept);
    return *cached;
}

void ObjectContext::refreshObject(ManagedObject *object, bool mergeChanges)
{
    Q_ASSERT(isOnOwnThread());
    // An inserted object has no stored state to return to.
    if (!object || object->m_context != this || object->isInserted() || !object->isValid())
        return;
    if (mergeChanges || !object->isDeleted()) {
        refreshSingleObject(object, mergeChanges);
        return;
    }
    // A deletion is one change with everything its cascade deleted: undoing any part of it
    // undoes all of it, from the object whose deletion started it.
    ManagedObject *root = object;
    // If a customer's deletion took an order with it, and the order's a line, refreshing the line
    // climbs from line to order to customer. The climb stops at a cause that is itself no longer
    // deleted.
    while (ManagedObject *cause = d->cascadeCause.value(root)) {
        if (!cause->isDeleted() || !cause->isValid())
            break;
        root = cause;
    }
    QList<ManagedObject *> group = {root};
    // Walked by index, because the list grows during the loop: from the customer it collects the
    // order, then from the order the line.
    for (qsizetype i = 0; i < group.size(); ++i) {
        for (auto it = d->cascadeCause.cbegin(); it != d->cascadeCause.cend(); ++it) {
            if (it.value() == group.at(i) && !group.contains(it.key()))
                group.append(it.key());
        }
    }
    // All objects of the group are brought back before links are restored, as the second pass
    // skips those still deleted.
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
            if (!linked->isValid() || linked->isDeleted())
                continue;
            fireFault(linked);
            // A member that has been given another target since keeps it.
            if (d->toOneTarget(linked, *link.property))
                continue;
            linked->setSlotValue(link.property->slot, QVariant::fromValue(member));
            d->relink(linked, *link.property, nullptr, member, false);
        }
        for (const Private::MarkedRelationship &mark : d->markedBy.values(member)) {
            ManagedObject *owner = mark.owner;
            // Removes the mark left by the deletion and drops the cached list, so that
            // toManyMembers() determines it afresh.
            if (owner->m_toMany) {
                owner->m_toMany->changed[size_t(mark.toManyIndex)] = false;
                owner->m_toMany->members[size_t(mark.toManyIndex)].reset();
            }
            // The mark may have been all that made the owner count as updated, so its place in the
            // set is decided again.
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
    // A fault holds no values to replace; dropping its member lists was enough.
    if (!(object->m_flags & ManagedObject::Loaded))
        return;
    if (!hasValueChanges && !wasDeleted) {
        // Nothing unsaved in the row: it becomes a fault and is read again when next used.
        object->m_values.clear();
        object->m_loadedSlots.clear();
        object->m_flags &= quint8(~ManagedObject::Loaded);
        if (!object->isUpdated())
            d->updated.remove(object);
        return;
    }

    // Remember the present to-one targets to move cached member lists afterwards.
    std::vector<ManagedObject *> oldTargets(size_t(entity.slotCount()), nullptr);
    // Read before the values are cleared. A deleted object was already unlinked from its targets,
    // so its old targets stay null and relink() below only adds it.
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
    object->m_loadedSlots.clear();
    d->loadRows(entity, {object});
    // The row has gone from the store in the meantime: the object is reported as deleted, and
    // there is nothing to merge.
    if (!object->isValid()) {
        d->pendingDeleted.insert(object);
        return;
    }
    if (mergeChanges && original) {
        // Unsaved values win over the stored ones, property by property.
        auto merged = std::make_unique<QHash<int, QVariant>>();
        // If 10 was changed to 12 here and the store now holds 15, the object keeps 12 and 15
        // becomes its original value. If the store holds 12 as well, no change is left for that
        // slot. A lazy value stays marked as changed without a comparison.
        for (auto it = original->cbegin(); it != original->cend(); ++it) {
            const int slot = it.key();
            const PropertyDescription &property = *entity.slots()[size_t(slot)];
            const QVariant stored = object->m_values.get(slot);
            const QVariant kept = keptValues.get(slot);
            object->m_values.set(slot, kept);
            object->m_loadedSlots.set(size_t(slot), true);
            if (property.isLazy || stored != kept)
                merged->insert(slot, property.isLazy ? QVariant() : stored);
        }
        if (!merged->isEmpty())
            object->m_original = std::move(merged);
    }
    // After the merge, so that the targets compared are those the object ends up with, a kept
    // unsaved one included.
    for (const PropertyDescription *slot : entity.slots()) {
        if (slot->isToOne())
            d->relink(object, *slot, oldTargets[size_t(slot->slot)], d->toOneTarget(object, *slot), false);
    }
    // Asked only after the remaining originals are in place, since the object was taken out of the
    // set above.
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
    // take() removes the request, so it is acted on once. The enclosing transaction is undone
    // first, so that the refreshes below read the rows as they are afterwards.
    if (m_userInfo.take(QString::fromLatin1(EnclosingTransaction::requestKey)).toString() == QLatin1String("rollback"))
        d->rollBackEnclosingTransaction();
    d->lostWrite = nullptr;
    for (ManagedObject *object : d->insertedInOrder())
        deleteObject(object);
    // Gathered after the inserted objects are gone, as deleting those can change the objects
    // linked to them. It is a copy, because refreshing alters both sets.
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
    // Whatever holds pointers to the objects is emptied before the arena destroys them. Changes
    // still pending are dropped without a signal, and pointers kept by callers are invalid
    // afterwards.
    d->registry.clear();
    d->inserted.clear();
    d->updated.clear();
    d->deleted.clear();
    d->pendingInserted.clear();
    d->pendingUpdated.clear();
    d->pendingDeleted.clear();
    d->pendingRefreshed.clear();
    d->forgetDeletionEffects();
    d->arena.clear();
}

// ---- Merging ------------------------------------------------------------------------------------

void ObjectContext::mergeChanges(const SavedChanges &changes)
{
    Q_ASSERT(isOnOwnThread());
    // Objects this context has not registered need no refresh. For the others, unsaved values are
    // kept over the newly stored ones.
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
        // Takes the object out of the member lists of its targets while its slots can still be
        // read. A fault has no link at hand to follow.
        if (object->m_flags & ManagedObject::Loaded) {
            for (const PropertyDescription *slot : object->entity().slots()) {
                if (slot->isToOne() && !object->isDeleted())
                    d->relink(object, *slot, d->toOneTarget(object, *slot), nullptr, false);
            }
        }
        d->forget(object);
        // The object leaves the registry but its memory stays in the arena, so pointers to it can
        // still be asked about its state. Loaded is set so that fireFault() does not look for a
        // row that is gone.
        object->m_flags |= ManagedObject::Gone | ManagedObject::DeletedElsewhere | ManagedObject::Deleted
            | ManagedObject::Loaded;
        // Has to follow the flags, as noteLostWrite() tests DeletedElsewhere.
        if (hadUnsavedValues)
            noteLostWrite(object);
        // A former fault now counts as loaded without having any slot values.
        if (object->m_values.empty())
            d->markLoadedEmpty(object);
        d->pendingDeleted.insert(object);
    }
    // Run directly instead of being scheduled, so that receivers get objectsDidChange, if there is
    // anything to report, before didMergeChanges.
    processPendingChanges();
    Q_EMIT didMergeChanges(changes);
}

