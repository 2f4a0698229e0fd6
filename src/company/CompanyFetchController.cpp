// The long-lived query behind a company list.
#include "company/CompanyFetchController.h"

#include "store/BackgroundReading.h"
#include "store/FetchCompiler.h"
#include "store/ObjectContext.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <utility>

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

// Where a list may be read off the thread it is asked on: a context of another thread reads on
// that thread, as it reads everything.
bool onInterfaceThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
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

bool CompanyFetchController::isRereading() const
{
    return m_reading && m_reading->isReading();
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
    m_changed.clear();
    m_deleted.clear();
    m_refetchAll = false;
    m_readAgain = false;
    // A reading for another context or query delivers nothing.
    if (m_reading && (m_context != &context || m_reading->isReading()))
        m_reading.reset();
    m_context = &context;
    m_predicate = predicate;
    m_sortDescriptors = sortDescriptors;

    // Changes of this context, its own saves, and saves of other contexts merged into it.
    m_connections.append(
        connect(&context, &ObjectContext::objectsDidChange, this, &CompanyFetchController::noteChanged));
    m_connections.append(connect(&context, &ObjectContext::didSave, this, &CompanyFetchController::noteSaved));
    m_connections.append(connect(&context, &ObjectContext::didMergeChanges, this, &CompanyFetchController::noteSaved));

    // A long list is read as after a change of very many records, and told when it is in; the
    // window meanwhile answers and says that it loads.
    m_loading = m_firstReadAbove > 0 && onInterfaceThread() && storesMoreThan(m_firstReadAbove);
    if (m_loading) {
        m_results = CompanyFetchedResults();
        reread();
        return true;
    }
    // Read by the view in the same update: no change signal here.
    m_results = CompanyFetchedResults(fetch());
    return true;
}

bool CompanyFetchController::storesMoreThan(qsizetype count)
{
    FetchRequest request(m_entity);
    request.predicate = *m_predicate;
    // Counted no further than past the bound: the count of a long list reads all of it.
    request.fetchLimit = int(count + 1);
    return m_context->count(request).valueOr(0) > count;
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

void CompanyFetchController::noteChanged(const ObjectChanges& changes)
{
    bool touched = false;
    // Past the bound the list is read again, and the rest need not be noted one by one: a refresh of
    // every object (after a restore) names half a million of them.
    for (const QList<ManagedObject*>* objects :
        { &changes.inserted, &changes.updated, &changes.deleted, &changes.refreshed }) {
        for (ManagedObject* object : *objects) {
            if (&object->entity() != &m_entity)
                continue;
            touched = true;
            if (m_refetchAll)
                break;
            m_changed.insert(object);
            m_refetchAll = hasTooManyChangesToPlace();
        }
    }
    if (touched)
        scheduleRefetch();
}

void CompanyFetchController::noteSaved(const SavedChanges& changes)
{
    if (!m_context)
        return;
    bool touched = false;
    // Once the list is to be read again, a save need only be seen to touch it: the batches of an
    // import name a thousand records each, and none of them is looked at one by one.
    for (const QList<ObjectID>* ids : { &changes.deleted, &changes.inserted, &changes.updated }) {
        for (const ObjectID& id : *ids) {
            if (id.entity() != &m_entity)
                continue;
            touched = true;
            if (m_refetchAll)
                break;
            // A record saved elsewhere may be new here, or join the list by its change.
            if (ids == &changes.deleted)
                m_deleted.insert(id);
            else if (ManagedObject* object = m_context->objectWithID(id))
                m_changed.insert(object);
            m_refetchAll = hasTooManyChangesToPlace();
        }
    }
    if (touched)
        scheduleRefetch();
}

QList<ManagedObject*> CompanyFetchController::appliedChanges(QList<ManagedObject*> objects) const
{
    const auto member = [this](ManagedObject* object) {
        return object->isValid() && !object->isDeleted() && object->managedObjectContext() == m_context
            && !m_deleted.contains(object->objectID()) && FetchCompiler::evaluate(*m_predicate, object);
    };
    const auto before
        = [this](ManagedObject* a, ManagedObject* b) { return FetchCompiler::compare(a, b, m_sortDescriptors) < 0; };
    QList<ManagedObject*> moved;
    // What left the list or no longer stands between its neighbours comes out; the rest keeps its place.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        ManagedObject* object = objects.at(i);
        const bool changed = m_changed.contains(object) || m_deleted.contains(object->objectID());
        if (changed && !member(object))
            continue;
        if (changed && !m_sortDescriptors.isEmpty()) {
            const bool afterPrevious = kept == 0 || !before(object, objects.at(kept - 1));
            const bool beforeNext = i + 1 >= objects.size() || !before(objects.at(i + 1), object);
            if (!afterPrevious || !beforeNext) {
                moved.append(object);
                continue;
            }
        }
        objects[kept++] = object;
    }
    objects.resize(kept);
    const QSet<ManagedObject*> present(objects.cbegin(), objects.cend());
    for (ManagedObject* object : m_changed) {
        if (!present.contains(object) && !moved.contains(object) && member(object))
            moved.append(object);
    }
    // Joining records go after their equals, as a fetch puts records that changed since it read.
    for (ManagedObject* object : std::as_const(moved)) {
        const auto place = m_sortDescriptors.isEmpty()
            ? objects.end()
            : std::upper_bound(objects.begin(), objects.end(), object, before);
        objects.insert(place, object);
    }
    return objects;
}

bool CompanyFetchController::hasTooManyChangesToPlace() const
{
    return m_refetchAll || m_changed.size() + m_deleted.size() > refetchAbove;
}

void CompanyFetchController::contentChanged()
{
    const bool many = hasTooManyChangesToPlace();
    // The changes wait for the reading under way, which takes them in when it is done.
    if (isRereading()) {
        m_readAgain = m_readAgain || many;
        return;
    }
    if (many && m_context && m_predicate && onInterfaceThread()) {
        reread();
        return;
    }
    QList<ManagedObject*> objects = many || !m_context || !m_predicate ? fetch() : appliedChanges(m_results.objects());
    m_changed.clear();
    m_deleted.clear();
    m_refetchAll = false;
    apply(objects);
}

void CompanyFetchController::reread()
{
    // The reading sees every saved change noted so far; the unsaved ones are added when it is done.
    m_changed.clear();
    m_deleted.clear();
    m_refetchAll = false;
    m_readAgain = false;
    if (!m_reading)
        m_reading = std::make_unique<BackgroundReading>(m_context->store(), m_logTag);
    FetchRequest request(m_entity);
    request.predicate = *m_predicate;
    request.sortDescriptors = m_sortDescriptors;
    request.propertiesToFetch = { FetchExpression::property(QStringLiteral("id")) };
    struct Read
    {
        QList<ObjectID> ids;
        std::optional<QString> failure;
    };
    m_reading->start<Read>(
        [request](ObjectContext& reader) {
            Read read;
            const Status listed = reader.fetchStoredValues(
                request, [&read](const ObjectID& id, const QVariantList&) { read.ids.append(id); });
            if (!listed)
                read.failure = listed.error().description();
            return read;
        },
        [this](Read read) {
            if (read.failure)
                QTextStream(stdout) << '[' << m_logTag << "] Abfrage gescheitert: " << *read.failure << Qt::endl;
            if (m_readAgain || read.failure) {
                // Read again for what came meanwhile; a failed reading keeps the list it had, and a
                // first one shows the empty list a failed fetch shows.
                if (m_readAgain)
                    reread();
                else if (std::exchange(m_loading, false))
                    apply({});
                return;
            }
            m_reading->bindInTurns<ManagedObject>(*m_context, read.ids, [this](QList<ManagedObject*> objects) {
                reread(objects);
                // The list it replaced and what the binding made on the way are freed by now.
                BackgroundReading::trimSoon();
                if (std::exchange(m_readAgain, false))
                    reread();
            });
        });
}

void CompanyFetchController::reread(const QList<ManagedObject*>& read)
{
    // Very many records saved while the list was read are not taken in one by one: placing each would
    // read its values on the interface thread. The list is shown as read and read once more.
    if (hasTooManyChangesToPlace()) {
        m_readAgain = true;
        m_loading = false;
        apply(read);
        return;
    }
    // The unsaved changes of the context count as a fetch of it counts them.
    for (const QList<ManagedObject*>& pending :
        { m_context->insertedObjects(), m_context->updatedObjects(), m_context->deletedObjects() }) {
        for (ManagedObject* object : pending) {
            if (&object->entity() == &m_entity)
                m_changed.insert(object);
        }
    }
    QList<ManagedObject*> objects = m_changed.isEmpty() && m_deleted.isEmpty() ? read : appliedChanges(read);
    m_changed.clear();
    m_deleted.clear();
    m_loading = false;
    apply(objects);
}
