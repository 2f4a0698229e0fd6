// A scratch pad of stored objects on one thread: one object per row, pending inserts, changes
// and deletions, fetches that see them, saves in one transaction, and merges of other saves.
#pragma once

#include "store/ChangeSnapshot.h"
#include "store/FetchRequest.h"
#include "store/ManagedObject.h"
#include "store/PersistentHistory.h"
#include "store/Result.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class PersistentStore;
class SqliteConnection;
class QThread;

// The objects that changed in a context, as its change notifications list them.
struct ObjectChanges
{
    QList<ManagedObject *> inserted;
    QList<ManagedObject *> updated;
    QList<ManagedObject *> deleted;
    // Objects whose values were reloaded from the store (refresh or merge).
    QList<ManagedObject *> refreshed;

    bool isEmpty() const { return inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty() && refreshed.isEmpty(); }
    // Whether any listed object is of the entity or, when asked, one of its sub-entities.
    bool touches(const EntityDescription &entity, bool includeSubentities = true) const;
    QList<ManagedObject *> all() const;
};

class ObjectContext : public QObject
{
    Q_OBJECT

public:
    enum class Concurrency {
        // Bound to the thread that creates it (the main thread for the view context).
        MainQueue,
        // Runs on a thread of its own; use it only inside perform() or performAndWait().
        PrivateQueue,
    };

    ObjectContext(PersistentStore *store, Concurrency concurrency, QObject *parent = nullptr);
    ~ObjectContext() override;

    // ---- Queue ------------------------------------------------------------------------------
    // Runs the block later on the context's own thread.
    void perform(std::function<void()> block);
    // Runs the block on the context's own thread and waits for it.
    void performAndWait(const std::function<void()> &block);
    bool isOnOwnThread() const;
    QThread *contextThread() const;
    // The context's owner goes or the program ends: long work on the context (a computation over
    // many records) stops at its next batch, with what it saved whole, and goes on at the next
    // start. Asked at the latest when the context goes; safe on any thread.
    void requestStop() { m_stopRequested = true; }
    bool isStopRequested() const { return m_stopRequested; }

    // ---- Identity ---------------------------------------------------------------------------
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString transactionAuthor() const { return m_author; }
    void setTransactionAuthor(const QString &author) { m_author = author; }
    // Random per context; history transactions of its saves carry it.
    const QString &contextToken() const { return m_contextToken; }
    QVariantMap &userInfo() { return m_userInfo; }
    const QVariantMap &userInfo() const { return m_userInfo; }
    PersistentStore *store() const { return m_store; }
    bool hasLoadedStore() const;

    // ---- Objects ----------------------------------------------------------------------------
    template <typename T>
    T *insert()
    {
        return static_cast<T *>(insertNewObject(T::entityDescription()));
    }
    ManagedObject *insertNewObject(const EntityDescription &entity);
    // Inserts an object with the given values set before its insertion step: with an `id`
    // among them it keeps exactly these values and takes no defaults (restored records).
    ManagedObject *insertObject(const EntityDescription &entity, const QVariantMap &values);
    void deleteObject(ManagedObject *object);

    // The object for an ID, as a fault when it is not registered yet; null for a temporary ID of
    // another context.
    ManagedObject *objectWithID(const ObjectID &id);
    // The object for an ID with its values loaded; an error when its row no longer exists.
    Result<ManagedObject *> existingObject(const ObjectID &id);
    ManagedObject *registeredObject(const ObjectID &id) const;
    QList<ManagedObject *> registeredObjects() const;
    qsizetype registeredObjectCount() const;

    QList<ManagedObject *> insertedObjects() const;
    QList<ManagedObject *> updatedObjects() const;
    QList<ManagedObject *> deletedObjects() const;
    bool hasChanges() const;

    // Sends the change notification for everything changed since the last one.
    void processPendingChanges();
    // mergeChanges false: drops the object's unsaved changes (a pending deletion too) and turns
    // it back into its stored state. true: reloads stored values, keeping unsaved ones.
    void refreshObject(ManagedObject *object, bool mergeChanges);
    void refreshAllObjects();
    // Drops every unsaved change.
    void rollback();
    // A write to an object another context or process deleted, or unsaved changes of one that a
    // merge removed, were lost: every save fails as a conflict until the context is rolled back
    // (also to a snapshot) or reset, so that no save reports success for what it did not write.
    bool hasLostChanges() const;
    // Forgets every object; pointers to them must not be used afterwards.
    void reset();
    // Closes the context's connection to the store file (the store is being closed); a later read
    // or save opens a new one while the store is loaded.
    void closeConnection();

    // ---- Fetching ---------------------------------------------------------------------------
    Result<QList<ManagedObject *>> fetch(const FetchRequest &request);
    template <typename T>
    Result<QList<T *>> fetch(const FetchRequest &request)
    {
        auto objects = fetch(request);
        if (!objects)
            return objects.error();
        // Sized once and filled in one loop: a fetch may return tens of thousands of objects.
        QList<T *> result(objects.value().size());
        std::transform(objects.value().cbegin(), objects.value().cend(), result.begin(),
                       [](ManagedObject *object) { return static_cast<T *>(object); });
        return result;
    }
    // The first object the request finds; null when it finds none or the fetch fails (for lookups
    // where a missing record and an unreadable one are handled alike).
    template <typename T>
    T *fetchFirst(FetchRequest request)
    {
        const Result<QList<T *>> found = fetch<T>(request.limit(1));
        return found && !found.value().isEmpty() ? found.value().first() : nullptr;
    }
    Result<int> count(const FetchRequest &request);
    // The request's properties (propertiesToFetch, plain values only) row by row in the request's
    // order and limit or, without an order, as the store finds them, read from the store: `row`
    // receives each row's values in the order of the properties, a to-one relationship as its
    // target's object ID, in one list reused for every row.
    Status fetchValues(const FetchRequest &request, const std::function<void(const QVariantList &)> &row);
    // The same with each row's object ID before its values: the stored rows alone, unsaved changes
    // take no part, and no object is registered for them.
    Status fetchStoredValues(const FetchRequest &request,
                             const std::function<void(const ObjectID &, const QVariantList &)> &row);
    Result<QList<ObjectID>> fetchObjectIDs(const FetchRequest &request);
    // Rows of the request's properties or aggregates, read from the store.
    Result<QList<QVariantMap>> fetchDictionaries(const FetchRequest &request);
    // Reads the members of a to-many relationship of many owners at once, with their values, in a
    // few statements instead of one per owner and one per member: reading the relationship of any
    // of them afterwards reads nothing more from the store. Owners not yet saved, and those whose
    // members are already known, are left as they are; while members of the relationship's entity
    // have unsaved changes only their values are read, and each owner still works out its members
    // when first asked. For a to-one relationship, the targets that are still faults are read.
    Status prefetchRelationship(const QList<ManagedObject *> &owners, const QString &relationship);
    template <typename T>
    Status prefetchRelationship(const QList<T *> &owners, const QString &relationship)
    {
        return prefetchRelationship(QList<ManagedObject *>(owners.cbegin(), owners.cend()), relationship);
    }

    // Holds one read transaction open, so that every read sees the same state of the store
    // while other contexts go on writing.
    Status beginReadTransaction();
    void endReadTransaction();
    // The history transactions after the token (all when none), oldest first; at most `most`.
    Result<QList<HistoryTransaction>> fetchHistory(const std::optional<HistoryToken> &after,
                                                   std::optional<qsizetype> most = std::nullopt);
    // The newest transaction of the history as this context reads the store now: inside a read or
    // a save's transaction, of the state that transaction holds.
    Result<HistoryToken> newestHistoryToken();

    // ---- Saving -----------------------------------------------------------------------------
    // Writes every pending change in one transaction. On failure the store is unchanged and the
    // context keeps its pending changes.
    Status save();
    // Called with the context before each save; may change objects and insert further ones.
    void addWillSaveHook(std::function<void(ObjectContext &)> hook);

    // The one save path: processes pending changes, saves only when something changed, fails
    // with a store-unavailable failure without a store, reduces date-only attributes to their
    // calendar days first (unless user info "CalendarDays.preservesStoredValues" is true).
    bool hasPendingChanges();
    Status saveIfChanged();
    ChangeSnapshot changeSnapshot();
    void rollBack(const ChangeSnapshot &snapshot);
    void restoreValues(const QVariantMap &values, ManagedObject *object);

    // ---- Merging ----------------------------------------------------------------------------
    // Brings another context's save into this one: updated objects are reloaded with this
    // context's unsaved values winning per property, deleted objects are removed.
    void mergeChanges(const SavedChanges &changes);

Q_SIGNALS:
    void objectsDidChange(const ObjectChanges &changes);
    void willSave();
    void didSave(const SavedChanges &changes);
    void didMergeChanges(const SavedChanges &changes);

private:
    friend class ManagedObject;
    friend class RowInsertion;
    struct Private;
    std::unique_ptr<Private> d;

    Status fetchValueRows(const FetchRequest &request, bool withKeys,
                          const std::function<void(qint64, const QVariantList &)> &row);

    // ManagedObject support
    void fireFault(ManagedObject *object);
    void refreshSingleObject(ManagedObject *object, bool mergeChanges);
    void loadLazyValue(ManagedObject *object, int slot);
    void noteChanged(ManagedObject *object);
    void noteLostWrite(ManagedObject *object);
    void forgetLostWrite();
    void setToOne(ManagedObject *object, const PropertyDescription &property, ManagedObject *target);
    const QList<ManagedObject *> &toManyMembers(ManagedObject *owner, const PropertyDescription &property);
    QVariant committedValueFromStore(ManagedObject *object, const PropertyDescription &property);

    PersistentStore *m_store;
    Concurrency m_concurrency;
    QString m_name;
    QString m_author;
    QString m_contextToken;
    QVariantMap m_userInfo;
    std::atomic<bool> m_stopRequested = false;
};

Q_DECLARE_METATYPE(ObjectChanges)
