// Writing a restore plan.
#include "backup/BackupRestorer.h"

#include "backup/BackupCoding.h"
#include "backup/BackupError.h"
#include "model/DashboardShare.h"
#include "model/ExpenseDocument.h"
#include "store/AttributeKinds.h"
#include "store/CalendarDays.h"
#include "store/EnclosingTransaction.h"
#include "store/EntityDescription.h"
#include "store/FetchRequest.h"
#include "store/ManagedObject.h"
#include "store/ObjectContext.h"
#include "store/Predicate.h"
#include "store/RowInsertion.h"

#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::atomic<bool> restoreRunning { false };

bool stopRequested(const std::atomic<bool>* cancelled)
{
    return cancelled && cancelled->load();
}

// The attributes an entity's records are written with: every attribute the manifest lists, absent
// ones empty; newerVersion for one the model lacks.
using Columns = QList<std::pair<QString, const PropertyDescription*>>;
Result<Columns> columnsOf(const QStringList& attributes, const EntityDescription& entity, const BackupManifest& manifest)
{
    Columns columns;
    columns.reserve(attributes.size());
    for (const QString& name : attributes) {
        const PropertyDescription* attribute = entity.property(name);
        if (!attribute || !attribute->isAttribute())
            return BackupError::newerVersion(manifest.appVersion);
        columns.append({ name, attribute });
    }
    return columns;
}

// The values of one record as the store takes them, by slot of the entity, for the given
// attributes; large values from their entries. The to-one relationships are the caller's.
Status fillValues(std::vector<QVariant>& values, const BackupRecord& record, const EntityDescription& entity,
    const Columns& columns, bool columnsInOrder, BackupArchive& archive)
{
    values.assign(size_t(entity.slotCount()), QVariant());
    const QUuid id = QUuid::fromString(record.id);
    if (id.isNull())
        return BackupError::damaged(Error(QString::fromLatin1(BackupError::domain), 0, QStringLiteral("record id")));
    if (const PropertyDescription* idAttribute = entity.property(u"id"))
        values[size_t(idAttribute->slot)] = QVariant(id);
    // The manifest lists the attributes in the order of their names, as the record holds them: they
    // are found by walking both at once, also past the many a record leaves out.
    auto next = record.attributes.cbegin();
    for (const auto& [name, attribute] : columns) {
        auto found = record.attributes.cend();
        if (columnsInOrder) {
            while (next != record.attributes.cend() && next.key() < name)
                ++next;
            if (next != record.attributes.cend() && next.key() == name)
                found = next;
        } else {
            found = record.attributes.constFind(name);
        }
        if (found == record.attributes.cend())
            continue;
        next = std::next(found);
        Result<QVariant> decoded = [&]() -> Result<QVariant> {
            if (found->kind != BackupValue::Kind::file)
                return BackupCoding::decodeValue(*found, attribute->type, entity.name(), name);
            Result<QByteArray> bytes = archive.referencedFile(found->text);
            if (!bytes)
                return bytes.error();
            return BackupCoding::decodeValue(BackupValue::ofBytes(std::move(bytes).value()), attribute->type, entity.name(), name);
        }();
        if (!decoded)
            return decoded.error();
        values[size_t(attribute->slot)] = canonicalAttributeValue(attribute->type, *decoded);
    }
    return {};
}

// Whether the store, as it is now, would make another plan of the planned records: one that leaves
// out more than what is present meanwhile, or that gives any of them another number.
std::optional<Error> changedSincePlan(const BackupRestorePlan& plan, const RestoreStoreState& store, const ObjectModel& model)
{
    // A store that reads as it did for the plan would be planned the same: the planning need not
    // be done again. The clock alone does not undo a plan the user has seen.
    if (store.plansAs(plan.store))
        return std::nullopt;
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
        // Planning keeps the order of the records it is given: most often the fresh plan holds the
        // same records in the same order, and the sets need not be made.
        qsizetype at = 0;
        bool same = true;
        for (const BackupRecord& record : entityPlan.inserts) {
            if (present.contains(record.id))
                continue;
            if (at >= fresh->inserts.size() || fresh->inserts[at].id != record.id) {
                same = false;
                break;
            }
            ++at;
        }
        if (same && at == fresh->inserts.size())
            continue;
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

// One run of the restore inside its transaction: the steps of restore() and what they share. The
// rows are written without objects: every planned record gets its key before any is written, so
// that a link names its target's key whether the target comes earlier or later, and no row is
// written twice.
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
        , m_rows(context)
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

    // The keys of the targets of links: those in the store before, fetched once per destination,
    // and those of planned records, from the keys reserved for each entity's records.
    std::optional<Error> findTargets()
    {
        // The entities restored records link to, and the identities they name of those whose rows
        // the store may hold: entities not planned, or planned with rows present.
        QSet<QString> destinations;
        QHash<QString, QSet<QString>> wanted;
        for (const BackupRestorePlan::EntityPlan& entityPlan : m_plan.entities) {
            const EntityDescription* entity = m_model.entity(entityPlan.name);
            if (!entity)
                return BackupError::newerVersion(m_plan.manifest.appVersion);
            // Relationship name → its destination and whether the store may hold its targets,
            // worked out once per name.
            QHash<QString, std::pair<QString, bool>> links;
            for (const BackupRecord& record : entityPlan.inserts)
                for (auto it = record.relationships.cbegin(); it != record.relationships.cend(); ++it) {
                    auto link = links.constFind(it.key());
                    if (link == links.cend()) {
                        const PropertyDescription* relationship = entity->property(it.key());
                        if (!relationship || !relationship->isToOne() || !relationship->destination)
                            return BackupError::newerVersion(m_plan.manifest.appVersion);
                        const QString destination = relationship->destination->name();
                        destinations.insert(destination);
                        const auto present = m_present.constFind(destination);
                        link = links.insert(it.key(), { destination, present == m_present.cend() || !present->isEmpty() });
                    }
                    if (link->second)
                        wanted[link->first].insert(it.value());
                }
        }
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            // Of the entities planned, the store's identities are known already: only those of
            // them that restored records name are looked up.
            const auto present = m_present.constFind(it.key());
            QVariantList uuids;
            for (const QString& id : *it)
                if (present == m_present.cend() || present->contains(id))
                    uuids.append(QUuid::fromString(id));
            if (uuids.isEmpty())
                continue;
            FetchRequest request(*m_model.entity(it.key()));
            request.storeOnly();
            request.where(Predicate::in(QStringLiteral("id"), uuids));
            Result<QList<ManagedObject*>> existing = m_context.fetch(request);
            if (!existing)
                return existing.error();
            for (ManagedObject* object : *existing)
                m_targets[it.key()].insert(BackupCoding::uuidText(object->value(u"id").toUuid()), { object->objectID().primaryKey(), true });
        }
        m_context.reset();
        for (const BackupRestorePlan::EntityPlan& entityPlan : m_plan.entities) {
            const EntityDescription& entity = *m_model.entity(entityPlan.name);
            const QList<const BackupRecord*> records = recordsToWrite(entityPlan);
            if (records.isEmpty())
                continue;
            m_toWrite.insert(entityPlan.name, records);
            Result<qint64> first = m_rows.reserveKeys(entity, records.size());
            if (!first)
                return first.error();
            m_firstKeys.insert(entityPlan.name, *first);
            if (!destinations.contains(entityPlan.name))
                continue;
            QHash<QString, Target>& targets = m_targets[entityPlan.name];
            targets.reserve(targets.size() + records.size());
            for (qsizetype i = 0; i < records.size(); ++i)
                targets.insert(records[i]->id, { *first + i, false });
        }
        return std::nullopt;
    }

    // The entity's planned records in the order of its archive file, their values read from it
    // record by record; planned records the file does not hold follow in the plan's order.
    std::optional<Error> writeEntity(const BackupRestorePlan::EntityPlan& entityPlan)
    {
        const EntityDescription& entity = *m_model.entity(entityPlan.name);
        const BackupManifest::EntityInfo* info = m_plan.manifest.entityInfo(entityPlan.name);
        const QList<const BackupRecord*> records = m_toWrite.take(entityPlan.name);
        if (records.isEmpty())
            return std::nullopt;
        const qint64 firstKey = m_firstKeys.value(entityPlan.name);
        // A record's place among the records written gives its key. The file most often holds them
        // in the plan's order, where the next place is the one after the last; the table of all
        // places is made only when the file leaves that order.
        std::vector<bool> written(size_t(records.size()), false);
        qsizetype expected = 0;
        QHash<QString, qsizetype> places;
        const auto placeOf = [&](const QString& id) -> qsizetype {
            if (expected < records.size() && records[expected]->id == id)
                return expected;
            if (places.isEmpty()) {
                places.reserve(records.size());
                for (qsizetype i = 0; i < records.size(); ++i)
                    places.insert(records[i]->id, i);
            }
            return places.value(id, -1);
        };
        QList<QString> planning;
        for (const PropertyDescription* attribute : BackupCoding::storedAttributes(entity))
            if (BackupRestorer::isPlanningAttribute(entity, attribute->name))
                planning.append(attribute->name);
        // The records whose planning values the plan changed; the file holds the others' values as
        // planning read them.
        QSet<QString> changedByPlan;
        for (const QList<BackupRestorePlan::Renumbering>* list : { &entityPlan.renumbered, &entityPlan.renumberedDebitors })
            for (const BackupRestorePlan::Renumbering& renumbering : *list)
                changedByPlan.insert(renumbering.id);
        std::optional<Columns> listed;
        if (info) {
            Result<Columns> columns = columnsOf(info->attributes, entity, m_plan.manifest);
            if (!columns)
                return columns.error();
            listed = std::move(columns).value();
            m_columnsInOrder = std::is_sorted(listed->cbegin(), listed->cend(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        m_links.clear();
        for (const PropertyDescription* relationship : BackupCoding::storedRelationships(entity)) {
            const auto targets = m_targets.constFind(relationship->destination->name());
            m_links.insert(relationship->name, { relationship, targets == m_targets.cend() ? nullptr : &*targets });
        }
        const auto write = [&](const BackupRecord& record, qint64 key) -> std::optional<Error> {
            if (listed)
                return this->write(record, entity, *listed, key);
            // Without a manifest entry the record's own attributes are written, in its order.
            Result<Columns> own = columnsOf(record.attributes.keys(), entity, m_plan.manifest);
            if (!own)
                return own.error();
            m_columnsInOrder = true;
            return this->write(record, entity, *own, key);
        };
        std::optional<Error> failure;
        Status streamed = m_archive.streamRecords(entityPlan.name, [&](BackupRecord&& archived) -> Status {
            const qsizetype index = placeOf(archived.id);
            // Not planned, or given once already.
            if (index < 0 || written[size_t(index)])
                return {};
            written[size_t(index)] = true;
            expected = index + 1;
            failure = changedByPlan.contains(archived.id)
                ? write(withPlannedValues(std::move(archived), *records[index], planning), firstKey + index)
                : write(archived, firstKey + index);
            return failure ? Status(*failure) : Status();
        });
        if (failure)
            return failure;
        if (!streamed)
            return streamed.error();
        for (qsizetype i = 0; i < records.size(); ++i)
            if (!written[size_t(i)])
                if ((failure = write(*records[i], firstKey + i)))
                    return failure;
        return std::nullopt;
    }

    // Writes the history of the rows since the last time.
    std::optional<Error> flush()
    {
        if (stopRequested(m_cancelled))
            return BackupError::cancelled();
        if (Status written = m_rows.flush(); !written)
            return written.error();
        return std::nullopt;
    }

    // After the last record.
    std::optional<Error> finish()
    {
        if (stopRequested(m_cancelled))
            return BackupError::cancelled();
        if (Status written = m_rows.finish(); !written)
            return written.error();
        return std::nullopt;
    }

private:
    struct Target
    {
        qint64 key = 0;
        // In the store before the restore began.
        bool existing = false;
    };

    // A to-one relationship of the entity being written, with the targets it may name.
    struct Link
    {
        const PropertyDescription* relationship = nullptr;
        const QHash<QString, Target>* targets = nullptr;
    };

    // The planned records not in the store when the restore began, each id once, in the plan's order.
    QList<const BackupRecord*> recordsToWrite(const BackupRestorePlan::EntityPlan& entityPlan) const
    {
        const QSet<QString> present = m_present.value(entityPlan.name);
        // Planning keeps the order of the file, which the backup writes by identity: identities
        // that ascend cannot repeat, and only others are checked one by one.
        QList<const BackupRecord*> ascending;
        ascending.reserve(entityPlan.inserts.size());
        for (const BackupRecord& record : entityPlan.inserts) {
            if (present.contains(record.id))
                continue;
            if (!ascending.isEmpty() && !(ascending.back()->id < record.id))
                break;
            ascending.append(&record);
        }
        if (ascending.size() + qsizetype(std::count_if(entityPlan.inserts.cbegin(), entityPlan.inserts.cend(),
                                           [&](const BackupRecord& record) { return present.contains(record.id); }))
            == entityPlan.inserts.size())
            return ascending;
        QSet<QString> seen;
        seen.reserve(entityPlan.inserts.size());
        QList<const BackupRecord*> records;
        records.reserve(entityPlan.inserts.size());
        for (const BackupRecord& record : entityPlan.inserts) {
            if (present.contains(record.id))
                continue;
            if (const qsizetype before = seen.size(); seen.insert(record.id), seen.size() == before)
                continue;
            records.append(&record);
        }
        return records;
    }

    std::optional<Error> write(const BackupRecord& record, const EntityDescription& entity, const Columns& columns, qint64 key)
    {
        if (stopRequested(m_cancelled))
            return BackupError::cancelled();
        if (Status filled = fillValues(m_values, record, entity, columns, m_columnsInOrder, m_archive); !filled)
            return filled.error();
        for (auto it = record.relationships.cbegin(); it != record.relationships.cend(); ++it) {
            const auto link = m_links.constFind(it.key());
            if (link == m_links.cend())
                return BackupError::newerVersion(m_plan.manifest.appVersion);
            const PropertyDescription* relationship = link->relationship;
            if (!link->targets)
                continue;
            const auto target = link->targets->constFind(it.value());
            // A target that is neither restored nor in the store leaves the relationship empty.
            if (target == link->targets->cend())
                continue;
            m_values[size_t(relationship->slot)] = QVariant(qlonglong(target->key));
            if (target->existing && relationship->inverse)
                m_rows.noteLinkedTo(ObjectID::permanent(*relationship->destination, target->key), relationship->inverse->name);
        }
        if (std::optional<Error> refusal = BackupRestorer::insertRefusal(entity, m_values))
            return refusal;
        if (Status inserted = m_rows.insert(entity, key, m_values); !inserted)
            return inserted.error();
        m_inserted[entity.name()] += 1;
        if (m_progress)
            m_progress(double(++m_done) / double(m_total) * 0.9);
        if (m_rows.pendingRows() >= BackupRestorer::historyRecordLimit)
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
    RowInsertion m_rows;
    QHash<QString, int> m_inserted;
    // Entity → identities in the store when the restore began.
    QHash<QString, QSet<QString>> m_present;
    // Entity → record id → key: the targets of links, in the store before or restored.
    QHash<QString, QHash<QString, Target>> m_targets;
    // Entity → the key of its first restored record, and the records it writes, from the plan.
    QHash<QString, qint64> m_firstKeys;
    QHash<QString, QList<const BackupRecord*>> m_toWrite;
    // The relationships of the entity being written by name.
    QHash<QString, Link> m_links;
    // The values of the record being written, by slot; kept for the next record.
    std::vector<QVariant> m_values;
    // Whether the columns of the entity being written come in the order of their names.
    bool m_columnsInOrder = false;
};

// The restored rows are written without objects, so no save wrote their shares of the dashboard's
// figures: no company's shares count as complete any more, and the dashboard computes them anew
// off the interface thread before it sums them again.
std::optional<Error> forgetDashboardShares(ObjectContext& context)
{
    FetchRequest request(DashboardShare::entityDescription());
    request.where(Predicate::equal(QStringLiteral("kindRaw"), DashboardShare::marker()));
    const Result<QList<DashboardShare*>> markers = context.fetch<DashboardShare>(request);
    if (!markers)
        return markers.error();
    for (DashboardShare* marker : markers.value())
        context.deleteObject(marker);
    if (Status saved = context.saveIfChanged(); !saved)
        return saved.error();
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

Status nameRenumbered(BackupRestorePlan& plan, BackupArchive& archive)
{
    for (BackupRestorePlan::EntityPlan& entityPlan : plan.entities) {
        // Identity → the entries that name the record; a record may get both numbers anew.
        QHash<QString, QList<BackupRestorePlan::Renumbering*>> unnamed;
        for (QList<BackupRestorePlan::Renumbering>* list : { &entityPlan.renumbered, &entityPlan.renumberedDebitors })
            for (BackupRestorePlan::Renumbering& renumbering : *list)
                unnamed[renumbering.id].append(&renumbering);
        if (unnamed.isEmpty())
            continue;
        Status streamed = archive.streamRecords(entityPlan.name, [&](BackupRecord&& record) -> Status {
            const auto entries = unnamed.constFind(record.id);
            if (entries == unnamed.cend())
                return {};
            const QString name = displayName(entityPlan.name, record);
            for (BackupRestorePlan::Renumbering* renumbering : *entries)
                renumbering->name = name;
            unnamed.erase(entries);
            return {};
        });
        if (!streamed)
            return streamed.error();
    }
    return {};
}

bool isRestoring()
{
    return restoreRunning.load();
}

std::optional<Error> insertRefusal(const EntityDescription& entity, const std::vector<QVariant>& values)
{
    // What the entities refuse to take when they are saved (ManagedObject::validateForInsert), asked
    // of the entity classes that refuse anything: an expense's original over the size limit.
    if (entity.isKindOf(ExpenseDocument::entityDescription()))
        return ExpenseDocument::insertRefusal(values);
    return std::nullopt;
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
        failure = writing.findTargets();
    for (const BackupRestorePlan::EntityPlan& entityPlan : plan.entities)
        if (!failure)
            failure = writing.writeEntity(entityPlan);
    if (!failure)
        failure = writing.finish();
    if (!failure && !writing.inserted().isEmpty())
        failure = forgetDashboardShares(context);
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
