// The state behind the invoice list of a window.
#include "lists/InvoiceListController.h"

#include "lists/DocumentListChange.h"

#include "model/Invoice.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

InvoiceListController::InvoiceListController(ObjectContext &context, const CompanyScope &scope, UserDefaults &defaults,
                                             std::function<Date()> now, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_scope(scope)
    , m_defaults(defaults)
    , m_now(std::move(now))
{
    m_filter.showCancelled = m_defaults.boolValue(QString::fromLatin1(showCancelledKey), false);
    connect(&m_context, &ObjectContext::objectsDidChange, this, &InvoiceListController::objectsChanged);
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key != QLatin1String(showCancelledKey))
            return;
        const bool stored = m_defaults.boolValue(key, false);
        if (stored != m_filter.showCancelled) {
            m_filter.showCancelled = stored;
            recompute();
        }
    });
    reload();
    // The search texts are read while the list is looked at, so that the first keystroke finds them.
    m_index.joinInOrder(m_snapshot.documents, m_snapshot.generation);
    m_index.readInBackground(DocumentSearchIndex::Kind::invoices, m_context, *this);
}

void InvoiceListController::reload()
{
    FetchRequest request = Invoice::fetchRequest();
    request.where(m_scope.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("trashedAt"), QVariant())));
    request.sortedBy(QStringLiteral("invoiceDate"), false).sortedBy(QStringLiteral("createdAt"), false);
    m_invoices = m_context.fetch<Invoice>(request).valueOr({});
    m_snapshot = InvoiceListSnapshot::of(m_invoices);
    recompute();
}

void InvoiceListController::objectsChanged(const ObjectChanges &changes)
{
    const DocumentListChange change = DocumentListChange::of(changes, m_invoices, m_scope);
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
    m_snapshot = InvoiceListSnapshot::of(m_invoices);
    recompute();
}

void InvoiceListController::recompute()
{
    m_result = InvoiceListPipeline::compute(m_snapshot, m_filter, m_index, m_revision, m_context, m_now());
    Q_EMIT changed();
}

void InvoiceListController::setSearchText(const QString &text)
{
    if (text == m_filter.searchText)
        return;
    m_filter.searchText = text;
    recompute();
}

void InvoiceListController::toggleStatus(const std::optional<DocumentStatus> &status)
{
    m_filter.status = status && m_filter.status == status ? std::nullopt : status;
    recompute();
}

void InvoiceListController::setPeriod(ExpensePeriod period)
{
    if (period == m_filter.period)
        return;
    m_filter.period = period;
    recompute();
}

void InvoiceListController::toggleShowCancelled()
{
    m_filter.showCancelled = !m_filter.showCancelled;
    if (!m_filter.showCancelled && m_filter.status == DocumentStatus::cancelled)
        m_filter.status.reset();
    m_defaults.setValue(QString::fromLatin1(showCancelledKey), m_filter.showCancelled);
    recompute();
}

void InvoiceListController::resetFilters()
{
    m_filter.status.reset();
    m_filter.period = ExpensePeriod::all;
    m_filter.searchText.clear();
    recompute();
}

void InvoiceListController::refreshDuplicateNumbers()
{
    m_duplicateNumbers = Invoice::duplicateNumbers(m_scope, m_context);
    Q_EMIT changed();
}
