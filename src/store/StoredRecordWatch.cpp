// The watch on an edited record's fate in other windows, contexts and processes.
#include "store/StoredRecordWatch.h"

#include "store/EntityDescription.h"
#include "store/ManagedObject.h"
#include "store/ObjectContext.h"
#include "store/PersistentHistory.h"

StoredRecordWatch::StoredRecordWatch(QObject* parent)
    : QObject(parent)
{ }

void StoredRecordWatch::watch(ManagedObject* record)
{
    watch(record, {});
}

void StoredRecordWatch::watch(ManagedObject* record, Part part)
{
    QObject::disconnect(m_merges);
    QObject::disconnect(m_saves);
    m_record = nullptr;
    m_id = ObjectID();
    m_part = {};
    m_partValue = {};
    setState(State::unchanged, Origin::thisProgram);
    if (!record || record->isInserted() || !record->managedObjectContext())
        return;
    m_record = record;
    m_id = record->objectID();
    m_part = std::move(part);
    if (m_part)
        m_partValue = m_part();
    ObjectContext* context = record->managedObjectContext();
    m_merges = connect(context, &ObjectContext::didMergeChanges, this, [this](const SavedChanges& changes) {
        saved(changes, changes.fromOtherProcess ? Origin::otherProgram : Origin::thisProgram);
    });
    // The windows share the context: a save of it that the editor did not make is another window's.
    m_saves = connect(context, &ObjectContext::didSave, this, [this](const SavedChanges& changes) {
        if (m_ownSaves != 0)
            return;
        m_saving = &changes;
        saved(changes, Origin::thisProgram);
        m_saving = nullptr;
    });
}

bool StoredRecordWatch::isDeletedElsewhere() const
{
    if (m_state == State::deletedElsewhere || (m_record && !m_record->isValid()))
        return true;
    if (m_record && m_gone && m_gone(*m_record))
        return true;
    return m_record && m_part && !m_part().isValid();
}

bool StoredRecordWatch::isRepair(const SavedChanges& changes)
{
    return changes.author.startsWith(QLatin1String(repairAuthorPrefix));
}

void StoredRecordWatch::saved(const SavedChanges& changes, Origin origin)
{
    if (!m_record || m_state == State::deletedElsewhere || isRepair(changes))
        return;
    // A merge may find the record already gone; a save of the context speaks of what it wrote alone
    // (a merge of another process's deletion is still being announced while its handlers save).
    const bool merged = &changes != m_saving;
    if (changes.deleted.contains(m_id) || (merged && !m_record->isValid())) {
        setState(State::deletedElsewhere, origin);
    } else if (changes.updated.contains(m_id)) {
        if (m_gone && m_gone(*m_record)) {
            setState(State::deletedElsewhere, origin);
            return;
        }
        if (!m_part) {
            if (changesOwnValues(changes))
                setState(State::changedElsewhere, origin);
            return;
        }
        const QVariant now = m_part();
        if (!now.isValid())
            setState(State::deletedElsewhere, origin);
        else if (now != m_partValue)
            setState(State::changedElsewhere, origin);
    }
}

bool StoredRecordWatch::changesOwnValues(const SavedChanges& changes) const
{
    const auto found = changes.updatedProperties.constFind(m_id);
    // A save that does not name its properties may have changed any of them.
    if (found == changes.updatedProperties.constEnd() || found->isEmpty())
        return true;
    for (const QString& name : *found) {
        const PropertyDescription* property = m_record->entity().property(name);
        if (!property || !property->isToMany())
            return true;
    }
    return false;
}

void StoredRecordWatch::setState(State state, Origin origin)
{
    if (m_state == state)
        return;
    m_state = state;
    m_origin = origin;
    Q_EMIT stateChanged(state);
}

StoredRecordWatch::OwnSave::OwnSave(StoredRecordWatch& watch)
    : m_watch(watch)
{
    ++m_watch.m_ownSaves;
}

StoredRecordWatch::OwnSave::~OwnSave()
{
    --m_watch.m_ownSaves;
}
