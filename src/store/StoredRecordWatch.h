// Whether the stored record an editor holds input for was changed or deleted by a save of another
// context or process since the editor read it, as the merges of its context report.
#pragma once

#include "store/ObjectID.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>

#include <functional>

class ManagedObject;
struct SavedChanges;

class StoredRecordWatch : public QObject
{
    Q_OBJECT

public:
    enum class State : quint8 {
        // Nothing merged touched the record since it was watched.
        unchanged,
        // Another window or process saved changes to it: saving the editor's input replaces them.
        changedElsewhere,
        // Another window or process deleted it: the input can only become a new record.
        deletedElsewhere,
    };

    explicit StoredRecordWatch(QObject* parent = nullptr);

    // Watches the record in its context from now on; none (or a record never saved) stops
    // watching. Either way the state starts again as unchanged.
    void watch(ManagedObject* record);
    // What one part of a record reads, such as an entry of a list the record stores; an invalid
    // value when the part is gone.
    using Part = std::function<QVariant()>;
    // Watches only that part of the record: a save elsewhere that leaves it as it reads now changes
    // nothing, one that removes it counts as a deletion.
    void watch(ManagedObject* record, Part part);
    State state() const { return m_state; }
    // The record is deleted elsewhere, whether a merge said so or the object already knows it.
    bool isDeletedElsewhere() const;

Q_SIGNALS:
    void stateChanged(StoredRecordWatch::State state);

private:
    void merged(const SavedChanges& changes);
    void setState(State state);

    ManagedObject* m_record = nullptr;
    ObjectID m_id;
    Part m_part;
    QVariant m_partValue;
    State m_state = State::unchanged;
    QMetaObject::Connection m_connection;
};
