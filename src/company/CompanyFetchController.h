// The long-lived query behind a company list: fetches once per configuration, then applies each change
// of records of its entity to the list it holds (what joins, leaves or moves) and delivers the list
// again; only a change of very many records (an import, a restore) reads the list again, on the
// interface thread's context off that thread, and binds its records a slice per turn of the loop. A
// list that may read its first records so as well shows nothing until they are in.
#pragma once

#include "company/CompanyFetchedResults.h"

#include "store/FetchRequest.h"
#include "store/ObjectID.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

class BackgroundReading;
class EntityDescription;
class ObjectContext;
struct ObjectChanges;
struct SavedChanges;

class CompanyFetchController : public QObject
{
    Q_OBJECT

public:
    // `logTag` names the query in the line printed when a fetch fails.
    explicit CompanyFetchController(const EntityDescription& entity, QObject* parent = nullptr,
        const QString& logTag = QStringLiteral("CompanyFetchRequest"));
    ~CompanyFetchController() override;

    const EntityDescription& entity() const { return m_entity; }
    const CompanyFetchedResults& results() const { return m_results; }

    // Fetches only when the context, the predicate or the sorting differ from the last configuration;
    // the new results are in place at return, without a change signal. True when it fetched.
    bool configure(ObjectContext& context, const Predicate& predicate, const QList<SortDescriptor>& sortDescriptors);

    // Replaces the results and tells the observers.
    void apply(const QList<ManagedObject*>& objects);
    // A reading of the whole list after a change of very many records is under way; the results
    // delivered before it stay until it is done.
    bool isRereading() const;
    // The first reading of a list of more records than `count` goes off the interface thread, as a
    // reading again does: the results stay empty, with `isLoading`, until they are in and told.
    // Zero (the default) reads every list at once.
    void readFirstOffThreadAbove(qsizetype count) { m_firstReadAbove = count; }
    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    void resultsChanged();

private:
    // More changed records than this at once are fetched again with the whole list.
    static constexpr qsizetype refetchAbove = 500;

    QList<ManagedObject*> fetch();
    // The changes noted are too many to place one by one: the list is read again instead.
    bool hasTooManyChangesToPlace() const;
    bool storesMoreThan(qsizetype count);
    void contentChanged();
    // Reads the list again from the store off the interface thread; one reading at a time, and one
    // more after it for the changes that came meanwhile.
    void reread();
    void reread(const QList<ManagedObject*>& read);
    void scheduleRefetch();
    void noteChanged(const ObjectChanges& changes);
    void noteSaved(const SavedChanges& changes);
    // The list with the noted changes applied; the objects keep their order among themselves.
    QList<ManagedObject*> appliedChanges(QList<ManagedObject*> objects) const;

    const EntityDescription& m_entity;
    QString m_logTag;
    CompanyFetchedResults m_results;
    QPointer<ObjectContext> m_context;
    std::optional<Predicate> m_predicate;
    QList<SortDescriptor> m_sortDescriptors;
    QList<QMetaObject::Connection> m_connections;
    // Each configuration counts up; a refetch scheduled for an older one is dropped.
    quint64 m_generation = 0;
    bool m_refetchScheduled = false;
    // The records changed since the list was last delivered, and those deleted by their identity.
    QSet<ManagedObject*> m_changed;
    QSet<ObjectID> m_deleted;
    bool m_refetchAll = false;
    std::unique_ptr<BackgroundReading> m_reading;
    // More changes came while the list was being read: it is read once more.
    bool m_readAgain = false;
    qsizetype m_firstReadAbove = 0;
    bool m_loading = false;
};
