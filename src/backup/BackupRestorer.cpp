// Writing a restore plan.
#include "backup/BackupRestorer.h"

#include "backup/BackupCoding.h"
#include "backup/BackupError.h"
#include "store/CalendarDays.h"
#include "store/EnclosingTransaction.h"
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
        return BackupError::damaged(Error(QString::fromLatin1(BackupError::domain), 0, QStringLiteral("record id")));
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

// Whether the store, as it is now, would make another plan of the planned records: one that leaves
// out more than what is present meanwhile, or that gives any of them another number.
std::optional<Error> changedSincePlan(const BackupRestorePlan& plan, const RestoreStoreState& store, const ObjectModel& model)
{
    QHash<QString, QList<BackupRecord>> records;
    for (const BackupRestorePlan::EntityPlan& entityPlan : plan.entities)
        records.insert(entityPlan.name, entityPlan.inserts);
    Result<BackupRestorePlan> again = BackupRestorer::makePlan(QDateTime::currentDateTime(), store, model, records, plan.manifest);
    if (!again)
        return again.error();
    for (const BackupRestorePlan::EntityPlan& entityPlan : plan.entities) {
        const BackupRestorePlan::EntityPlan* fresh = again->entity(entityPlan.name);
        if (!fresh || !fresh->skippedNumbers.isEmpty() || !fresh->renumbered.isEmpty() || !fresh->renumberedDebitors.isEmpty())
            return BackupError::storeChanged();
        const QSet<QString> present = store.identities.value(entityPlan.name);
        QSet<QString> expected;
        for (const BackupRecord& record : entityPlan.inserts)
            if (!present.contains(record.id))
                expected.insert(record.id);
        QSet<QString> kept;
        for (const BackupRecord& record : fresh->inserts)
            kept.insert(record.id);
        if (kept != expected)
            return BackupError::storeChanged();
    }
    return std::nullopt;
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

qint64 estimatedSize(const BackupRecord& record, BackupArchive& archive)
{
    qint64 size = 0;
    for (const BackupValue& value : record.attributes) {
        if (value.kind == BackupValue::Kind::file) {
            const ZipArchiveReader::Entry* entry = archive.reader().entry(value.text);
            size += entry ? qint64(std::min<quint64>(entry->size, quint64(BackupArchive::fileReferenceLimit))) : 0;
        } else if (value.kind == BackupValue::Kind::base64) {
            size += value.bytes.size();
        } else {
            size += 16 + value.text.size() * 2;
        }
    }
    return size;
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
    // Every batch is saved inside one transaction of the store: memory is bounded by the batch, and
    // the store takes all of the restore or none of it. Other writers wait until it ends.
    if (Status begun = EnclosingTransaction::begin(context); !begun) {
        result.failure = begun.error();
        return result;
    }
    auto fail = [&](const Error& error) {
        EnclosingTransaction::rollback(context);
        context.reset();
        result.inserted.clear();
        result.failure = error;
        return result;
    };

    // The plan is checked again inside the transaction, where nothing can change until the restore
    // ends: a record that reached the store since the preview is not written twice, and when the
    // store took a number or a profile meanwhile the plan no longer holds and nothing is written.
    QHash<QString, QList<BackupRecord>> planned;
    for (const BackupRestorePlan::EntityPlan& entityPlan : plan.entities)
        planned.insert(entityPlan.name, entityPlan.inserts);
    Result<RestoreStoreState> now = readStoreState(context, model, planned);
    if (!now)
        return fail(now.error());
    if (std::optional<Error> changed = changedSincePlan(plan, *now, model))
        return fail(*changed);

    // Record id → object identifier, per entity: the targets of links, those that were in the
    // store before (fetched once per destination) and those a batch has saved.
    QHash<QString, QHash<QString, ObjectID>> saved;
    QHash<QString, QSet<QString>> wanted;
    for (const BackupRestorePlan::EntityPlan& entityPlan : plan.entities) {
        const EntityDescription* entity = model.entity(entityPlan.name);
        if (!entity)
            return fail(BackupError::newerVersion(plan.manifest.appVersion));
        for (const BackupRecord& record : entityPlan.inserts)
            for (auto it = record.relationships.cbegin(); it != record.relationships.cend(); ++it) {
                const PropertyDescription* relationship = entity->property(it.key());
                if (!relationship || !relationship->isToOne() || !relationship->destination)
                    return fail(BackupError::newerVersion(plan.manifest.appVersion));
                wanted[relationship->destination->name()].insert(it.value());
            }
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const EntityDescription* destination = model.entity(it.key());
        QVariantList uuids;
        for (const QString& id : *it)
            uuids.append(QUuid::fromString(id));
        FetchRequest request(*destination);
        request.storeOnly();
        request.where(Predicate::in(QStringLiteral("id"), uuids));
        Result<QList<ManagedObject*>> existing = context.fetch(request);
        if (!existing)
            return fail(existing.error());
        for (ManagedObject* object : *existing)
            saved[it.key()].insert(BackupCoding::uuidText(object->value(u"id").toUuid()), object->objectID());
    }
    context.reset();

    // A link to a record that comes later in the plan is made once that record is saved.
    struct Link
    {
        ObjectID source;
        const PropertyDescription* relationship;
        QString target;
    };
    QList<Link> laterLinks;
    struct Pending
    {
        ManagedObject* object;
        QString entity;
        QString id;
        QList<std::pair<const PropertyDescription*, QString>> unresolved;
    };
    QList<Pending> batch;
    qint64 batchSize = 0;
    const qsizetype total = std::max<qsizetype>(plan.totalInserts(), 1);
    qsizetype done = 0;

    auto flush = [&]() -> std::optional<Error> {
        if (batch.isEmpty())
            return std::nullopt;
        if (stopRequested(cancelled))
            return BackupError::cancelled();
        if (Status written = context.saveIfChanged(); !written)
            return written.error();
        for (const Pending& pending : std::as_const(batch)) {
            saved[pending.entity].insert(pending.id, pending.object->objectID());
            for (const auto& [relationship, target] : pending.unresolved)
                laterLinks.append({ pending.object->objectID(), relationship, target });
        }
        batch.clear();
        batchSize = 0;
        context.reset();
        return std::nullopt;
    };

    for (const BackupRestorePlan::EntityPlan& entityPlan : plan.entities) {
        const EntityDescription* entity = model.entity(entityPlan.name);
        const BackupManifest::EntityInfo* info = plan.manifest.entityInfo(entityPlan.name);
        const QSet<QString> present = now->identities.value(entityPlan.name);
        for (const BackupRecord& record : entityPlan.inserts) {
            if (stopRequested(cancelled))
                return fail(BackupError::cancelled());
            if (present.contains(record.id) || saved.value(entityPlan.name).contains(record.id))
                continue;
            Result<QVariantMap> values = valuesOf(record, *entity, info, archive);
            if (!values)
                return fail(values.error());
            ManagedObject* object = context.insertObject(*entity, *values);
            Pending pending { object, entityPlan.name, record.id, {} };
            for (auto it = record.relationships.cbegin(); it != record.relationships.cend(); ++it) {
                const PropertyDescription* relationship = entity->property(it.key());
                const QString destination = relationship->destination->name();
                ManagedObject* target = nullptr;
                for (const Pending& earlier : std::as_const(batch))
                    if (earlier.entity == destination && earlier.id == it.value())
                        target = earlier.object;
                if (!target && saved.value(destination).contains(it.value()))
                    target = context.objectWithID(saved.value(destination).value(it.value()));
                if (target)
                    object->setValue(*relationship, QVariant::fromValue(target));
                else
                    pending.unresolved.append({ relationship, it.value() });
            }
            batch.append(pending);
            batchSize += estimatedSize(record, archive);
            result.inserted[entityPlan.name] += 1;
            if (progress)
                progress(double(++done) / double(total) * 0.9);
            if (batch.size() >= batchRecordLimit || batchSize >= batchSizeLimit)
                if (std::optional<Error> failed = flush())
                    return fail(*failed);
        }
    }
    if (std::optional<Error> failed = flush())
        return fail(*failed);

    // Links to records later in the plan; a target that is neither restored nor in the store
    // leaves the relationship empty.
    int linked = 0;
    for (const Link& link : std::as_const(laterLinks)) {
        const ObjectID target = saved.value(link.relationship->destination->name()).value(link.target);
        if (target.isNull())
            continue;
        context.objectWithID(link.source)->setValue(*link.relationship, QVariant::fromValue(context.objectWithID(target)));
        if (++linked % batchRecordLimit == 0) {
            if (Status written = context.saveIfChanged(); !written)
                return fail(written.error());
            context.reset();
        }
    }

    if (stopRequested(cancelled))
        return fail(BackupError::cancelled());
    if (Status committed = EnclosingTransaction::commit(context); !committed)
        return fail(committed.error());
    context.reset();
    if (progress)
        progress(1.0);
    return result;
}

} // namespace BackupRestorer
