// The long-lived query behind a company list: fetches once per configuration, then applies each change
// of records of its entity to the list it holds (what joins, leaves or moves) and delivers the list
// again; only a change of very many records fetches the list again.
#pragma once

#include "company/CompanyFetchedResults.h"

#include "store/FetchRequest.h"
#include "store/ObjectID.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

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

Q_SIGNALS:
    void resultsChanged();

private:
    // More changed records than this at once are fetched again with the whole list.
    static constexpr qsizetype refetchAbove = 500;

    QList<ManagedObject*> fetch();
    void contentChanged();
    void scheduleRefetch();
    void noteChanged(const ObjectChanges& changes);
    void noteSaved(const SavedChanges& changes);
    // The held list with the noted changes applied; the objects keep their order among themselves.
    QList<ManagedObject*> appliedChanges() const;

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
};
