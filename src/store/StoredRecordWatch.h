// Whether the stored record an editor holds input for was changed or deleted elsewhere since the
// editor read it: by another window (the windows share one context, so its saves count unless the
// editor made them), by another context of this program, or by another process, as the saves and
// merges of its context report.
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
        // Nothing saved elsewhere touched the record since it was watched.
        unchanged,
        // Another window or process saved changes to it: saving the editor's input replaces them.
        changedElsewhere,
        // Another window or process deleted it: the input can only become a new record.
        deletedElsewhere,
    };
    // Where the save that set the state came from.
    enum class Origin : quint8 {
        // Another window of this program, or a task of it in a context of its own.
        thisProgram,
        // Another process writing the same store file.
        otherProgram,
    };

    // The author a context of the program's own repairs saves under ("Reparatur: …"): it rewrites
    // values the program derives (stored totals) and none the user typed, so an editor holding input
    // over the record does not count it as a change elsewhere.
    static constexpr char repairAuthorPrefix[] = "Reparatur: ";
    static bool isRepair(const SavedChanges& changes);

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
    // What else makes the record gone for its editor besides its deletion (a record moved to the
    // trash elsewhere); kept for every record watched from now on.
    using GoneTest = std::function<bool(const ManagedObject&)>;
    void setGoneTest(GoneTest gone) { m_gone = std::move(gone); }
    State state() const { return m_state; }
    Origin origin() const { return m_origin; }
    // The record is deleted elsewhere, whether a save or merge said so or the object already knows it.
    bool isDeletedElsewhere() const;

    // While one lives, the saves of the record's context are the editor's own (its save writing its
    // input); every other save of that context that touches the record comes from elsewhere.
    class OwnSave
    {
    public:
        explicit OwnSave(StoredRecordWatch& watch);
        ~OwnSave();
        OwnSave(const OwnSave&) = delete;
        OwnSave& operator=(const OwnSave&) = delete;

    private:
        StoredRecordWatch& m_watch;
    };

Q_SIGNALS:
    void stateChanged(StoredRecordWatch::State state);

private:
    void saved(const SavedChanges& changes, Origin origin);
    // Whether the changed properties include one of the record's own values (a to-many list
    // changes when a related record is added elsewhere, which leaves the record as it was).
    bool changesOwnValues(const SavedChanges& changes) const;
    void setState(State state, Origin origin);

    ManagedObject* m_record = nullptr;
    ObjectID m_id;
    Part m_part;
    QVariant m_partValue;
    GoneTest m_gone;
    State m_state = State::unchanged;
    Origin m_origin = Origin::thisProgram;
    int m_ownSaves = 0;
    // The changes of the context's own save being looked at, while they are.
    const SavedChanges* m_saving = nullptr;
    QMetaObject::Connection m_merges;
    QMetaObject::Connection m_saves;
};
