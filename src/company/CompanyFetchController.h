// The long-lived query behind a company list: fetches once per configuration and delivers the whole
// list again whenever the view context changes records of its entity.
#pragma once

#include "company/CompanyFetchedResults.h"

#include "store/FetchRequest.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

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
    QList<ManagedObject*> fetch();
    void contentChanged();
    void scheduleRefetch();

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
};
