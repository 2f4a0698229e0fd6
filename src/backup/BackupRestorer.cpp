// Writing a restore plan.
#include "backup/BackupRestorer.h"

#include "backup/BackupCoding.h"
#include "backup/BackupError.h"
#include "store/CalendarDays.h"
#include "store/EntityDescription.h"
#include "store/FetchRequest.h"
#include "store/ManagedObject.h"
#include "store/ObjectContext.h"
#include "store/Predicate.h"

#include <QScopeGuard>

namespace {

std::atomic<bool> restoreRunning { false };

bool stopRequested(const std::atomic<bool>* cancelled)
{
    return cancelled && cancelled->load();
}

// The values of one record as the store takes them: every attribute the manifest lists, absent
// ones empty; large values from their entries.
Result<QVariantMap> valuesOf(const BackupRecord& record, const EntityDescription& entity,
    const BackupManifest::EntityInfo* info, BackupArchive& archive)
{
    QVariantMap values;
    const QUuid id = QUuid::fromString(record.id);
    if (id.isNull())
        return BackupError::notABackup();
    values.insert(QStringLiteral("id"), id);
    const QStringList attributes = info ? info->attributes : record.attributes.keys();
    for (const QString& name : attributes) {
        const PropertyDescription* attribute = entity.property(name);
        if (!attribute || !attribute->isAttribute())
            return BackupError::newerVersion(archive.manifest().appVersion);
        const auto found = record.attributes.constFind(name);
        if (found == record.attributes.cend()) {
            values.insert(name, QVariant());
            continue;
        }
        BackupValue value = *found;
        if (value.kind == BackupValue::Kind::file) {
            Result<QByteArray> bytes = archive.referencedFile(value.text);
            if (!bytes)
                return bytes.error();
            value = BackupValue::ofBytes(std::move(bytes).value());
        }
        Result<QVariant> decoded = BackupCoding::decodeValue(value, attribute->type, entity.name(), name);
        if (!decoded)
            return decoded.error();
        values.insert(name, *decoded);
    }
    return values;
}

} // namespace

int BackupRestoreResult::totalInserted() const
{
    int total = 0;
    for (int count : inserted)
        total += count;
    return total;
}

namespace BackupRestorer {

bool isRestoring()
{
    return restoreRunning.load();
}

BackupRestoreResult restore(const BackupRestorePlan& plan, BackupArchive& archive, ObjectContext& context,
    const ObjectModel& model, const Progress& progress, const std::atomic<bool>* cancelled)
{
    BackupRestoreResult result;
    bool expected = false;
    if (!restoreRunning.compare_exchange_strong(expected, true)) {
        result.failure = BackupError::cancelled();
        return result;
    }
    const auto release = qScopeGuard([] { restoreRunning.store(false); });
    context.setTransactionAuthor(QString::fromLatin1(transactionAuthor));
    context.userInfo().insert(QString::fromLatin1(CalendarDays::preservesStoredValues), true);
    auto fail = [&](const Error& error) {
        context.rollback();
        context.reset();
        result.inserted.clear();
        result.failure = error;
        return result;
    };

    // Presence is checked again: a record that reached the store since the plan is not written twice.
    QHash<QString, QSet<QString>> planned;
    for (const BackupRestorePlan::EntityPlan& entityPlan : plan.entities)
        for (const BackupRecord& record : entityPlan.inserts)
            planned[entityPlan.name].insert(record.id);
    QHash<QString, QList<BackupRecord>> ids;
    for (auto it = planned.cbegin(); it != planned.cend(); ++it)
        ids.insert(it.key(), {});
    Result<RestoreStoreState> now = readStoreState(context, model, ids);
    if (!now)
        return fail(now.error());

    const qsizetype total = std::max<qsizetype>(plan.totalInserts(), 1);
    qsizetype done = 0;
    // Record id → object, per entity: the restored objects, for the links between them.
    QHash<QString, QHash<QString, ManagedObject*>> objects;
    QList<std::pair<ManagedObject*, const BackupRecord*>> linked;
    for (const BackupRestorePlan::EntityPlan& entityPlan : plan.entities) {
        const EntityDescription* entity = model.entity(entityPlan.name);
        if (!entity)
            return fail(BackupError::newerVersion(plan.manifest.appVersion));
        const BackupManifest::EntityInfo* info = plan.manifest.entityInfo(entityPlan.name);
        const QSet<QString> present = now->identities.value(entityPlan.name);
        for (const BackupRecord& record : entityPlan.inserts) {
            if (stopRequested(cancelled))
                return fail(BackupError::cancelled());
            if (present.contains(record.id))
                continue;
            Result<QVariantMap> values = valuesOf(record, *entity, info, archive);
            if (!values)
                return fail(values.error());
            ManagedObject* object = context.insertObject(*entity, *values);
            objects[entityPlan.name].insert(record.id, object);
            if (!record.relationships.isEmpty())
                linked.append({ object, &record });
            result.inserted[entityPlan.name] += 1;
            if (progress)
                progress(double(++done) / double(total) * 0.9);
        }
    }

    // Targets that were in the store before, fetched once per destination entity.
    QHash<QString, QSet<QString>> wanted;
    for (const auto& [object, record] : std::as_const(linked))
        for (auto it = record->relationships.cbegin(); it != record->relationships.cend(); ++it)
            if (const PropertyDescription* relationship = object->entity().property(it.key());
                relationship && relationship->isToOne() && relationship->destination
                && !objects.value(relationship->destination->name()).contains(it.value()))
                wanted[relationship->destination->name()].insert(it.value());
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const EntityDescription* destination = model.entity(it.key());
        QVariantList uuids;
        for (const QString& id : *it)
            uuids.append(QUuid::fromString(id));
        FetchRequest request(*destination);
        request.where(Predicate::in(QStringLiteral("id"), uuids));
        Result<QList<ManagedObject*>> existing = context.fetch(request);
        if (!existing)
            return fail(existing.error());
        for (ManagedObject* object : *existing)
            objects[it.key()].insert(BackupCoding::uuidText(object->value(u"id").toUuid()), object);
    }
    for (const auto& [object, record] : std::as_const(linked)) {
        for (auto it = record->relationships.cbegin(); it != record->relationships.cend(); ++it) {
            const PropertyDescription* relationship = object->entity().property(it.key());
            if (!relationship || !relationship->isToOne() || !relationship->destination)
                return fail(BackupError::newerVersion(plan.manifest.appVersion));
            // A target that is neither restored nor in the store leaves the relationship empty.
            if (ManagedObject* target = objects.value(relationship->destination->name()).value(it.value()))
                object->setValue(*relationship, QVariant::fromValue(target));
        }
    }

    if (stopRequested(cancelled))
        return fail(BackupError::cancelled());
    if (Status saved = context.saveIfChanged(); !saved)
        return fail(saved.error());
    context.reset();
    if (progress)
        progress(1.0);
    return result;
}

} // namespace BackupRestorer
