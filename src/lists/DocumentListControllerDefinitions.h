// The members of the document list controller, included only where a kind instantiates it: they
// need the entity complete.
#pragma once

#include "lists/DocumentListChange.h"
#include "lists/DocumentListController.h"

#include "store/BackgroundReading.h"
#include "store/BackgroundRelease.h"
#include "store/FetchCompiler.h"
#include "store/ObjectContext.h"

#include <algorithm>
#include <utility>

template <typename Traits>
DocumentListController<Traits>::DocumentListController(ObjectContext &context, const CompanyScope &scope, Filter filter,
                                                       std::function<Date()> now, QObject *parent)
    : DocumentListSignals(parent)
    , m_context(context)
    , m_scope(scope)
    , m_now(std::move(now))
    , m_filter(std::move(filter))
{
    connect(&m_context, &ObjectContext::objectsDidChange, this, &DocumentListController::objectsChanged);
    reload();
    // The search texts are read while the list is looked at, so that the first keystroke finds them;
    // a list of many documents reads them with its documents.
    if (!m_loading) {
        m_index.joinInOrder(m_snapshot.documents, m_snapshot.generation);
        m_index.readInBackground(Traits::searchKind, m_context, *this);
    }
}

template <typename Traits>
DocumentListController<Traits>::~DocumentListController()
{
    // The rows of every document are freed off the interface thread, which goes on to the next screen.
    BackgroundRelease::release(m_documents, m_snapshot, m_result);
}

template <typename Traits>
FetchRequest DocumentListController<Traits>::listRequest() const
{
    FetchRequest request = Document::fetchRequest();
    request.where(m_scope.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("trashedAt"), QVariant())));
    request.sortedBy(QString::fromLatin1(Traits::dateAttribute), false).sortedBy(QStringLiteral("createdAt"), false);
    return request;
}

template <typename Traits>
void DocumentListController<Traits>::reload()
{
    const bool firstLoad = !std::exchange(m_loadedOnce, true);
    // The newest first: when they are all there is, the list is complete at once, as a small
    // company's always is.
    FetchRequest newestRequest = listRequest();
    newestRequest.limit(firstPageSize);
    QList<Document *> newest = m_context.fetch<Document>(newestRequest).valueOr({});
    if (newest.size() < firstPageSize) {
        ++m_loadNumber;
        if (m_loader)
            m_loader->drop();
        m_loading = false;
        m_documents = std::move(newest);
        m_snapshot = Snapshot::of(m_documents);
        recompute();
        return;
    }
    // A list that shows every document keeps them until the new reading is in; a new one shows the
    // newest meanwhile.
    const bool showsNewest = firstLoad || m_loading;
    loadInBackground();
    if (showsNewest) {
        m_documents = std::move(newest);
        m_snapshot = Snapshot::of(m_documents);
        recompute();
    }
}

template <typename Traits>
void DocumentListController<Traits>::loadInBackground()
{
    m_loading = true;
    ++m_loadNumber;
    m_changedWhileLoading.clear();
    if (!m_loader)
        m_loader = std::make_unique<BackgroundReading>(m_context.store(), QStringLiteral("Dokumentliste"));
    // Begun once this turn is over: a change that asks for the reading is told before its save is
    // written, and a reading begun at once could read the store without it.
    QMetaObject::invokeMethod(this, [this, number = m_loadNumber] {
        if (number == m_loadNumber)
            startReading();
    }, Qt::QueuedConnection);
}

template <typename Traits>
void DocumentListController<Traits>::startReading()
{
    struct Read
    {
        QList<ObjectID> ids;
        Snapshot snapshot;
    };
    m_loader->start<Read>(
        [request = listRequest()](ObjectContext &loader) {
            Read read;
            const QList<Document *> documents = loader.fetch<Document>(request).valueOr({});
            read.snapshot = Snapshot::of(documents);
            read.ids = BackgroundReading::idsOf(read.snapshot.documents);
            return read;
        },
        [this](Read read) {
            // Fifty thousand documents take their place in this context's objects over several turns.
            auto snapshot = std::make_shared<Snapshot>(std::move(read.snapshot));
            m_loader->bindInTurns<Document>(m_context, read.ids, [this, snapshot](QList<Document *> documents) {
                adopt(std::move(documents), std::move(*snapshot));
            });
        });
}

template <typename Traits>
void DocumentListController<Traits>::adopt(QList<Document *> documents, Snapshot snapshot)
{
    snapshot.rebind(documents);
    // The search texts are read for these documents in their order before they show, so that no
    // keystroke reads them from the documents themselves.
    m_index.joinInOrder(snapshot.documents, snapshot.generation);
    auto pending = std::make_shared<std::pair<QList<Document *>, Snapshot>>(documents, std::move(snapshot));
    const auto take = [this, pending, number = m_loadNumber] {
        // A newer reading began while the texts were read.
        if (number != m_loadNumber)
            return;
        m_loading = false;
        m_documents = std::move(pending->first);
        m_snapshot = std::move(pending->second);
        // What this context changed since the reading began, or holds unsaved, is read again here.
        QSet<const ManagedObject *> changed;
        for (const ObjectID &id : std::exchange(m_changedWhileLoading, {})) {
            if (ManagedObject *object = m_context.registeredObject(id))
                changed.insert(object);
        }
        for (ManagedObject *object : m_context.updatedObjects()) {
            if (ManagedObject::as<Document>(object))
                changed.insert(object);
        }
        if (!changed.isEmpty()) {
            m_snapshot.refresh(changed);
            if (placeEdited(changed))
                m_snapshot.reorder(m_documents);
        }
        // A document saved into the trash or to another company meanwhile may still be among the rows
        // the reading brought, one that joined may be missing: while the reading was under way only
        // the newest were there to compare with. The list is read again, showing these rows until
        // then. Unsaved changes are left out: no reading of the store would bring them.
        ObjectChanges meanwhile;
        for (const ManagedObject *object : std::as_const(changed)) {
            if (!object->hasChanges())
                meanwhile.updated.append(const_cast<ManagedObject *>(object));
        }
        const bool stale = !meanwhile.updated.isEmpty() && DocumentListChange::of(meanwhile, m_documents, m_scope).refetch;
        recompute();
        if (stale)
            reload();
    };
    if (m_index.hasReadTexts())
        take();
    else
        m_index.readInBackground(Traits::searchKind, m_context, *this, take);
}

template <typename Traits>
void DocumentListController<Traits>::objectsChanged(const ObjectChanges &changes)
{
    const DocumentListChange change = DocumentListChange::of(changes, m_documents, m_scope);
    // The search texts of what changed are made again, once this change is through: a keystroke
    // right after an edit then finds them joined.
    m_index.forgetChanged(changes);
    if (!std::exchange(m_rejoinQueued, true)) {
        QMetaObject::invokeMethod(this, [this] {
            m_rejoinQueued = false;
            m_index.rejoin(m_snapshot.documents, m_snapshot.generation);
        }, Qt::QueuedConnection);
    }
    if (change.edited)
        ++m_revision;
    if (m_loading) {
        for (const QList<ManagedObject *> *objects : {&changes.updated, &changes.refreshed}) {
            for (ManagedObject *object : *objects) {
                if (ManagedObject::as<Document>(object))
                    m_changedWhileLoading.insert(object->objectID());
            }
        }
    }
    if (change.refetch) {
        reload();
        return;
    }
    if (!change.edited)
        return;
    QSet<const ManagedObject *> edited;
    for (const QList<ManagedObject *> *objects : {&changes.updated, &changes.refreshed}) {
        for (const ManagedObject *object : *objects) {
            if (ManagedObject::as<Document>(object))
                edited.insert(object);
        }
    }
    if (m_documents.size() >= firstPageSize) {
        // Only the edited documents are read again; reading every one would load them all here.
        m_snapshot.refresh(edited);
        if (placeEdited(edited))
            m_snapshot.reorder(m_documents);
    } else {
        placeEdited(edited);
        m_snapshot = Snapshot::of(m_documents);
    }
    recompute();
}

template <typename Traits>
bool DocumentListController<Traits>::placeEdited(const QSet<const ManagedObject *> &edited)
{
    const QList<SortDescriptor> sorts = listRequest().sortDescriptors;
    const auto before = [&sorts](Document *a, Document *b) { return FetchCompiler::compare(a, b, sorts) < 0; };
    bool moved = false;
    for (const ManagedObject *object : edited) {
        auto *document = const_cast<Document *>(ManagedObject::as<Document>(object));
        if (!document || document->isDeleted() || !document->isValid())
            continue;
        const qsizetype at = m_documents.indexOf(document);
        if (at < 0)
            continue;
        const bool inPlace = (at == 0 || !before(document, m_documents.at(at - 1)))
            && (at + 1 == m_documents.size() || !before(m_documents.at(at + 1), document));
        if (inPlace)
            continue;
        m_documents.removeAt(at);
        // Behind those it does not go before, as the store orders documents of the same date and time.
        const auto place = std::upper_bound(m_documents.begin(), m_documents.end(), document, before);
        m_documents.insert(place, document);
        moved = true;
    }
    return moved;
}

template <typename Traits>
void DocumentListController<Traits>::recompute()
{
    const Date now = m_now();
    if (DocumentSearchIndex::query(m_filter.searchText)) {
        m_result = Traits::compute(m_snapshot, m_filter, m_index, m_revision, m_context, now);
        Q_EMIT changed();
        return;
    }
    // Without a search the rows follow from the snapshot, the other filters and the day alone.
    Filter filter = m_filter;
    filter.searchText.clear();
    const QDate day = now.localDay();
    const bool holds = m_unsearched && m_unsearched->generation == m_snapshot.generation
        && m_unsearched->filter == filter && m_unsearched->day == day && m_unsearched->revision == m_revision;
    if (!holds) {
        m_unsearched = Unsearched{m_snapshot.generation, std::move(filter), day, m_revision,
                                  Traits::compute(m_snapshot, m_filter, m_index, m_revision, m_context, now)};
    }
    m_result = m_unsearched->result;
    Q_EMIT changed();
}

template <typename Traits>
void DocumentListController<Traits>::setSearchText(const QString &text)
{
    if (text == m_filter.searchText)
        return;
    m_filter.searchText = text;
    recompute();
}

template <typename Traits>
void DocumentListController<Traits>::toggleStatus(const std::optional<Status> &status)
{
    m_filter.status = status && m_filter.status == status ? std::nullopt : status;
    recompute();
}

template <typename Traits>
void DocumentListController<Traits>::setPeriod(ExpensePeriod period)
{
    if (period == m_filter.period)
        return;
    m_filter.period = period;
    recompute();
}

template <typename Traits>
void DocumentListController<Traits>::resetFilters()
{
    m_filter.status.reset();
    m_filter.period = ExpensePeriod::all;
    m_filter.searchText.clear();
    recompute();
}
