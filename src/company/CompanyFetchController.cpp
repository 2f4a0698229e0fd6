// The long-lived query behind a company list.
#include "company/CompanyFetchController.h"

#include "store/ObjectContext.h"

#include <QTextStream>

#include <algorithm>

namespace {

bool samePredicate(const Predicate& a, const Predicate& b)
{
    if (a.op() != b.op() || a.keyPath() != b.keyPath() || a.options() != b.options() || a.value() != b.value())
        return false;
    const QList<Predicate>& left = a.operands();
    const QList<Predicate>& right = b.operands();
    if (left.size() != right.size())
        return false;
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (!samePredicate(left.at(i), right.at(i)))
            return false;
    }
    return true;
}

bool sameSorting(const QList<SortDescriptor>& a, const QList<SortDescriptor>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const SortDescriptor& x, const SortDescriptor& y) {
        return x.keyPath == y.keyPath && x.ascending == y.ascending && x.comparison == y.comparison;
    });
}

bool listsEntity(const QList<ObjectID>& ids, const EntityDescription& entity)
{
    return std::any_of(ids.cbegin(), ids.cend(), [&](const ObjectID& id) { return id.entity() == &entity; });
}

} // namespace

CompanyFetchController::CompanyFetchController(const EntityDescription& entity, QObject* parent, const QString& logTag)
    : QObject(parent)
    , m_entity(entity)
    , m_logTag(logTag)
{ }

CompanyFetchController::~CompanyFetchController()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
}

bool CompanyFetchController::configure(
    ObjectContext& context, const Predicate& predicate, const QList<SortDescriptor>& sortDescriptors)
{
    if (m_context == &context && m_predicate && samePredicate(*m_predicate, predicate)
        && sameSorting(m_sortDescriptors, sortDescriptors))
        return false;

    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    ++m_generation;
    m_refetchScheduled = false;
    m_context = &context;
    m_predicate = predicate;
    m_sortDescriptors = sortDescriptors;

    // Changes of this context, its own saves, and saves of other contexts merged into it.
    m_connections.append(
        connect(&context, &ObjectContext::objectsDidChange, this, [this](const ObjectChanges& changes) {
            if (changes.touches(m_entity, false))
                scheduleRefetch();
        }));
    const auto onSaved = [this](const SavedChanges& changes) {
        if (listsEntity(changes.inserted, m_entity) || listsEntity(changes.updated, m_entity)
            || listsEntity(changes.deleted, m_entity))
            scheduleRefetch();
    };
    m_connections.append(connect(&context, &ObjectContext::didSave, this, onSaved));
    m_connections.append(connect(&context, &ObjectContext::didMergeChanges, this, onSaved));

    // Read by the view in the same update: no change signal here.
    m_results = CompanyFetchedResults(fetch());
    return true;
}

void CompanyFetchController::apply(const QList<ManagedObject*>& objects)
{
    m_results = CompanyFetchedResults(objects);
    Q_EMIT resultsChanged();
}

QList<ManagedObject*> CompanyFetchController::fetch()
{
    if (!m_context || !m_predicate)
        return {};
    FetchRequest request(m_entity);
    request.predicate = *m_predicate;
    request.sortDescriptors = m_sortDescriptors;
    Result<QList<ManagedObject*>> fetched = m_context->fetch(request);
    if (!fetched) {
        QTextStream(stdout) << '[' << m_logTag << "] Abfrage gescheitert: " << fetched.error().description()
                            << Qt::endl;
        return {};
    }
    return std::move(fetched).value();
}

void CompanyFetchController::scheduleRefetch()
{
    // Several changes of one turn give one new list.
    if (m_refetchScheduled)
        return;
    m_refetchScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation] {
            // A call scheduled before the last configuration belongs to a query that is gone.
            if (generation != m_generation)
                return;
            m_refetchScheduled = false;
            contentChanged();
        },
        Qt::QueuedConnection);
}

void CompanyFetchController::contentChanged()
{
    apply(fetch());
}
