// The members of the document list controller, included only where a kind instantiates it: they
// need the entity complete.
#pragma once

#include "lists/DocumentListChange.h"
#include "lists/DocumentListController.h"

#include "store/ObjectContext.h"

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
    // The search texts are read while the list is looked at, so that the first keystroke finds them.
    m_index.joinInOrder(m_snapshot.documents, m_snapshot.generation);
    m_index.readInBackground(Traits::searchKind, m_context, *this);
}

template <typename Traits>
void DocumentListController<Traits>::reload()
{
    FetchRequest request = Document::fetchRequest();
    request.where(m_scope.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("trashedAt"), QVariant())));
    request.sortedBy(QString::fromLatin1(Traits::dateAttribute), false).sortedBy(QStringLiteral("createdAt"), false);
    m_documents = m_context.fetch<Document>(request).valueOr({});
    m_snapshot = Snapshot::of(m_documents);
    recompute();
}

template <typename Traits>
void DocumentListController<Traits>::objectsChanged(const ObjectChanges &changes)
{
    const DocumentListChange change = DocumentListChange::of(changes, m_documents, m_scope);
    // The search texts of what changed are made again when next searched.
    m_index.forgetChanged(changes);
    if (change.edited)
        ++m_revision;
    if (change.refetch) {
        reload();
        return;
    }
    if (!change.edited)
        return;
    m_snapshot = Snapshot::of(m_documents);
    recompute();
}

template <typename Traits>
void DocumentListController<Traits>::recompute()
{
    m_result = Traits::compute(m_snapshot, m_filter, m_index, m_revision, m_context, m_now());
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
