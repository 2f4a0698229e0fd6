// Everything the dashboard shows, read in one go.
#include "reports/DashboardFigures.h"

#include "reports/RecurringDuplicateReports.h"

#include "expenses/ExpenseReviewQueue.h"
#include "lists/CancelledDocuments.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "store/BackgroundReading.h"
#include "store/ObjectContext.h"

#include <algorithm>

namespace {

const Predicate& notTrashed()
{
    static const Predicate predicate = Predicate::equal(QStringLiteral("trashedAt"), QVariant());
    return predicate;
}

// The records the dashboard reads: with the sorting its sums and lists have always followed.
FetchRequest paidInvoices(const CompanyScope& scope)
{
    FetchRequest request(Invoice::entityDescription());
    request.where(scope.predicate(QStringLiteral("companyID"), DashboardMetrics::paidInvoicesPredicate()));
    request.sortedBy(QStringLiteral("invoiceDate"), false);
    return request;
}

FetchRequest outstandingInvoices(const CompanyScope& scope)
{
    FetchRequest request(Invoice::entityDescription());
    request.where(scope.predicate(QStringLiteral("companyID"), DashboardMetrics::outstandingInvoicesPredicate()));
    return request;
}

FetchRequest allInvoices(const CompanyScope& scope)
{
    FetchRequest request(Invoice::entityDescription());
    request.where(scope.predicate(QStringLiteral("companyID"), notTrashed()));
    request.sortedBy(QStringLiteral("invoiceDate"), false).sortedBy(QStringLiteral("createdAt"), false);
    return request;
}

// The documents a hidden cancelled case can consist of: cancellations, the invoices they cancel and
// the corrections of those.
FetchRequest cancelledCases(const CompanyScope& scope)
{
    FetchRequest request(Invoice::entityDescription());
    request.where(scope.predicate(QStringLiteral("companyID"),
        notTrashed()
            && Predicate::either({ Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("cancellation")),
                Predicate::notEqual(QStringLiteral("cancelledByInvoiceID"), QVariant()),
                Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("correction"))
                    && Predicate::notEqual(QStringLiteral("originalInvoiceID"), QVariant()) })));
    return request;
}

FetchRequest recurringOccurrences(const CompanyScope& scope)
{
    FetchRequest request = allInvoices(scope);
    request.predicate = scope.predicate(
        QStringLiteral("companyID"), notTrashed() && Predicate::notEqual(QStringLiteral("recurringInvoice"), QVariant()));
    return request;
}

FetchRequest pendingQuotes(const CompanyScope& scope)
{
    FetchRequest request(Quote::entityDescription());
    request.where(scope.predicate(QStringLiteral("companyID"), DashboardMetrics::openQuotesPredicate()));
    return request;
}

FetchRequest expenses(const CompanyScope& scope)
{
    FetchRequest request(Expense::entityDescription());
    request.where(scope.predicate(QStringLiteral("companyID"), DashboardMetrics::expensesPredicate()));
    request.sortedBy(QStringLiteral("invoiceDate"), false);
    return request;
}

// The expenses of the dashboard that also meet the condition.
FetchRequest expenses(const CompanyScope& scope, const Predicate& condition)
{
    FetchRequest request = expenses(scope);
    request.predicate = scope.predicate(QStringLiteral("companyID"), DashboardMetrics::expensesPredicate() && condition);
    return request;
}

// The settings of the figures, without the records yet.
DashboardMetrics::Inputs inputsOf(const DashboardFigures::Request& request)
{
    DashboardMetrics::Inputs inputs;
    inputs.net = request.net;
    inputs.currencyCode = request.currencyCode;
    inputs.country = request.country;
    inputs.now = request.now;
    inputs.chartMonths = DashboardFigures::chartMonths;
    return inputs;
}

bool isLive(const ManagedObject* object)
{
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

template <typename T>
Result<QList<T*>> live(ObjectContext& context, const FetchRequest& request)
{
    Result<QList<T*>> fetched = context.fetch<T>(request);
    if (!fetched)
        return fetched.error();
    QList<T*> records = std::move(fetched).value();
    records.removeIf([](const T* record) { return !isLive(record); });
    return records;
}

} // namespace

Result<DashboardFigures> DashboardFigures::read(ObjectContext& context, const Request& request, const std::atomic_bool* cancelled)
{
    DashboardFigures figures;
    if (request.figures) {
        const auto paid = live<Invoice>(context, paidInvoices(request.scope));
        if (!paid)
            return paid.error();
        const auto outstanding = live<Invoice>(context, outstandingInvoices(request.scope));
        if (!outstanding)
            return outstanding.error();
        const auto quotes = context.fetch(pendingQuotes(request.scope));
        if (!quotes)
            return quotes.error();
        const auto expenseList = live<Expense>(context, expenses(request.scope));
        if (!expenseList)
            return expenseList.error();
        DashboardMetrics::Inputs inputs = inputsOf(request);
        inputs.paidInvoices = paid.value();
        inputs.outstandingInvoices = outstanding.value();
        inputs.openQuoteCount = int(quotes.value().size());
        inputs.expenses = expenseList.value();
        inputs.cancelled = cancelled;
        figures.ledger = std::make_shared<DashboardLedger>(inputs);
        if (cancelled && cancelled->load())
            return figures;
        figures.ledger->setOpenQuotes(quotes.value());
        figures.metrics = figures.ledger->metrics();
    }
    if (cancelled && cancelled->load())
        return figures;

    // Each list is read by its own condition rather than picked out of all records: after a change
    // only the lists are read again, and a long history holds few of their entries.
    const Result<int> invoiceCount = context.count(allInvoices(request.scope));
    if (!invoiceCount)
        return invoiceCount.error();
    const Result<int> expenseCount = context.count(expenses(request.scope));
    if (!expenseCount)
        return expenseCount.error();
    figures.recordCount = invoiceCount.value() + expenseCount.value();

    const auto waiting = live<Expense>(context, expenses(request.scope, Predicate::equal(QStringLiteral("reviewedAt"), QVariant())));
    if (!waiting)
        return waiting.error();
    figures.reviewQueue = BackgroundReading::idsOf(ExpenseReviewQueue::of(waiting.value()));
    const auto unpaid = live<Expense>(context,
        expenses(request.scope,
            Predicate::notEqual(QStringLiteral("paymentStatusRaw"), QStringLiteral("paid"))
                && Predicate::notEqual(QStringLiteral("documentKindRaw"), QStringLiteral("creditNote"))));
    if (!unpaid)
        return unpaid.error();
    const QList<Expense*> open = DashboardMetrics::openExpenses(unpaid.value());
    figures.openExpenseCount = open.size();
    figures.firstOpenExpenses = BackgroundReading::idsOf(open.mid(0, openExpensesShown));

    QSet<QUuid> hidden;
    if (!request.showCancelled) {
        const auto cases = live<Invoice>(context, cancelledCases(request.scope));
        if (!cases)
            return cases.error();
        hidden = CancelledDocuments::hiddenIDs(cases.value()).ids;
    }
    // The newest invoices, as many more as may be hidden; all of them when live ones ran short.
    FetchRequest newest = allInvoices(request.scope);
    newest.fetchLimit = int(recentInvoicesShown + hidden.size());
    auto recent = live<Invoice>(context, newest);
    if (recent && recent.value().size() < newest.fetchLimit && recent.value().size() < invoiceCount.value())
        recent = live<Invoice>(context, allInvoices(request.scope));
    if (!recent)
        return recent.error();
    QList<Invoice*> shown = std::move(recent).value();
    shown.removeIf([&hidden](const Invoice* invoice) { return hidden.contains(invoice->id()); });
    figures.recentInvoiceCount = std::max<qsizetype>(0, invoiceCount.value() - hidden.size());
    figures.firstRecentInvoices = BackgroundReading::idsOf(shown.mid(0, recentInvoicesShown));

    const auto occurrences = live<Invoice>(context, recurringOccurrences(request.scope));
    if (!occurrences)
        return occurrences.error();
    const QList<RecurringDuplicate> reports = RecurringDuplicateReports::shown(
        RecurringDuplicateReports::find(occurrences.value(), request.duplicatesSince), request.dismissedDuplicates);
    for (const RecurringDuplicate& report : reports)
        figures.duplicates.append(BackgroundReading::idsOf(report.invoices()));
    return figures;
}

bool DashboardFigures::follows(const DashboardLedger& ledger, const Request& request)
{
    return ledger.follows(inputsOf(request));
}

Result<int> DashboardFigures::countRecords(ObjectContext& context, const CompanyScope& scope, int limit)
{
    // Unordered and cut at the limit, the store stops counting there.
    FetchRequest invoiceRequest = allInvoices(scope);
    FetchRequest expenseRequest = expenses(scope);
    for (FetchRequest* request : { &invoiceRequest, &expenseRequest }) {
        request->sortDescriptors.clear();
        request->fetchLimit = std::max(0, limit);
    }
    const Result<int> invoices = context.count(invoiceRequest);
    if (!invoices)
        return invoices.error();
    const Result<int> expenseCount = context.count(expenseRequest);
    if (!expenseCount)
        return expenseCount.error();
    return invoices.value() + expenseCount.value();
}
