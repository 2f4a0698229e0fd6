// The one save path every subsystem follows: snapshot, change, save if changed, roll back on failure.
#include "store/CalendarDays.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <QSet>

namespace {

// A copy of a value as a snapshot keeps it: member lists of to-many relationships are copied.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // To-many members are compared as sets: [A, B] equals [B, A], so a different order alone is no
    // change to undo.
    const QMetaType list = QMetaType::fromType<QList<ManagedObject *>>();
    if (a.metaType() == list && b.metaType() == list) {
        const QList<ManagedObject *> x = a.value<QList<ManagedObject *>>();
        const QList<ManagedObject *> y = b.value<QList<ManagedObject *>>();
        return QSet<ManagedObject *>(x.cbegin(), x.cend()) == QSet<ManagedObject *>(y.cbegin(), y.cend());
    }
    // An absent value equals only another absent one.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a == b;
}

bool sameValues(const QVariantMap &a, const QVariantMap &b)
{
    if (a.size() != b.size())
        return false;
    // With equal sizes, finding each key of `a` in `b` proves that the keys are the same.
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.cend() || !sameValue(it.value(), other.value()))
            return false;
    }
    return true;
}

QStringList persistentPropertyNames(const EntityDescription &entity)
{
    QStringList names;
    for (const PropertyDescription &property : entity.properties())
        names.append(property.name);
    return names;
}

} // namespace

bool ObjectContext::hasPendingChanges()
{
    processPendingChanges();
    return hasChanges();
}

Status ObjectContext::saveIfChanged()
{
    // Lost changes call for a save even when nothing is pending.
    if (!hasPendingChanges() && !hasLostChanges())
        return {};
    // Tested after the return above, so a context without a store still succeeds when it has
    // nothing to save.
    if (!hasLoadedStore())
        return SaveFailure(SaveFailure::Cause::StoreUnavailable).toError();
    // Before save(), so that what it changes is written along.
    CalendarDays::normalize(*this);
    return save();
}

ChangeSnapshot ObjectContext::changeSnapshot()
{
    processPendingChanges();
    ChangeSnapshot snapshot;
    // Updated objects keep just their changed values; inserted ones, below, keep all their
    // persistent properties.
    for (ManagedObject *object : updatedObjects()) {
        if (!object->isDeleted())
            snapshot.updatedValues.insert(object, object->changedValues());
    }
    for (ManagedObject *object : insertedObjects()) {
        if (!object->isDeleted())
            snapshot.insertedValues.insert(object, object->dictionaryWithValues(persistentPropertyNames(object->entity())));
    }
    // Shared by pointer: the block marks the turn for each copy of the snapshot and can still run
    // after the snapshot is gone. rollBack() reads the mark to decide how much it restores.
    std::shared_ptr<ChangeSnapshot::Turn> turn = snapshot.turn;
    perform([turn] { turn->hasEnded = true; });
    // All objects with unsaved changes at this moment, deleted ones included. rollBack() treats an
    // object outside this set as touched only since.
    for (ManagedObject *object : insertedObjects())
        snapshot.objects.insert(object);
    for (ManagedObject *object : updatedObjects())
        snapshot.objects.insert(object);
    for (ManagedObject *object : deletedObjects())
        snapshot.objects.insert(object);
    return snapshot;
}

void ObjectContext::rollBack(const ChangeSnapshot &snapshot)
{
    processPendingChanges();
    forgetLostWrite();
    // Objects inserted since the snapshot are deleted; those it knows stay.
    for (ManagedObject *object : insertedObjects()) {
        if (!snapshot.objects.contains(object) && !object->isDeleted())
            deleteObject(object);
    }
    processPendingChanges();
    // Objects that had unsaved changes at the snapshot and were deleted since: the deletion is
    // undone whether or not the turn has ended, and they keep the changes they had.
    QList<ManagedObject *> deletedSince;
    for (ManagedObject *object : deletedObjects()) {
        if (snapshot.updatedValues.contains(object))
            deletedSince.append(object);
    }
    // The joined list is separate from the context's own collections, which refreshing may alter
    // during the loop.
    const QList<ManagedObject *> changed = updatedObjects() + deletedObjects();
    for (ManagedObject *object : changed) {
        // These had no unsaved changes at the snapshot, so dropping their present ones is the
        // whole undo.
        if (!snapshot.objects.contains(object))
            refreshObject(object, false);
    }
    for (ManagedObject *object : std::as_const(deletedSince)) {
        // Refresh first, then put the kept values on top; in the other order the refresh would
        // discard them.
        if (object->isDeleted())
            refreshObject(object, false);
        restoreValues(snapshot.updatedValues.value(object), object);
    }
    processPendingChanges();
    // After the turn has ended, the values of objects that were already changed or inserted at the
    // snapshot stay as they are now, apart from the deletions undone above.
    if (snapshot.turn->hasEnded)
        return;

    for (auto it = snapshot.updatedValues.cbegin(); it != snapshot.updatedValues.cend(); ++it) {
        ManagedObject *object = it.key();
        // The snapshot holds plain object pointers, and an object may have left this context
        // since.
        if (object->managedObjectContext() != this || !object->isValid())
            continue;
        if (object->isDeleted()) {
            refreshObject(object, false);
            restoreValues(it.value(), object);
            continue;
        }
        // An object still as it was is left alone, sparing a refresh and a round of setValue()
        // calls.
        if (sameValues(object->changedValues(), it.value()))
            continue;
        refreshObject(object, false);
        restoreValues(it.value(), object);
    }
    for (auto it = snapshot.insertedValues.cbegin(); it != snapshot.insertedValues.cend(); ++it) {
        // No refresh here: the snapshot holds every persistent property of an inserted object, so
        // setting those values is enough.
        ManagedObject *object = it.key();
        if (object->managedObjectContext() != this || object->isDeleted() || !object->isValid())
            continue;
        // Compares just the properties the snapshot kept, by asking the object for the same keys.
        if (sameValues(object->dictionaryWithValues(it.value().keys()), it.value()))
            continue;
        restoreValues(it.value(), object);
    }
    processPendingChanges();
}

void ObjectContext::restoreValues(const QVariantMap &values, ManagedObject *object)
{
    // A related object may have been deleted or have left the context since the snapshot; linking
    // to it again would bring back a dead reference.
    auto usable = [this](ManagedObject *candidate) {
        return candidate && candidate->managedObjectContext() == this && !candidate->isDeleted() && candidate->isValid();
    };
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant &value = it.value();
        if (!value.isValid()) {
            object->setValue(it.key(), QVariant());
        } else if (value.metaType() == QMetaType::fromType<QList<ManagedObject *>>()) {
            QList<ManagedObject *> members;
            // Unusable members are left out and the rest keep their order: [A, B, C] with B
            // deleted becomes [A, C].
            for (ManagedObject *member : value.value<QList<ManagedObject *>>()) {
                if (usable(member))
                    members.append(member);
            }
            object->setValue(it.key(), QVariant::fromValue(members));
        } else if (value.metaType() == QMetaType::fromType<ManagedObject *>()) {
            ManagedObject *target = value.value<ManagedObject *>();
            // A to-one relationship whose target is gone is set to no value.
            object->setValue(it.key(), usable(target) ? value : QVariant());
        } else {
            object->setValue(it.key(), value);
        }
    }
}
