// The watch on an edited record's fate in other contexts and processes.
#include "store/StoredRecordWatch.h"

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
    QObject::disconnect(m_connection);
    m_record = nullptr;
    m_id = ObjectID();
    m_part = {};
    m_partValue = {};
    setState(State::unchanged);
    if (!record || record->isInserted() || !record->managedObjectContext())
        return;
    m_record = record;
    m_id = record->objectID();
    m_part = std::move(part);
    if (m_part)
        m_partValue = m_part();
    // Saves of the context itself are the editor's own; only merges come from elsewhere.
    m_connection
        = connect(record->managedObjectContext(), &ObjectContext::didMergeChanges, this, &StoredRecordWatch::merged);
}

bool StoredRecordWatch::isDeletedElsewhere() const
{
    if (m_state == State::deletedElsewhere || (m_record && !m_record->isValid()))
        return true;
    return m_record && m_part && !m_part().isValid();
}

void StoredRecordWatch::merged(const SavedChanges& changes)
{
    if (!m_record || m_state == State::deletedElsewhere)
        return;
    if (changes.deleted.contains(m_id) || !m_record->isValid()) {
        setState(State::deletedElsewhere);
    } else if (changes.updated.contains(m_id)) {
        if (!m_part) {
            setState(State::changedElsewhere);
            return;
        }
        const QVariant now = m_part();
        if (!now.isValid())
            setState(State::deletedElsewhere);
        else if (now != m_partValue)
            setState(State::changedElsewhere);
    }
}

void StoredRecordWatch::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}
