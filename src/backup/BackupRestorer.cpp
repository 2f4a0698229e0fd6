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

// A planned record as it is written: its values from the archive, with what the plan changed of
// the values planning reads (new numbers, a removed debtor number).
// `planning` names the entity's attributes that planning reads.
BackupRecord withPlannedValues(BackupRecord archived, const BackupRecord& planned, const QList<QString>& planning)
{
    for (const QString& name : planning) {
        const auto value = planned.attributes.constFind(name);
        if (value == planned.attributes.cend())
            archived.attributes.remove(name);
        else
            archived.attributes.insert(name, *value);
    }
    archived.relationships = planned.relationships;
    return archived;
}

// One run of the restore inside its transaction: the steps of restore() and what they share.
class RestoreWriting
{
public:
    RestoreWriting(const BackupRestorePlan& plan, BackupArchive& archive, ObjectContext& context, const ObjectModel& model,
        const BackupRestorer::Progress& progress, const std::atomic<bool>* cancelled)
        : m_plan(plan)
        , m_archive(archive)
        , m_context(context)
        , m_model(model)
        , m_progress(progress)
        , m_cancelled(cancelled)
        , m_total(std::max<qsizetype>(plan.totalInserts(), 1))
    {
    }

    const QHash<QString, int>& inserted() const { return m_inserted; }

    // The plan is checked again inside the transaction, where nothing can change until the restore
    // ends: a record that reached the store since the preview is not written twice, and when the
    // store took a number or a profile meanwhile the plan no longer holds and nothing is written.
    std::optional<Error> checkPlanAgain()
    {
        QHash<QString, QList<BackupRecord>> planned;
        for (const BackupRestorePlan::EntityPlan& entityPlan : m_plan.entities)
            planned.insert(entityPlan.name, entityPlan.inserts);
        Result<RestoreStoreState> now = BackupRestorer::readStoreState(m_context, m_model, planned);
        if (!now)
            return now.error();
        if (std::optional<Error> changed = changedSincePlan(m_plan, *now, m_model))
            return changed;
        m_present = std::move(now->identities);
        return std::nullopt;
    }

    // Record id → object identifier of the targets of links that were in the store before, fetched
    // once per destination.
    std::optional<Error> findExistingTargets()
    {
        QHash<QString, QSet<QString>> wanted;
        for (const BackupRestorePlan::EntityPlan& entityPlan : m_plan.entities) {
            const EntityDescription* entity = m_model.entity(entityPlan.name);
            if (!entity)
                return BackupError::newerVersion(m_plan.manifest.appVersion);
            for (const BackupRecord& record : entityPlan.inserts)
                for (auto it = record.relationships.cbegin(); it != record.relationships.cend(); ++it) {
                    const PropertyDescription* relationship = entity->property(it.key());
                    if (!relationship || !relationship->isToOne() || !relationship->destination)
                        return BackupError::newerVersion(m_plan.manifest.appVersion);
                    wanted[relationship->destination->name()].insert(it.value());
                }
        }
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            QVariantList uuids;
            for (const QString& id : *it)
                uuids.append(QUuid::fromString(id));
            FetchRequest request(*m_model.entity(it.key()));
            request.storeOnly();
            request.where(Predicate::in(QStringLiteral("id"), uuids));
            Result<QList<ManagedObject*>> existing = m_context.fetch(request);
            if (!existing)
                return existing.error();
            for (ManagedObject* object : *existing)
                m_saved[it.key()].insert(BackupCoding::uuidText(object->value(u"id").toUuid()), object->objectID());
        }
        m_wanted = std::move(wanted);
        m_context.reset();
        return std::nullopt;
    }

    // The entity's planned records in the order of its archive file, their values read from it
    // record by record; planned records the file does not hold follow in the plan's order.
    std::optional<Error> writeEntity(const BackupRestorePlan::EntityPlan& entityPlan)
    {
        const EntityDescription& entity = *m_model.entity(entityPlan.name);
        const BackupManifest::EntityInfo* info = m_plan.manifest.entityInfo(entityPlan.name);
        const QSet<QString> present = m_present.value(entityPlan.name);
        QHash<QString, const BackupRecord*> planned;
        for (const BackupRecord& record : entityPlan.inserts)
            if (!present.contains(record.id) && !planned.contains(record.id))
                planned.insert(record.id, &record);
        QList<QString> planning;
        for (const PropertyDescription* attribute : BackupCoding::storedAttributes(entity))
            if (BackupRestorer::isPlanningAttribute(entity, attribute->name))
                planning.append(attribute->name);
        std::optional<Error> failure;
        Status streamed = m_archive.streamRecords(entityPlan.name, [&](BackupRecord&& archived) -> Status {
            const BackupRecord* record = planned.take(archived.id);
            if (!record)
                return {};
            failure = write(withPlannedValues(std::move(archived), *record, planning), entity, info);
            return failure ? Status(*failure) : Status();
        });
        if (failure)
            return failure;
        if (!streamed)
            return streamed.error();
        for (const BackupRecord& record : entityPlan.inserts)
            if (planned.remove(record.id))
                if ((failure = write(record, entity, info)))
                    return failure;
        return std::nullopt;
    }

    // Saves the batch and lets its objects go.
    std::optional<Error> flush()
    {
        if (m_batch.isEmpty())
            return std::nullopt;
        if (stopRequested(m_cancelled))
            return BackupError::cancelled();
        if (Status written = m_context.saveIfChanged(); !written)
            return written.error();
        for (const Pending& pending : std::as_const(m_batch)) {
            // Only a link's target is looked up later: most records are none.
            if (m_wanted.value(pending.entity).contains(pending.id))
                m_saved[pending.entity].insert(pending.id, pending.object->objectID());
            for (const auto& [relationship, target] : pending.unresolved)
                m_laterLinks.append({ pending.object->objectID(), relationship, target });
        }
        m_batch.clear();
        m_batchByID.clear();
        m_batchSize = 0;
        m_context.reset();
        return std::nullopt;
    }

    // Links to records later in the plan; a target that is neither restored nor in the store
    // leaves the relationship empty.
    std::optional<Error> linkLaterTargets()
    {
        int linked = 0;
        for (const Link& link : std::as_const(m_laterLinks)) {
            const ObjectID target = m_saved.value(link.relationship->destination->name()).value(link.target);
            if (target.isNull())
                continue;
            m_context.objectWithID(link.source)->setValue(*link.relationship, QVariant::fromValue(m_context.objectWithID(target)));
            if (++linked % BackupRestorer::batchRecordLimit == 0) {
                if (Status written = m_context.saveIfChanged(); !written)
                    return written.error();
                m_context.reset();
            }
        }
        return std::nullopt;
    }

private:
    // A link to a record that comes later in the plan is made once that record is saved.
    struct Link
    {
        ObjectID source;
        const PropertyDescription* relationship;
        QString target;
    };
    struct Pending
    {
        ManagedObject* object;
        QString entity;
        QString id;
        QList<std::pair<const PropertyDescription*, QString>> unresolved;
    };

    std::optional<Error> write(const BackupRecord& record, const EntityDescription& entity, const BackupManifest::EntityInfo* info)
    {
        if (stopRequested(m_cancelled))
            return BackupError::cancelled();
        Result<QVariantMap> values = valuesOf(record, entity, info, m_archive);
        if (!values)
            return values.error();
        ManagedObject* object = m_context.insertObject(entity, *values);
        Pending pending { object, entity.name(), record.id, {} };
        for (auto it = record.relationships.cbegin(); it != record.relationships.cend(); ++it) {
            const PropertyDescription* relationship = entity.property(it.key());
            const QString destination = relationship->destination->name();
            ManagedObject* target = m_batchByID.value(destination + QLatin1Char('/') + it.value());
            if (!target && m_saved.value(destination).contains(it.value()))
                target = m_context.objectWithID(m_saved.value(destination).value(it.value()));
            if (target)
                object->setValue(*relationship, QVariant::fromValue(target));
            else
                pending.unresolved.append({ relationship, it.value() });
        }
        m_batchByID.insert(entity.name() + QLatin1Char('/') + record.id, object);
        m_batch.append(pending);
        m_batchSize += BackupRestorer::estimatedSize(record, m_archive);
        m_inserted[entity.name()] += 1;
        if (m_progress)
            m_progress(double(++m_done) / double(m_total) * 0.9);
        if (m_batch.size() >= BackupRestorer::batchRecordLimit || m_batchSize >= BackupRestorer::batchSizeLimit)
            return flush();
        return std::nullopt;
    }

    const BackupRestorePlan& m_plan;
    BackupArchive& m_archive;
    ObjectContext& m_context;
    const ObjectModel& m_model;
    const BackupRestorer::Progress& m_progress;
    const std::atomic<bool>* m_cancelled;
    const qsizetype m_total;
    qsizetype m_done = 0;
    QHash<QString, int> m_inserted;
    // Entity → identities in the store when the restore began.
    QHash<QString, QSet<QString>> m_present;
    // Entity → record id → object identifier: the targets of links, in the store before or saved.
    QHash<QString, QHash<QString, ObjectID>> m_saved;
    // Entity → the record ids some planned record links to.
    QHash<QString, QSet<QString>> m_wanted;
    QList<Link> m_laterLinks;
    QList<Pending> m_batch;
    // "Entity/record id" → the batch's unsaved object.
    QHash<QString, ManagedObject*> m_batchByID;
    qint64 m_batchSize = 0;
};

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
    RestoreWriting writing { plan, archive, context, model, progress, cancelled };
    std::optional<Error> failure = writing.checkPlanAgain();
    if (!failure)
        failure = writing.findExistingTargets();
    for (const BackupRestorePlan::EntityPlan& entityPlan : plan.entities)
        if (!failure)
            failure = writing.writeEntity(entityPlan);
    if (!failure)
        failure = writing.flush();
    if (!failure)
        failure = writing.linkLaterTargets();
    if (!failure && stopRequested(cancelled))
        failure = BackupError::cancelled();
    if (!failure)
        if (Status committed = EnclosingTransaction::commit(context); !committed)
            failure = committed.error();
    if (failure) {
        EnclosingTransaction::rollback(context);
        context.reset();
        result.failure = failure;
        return result;
    }
    context.reset();
    result.inserted = writing.inserted();
    if (progress)
        progress(1.0);
    return result;
}

} // namespace BackupRestorer
