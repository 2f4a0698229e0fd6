// The state behind the quote list of a window.
#include "lists/QuoteListController.h"

#include "lists/DocumentListChange.h"

#include "model/Quote.h"
#include "store/ObjectContext.h"

#include <QSet>

QuoteListController::QuoteListController(ObjectContext &context, const CompanyScope &scope, std::function<Date()> now,
                                         QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_scope(scope)
    , m_now(std::move(now))
{
    connect(&m_context, &ObjectContext::objectsDidChange, this, &QuoteListController::objectsChanged);
    reload();
    // The search texts are read while the list is looked at, so that the first keystroke finds them.
    m_index.joinInOrder(m_snapshot.documents, m_snapshot.generation);
    m_index.readInBackground(DocumentSearchIndex::Kind::quotes, m_context, *this);
}

void QuoteListController::reload()
{
    FetchRequest request = Quote::fetchRequest();
    request.where(m_scope.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("trashedAt"), QVariant())));
    request.sortedBy(QStringLiteral("quoteDate"), false).sortedBy(QStringLiteral("createdAt"), false);
    m_quotes = m_context.fetch<Quote>(request).valueOr({});
    m_snapshot = QuoteListSnapshot::of(m_quotes);
    recompute();
}

void QuoteListController::objectsChanged(const ObjectChanges &changes)
{
    const DocumentListChange change = DocumentListChange::of(changes, m_quotes, m_scope);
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
    m_snapshot = QuoteListSnapshot::of(m_quotes);
    recompute();
}

void QuoteListController::recompute()
{
    m_result = QuoteListPipeline::compute(m_snapshot, m_filter, m_index, m_revision, m_context, m_now());
    Q_EMIT changed();
}

void QuoteListController::setSearchText(const QString &text)
{
    if (text == m_filter.searchText)
        return;
    m_filter.searchText = text;
    recompute();
}

void QuoteListController::toggleStatus(const std::optional<QuoteStatus> &status)
{
    m_filter.status = status && m_filter.status == status ? std::nullopt : status;
    recompute();
}

void QuoteListController::setPeriod(ExpensePeriod period)
{
    if (period == m_filter.period)
        return;
    m_filter.period = period;
    recompute();
}

void QuoteListController::resetFilters()
{
    m_filter = {};
    recompute();
}
