// Everything the dashboard shows, read in one go.
#include "reports/DashboardFigures.h"

#include "reports/DashboardRecordsReading.h"
#include "reports/DashboardSharesReading.h"
#include "reports/RecurringDuplicateReports.h"

#include "expenses/ExpenseReviewQueue.h"
#include "lists/CancelledDocuments.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "store/BackgroundReading.h"
#include "store/FetchCompiler.h"
#include "store/ObjectContext.h"
#include "store/Error.h"

#include <algorithm>

namespace {

const Predicate& notTrashed()
{
    static const Predicate predicate = Predicate::equal(QStringLiteral("trashedAt"), QVariant());
    return predicate;
}

// The invoices the dashboard lists, newest first.
FetchRequest allInvoices(const CompanyScope& scope)
{
    FetchRequest request(Invoice::entityDescription());
    request.where(scope.predicate(QStringLiteral("companyID"), notTrashed()));
    request.sortedBy(QStringLiteral("invoiceDate"), false).sortedBy(QStringLiteral("createdAt"), false);
    return request;
}

// The documents a hidden cancelled case can consist of: cancellations, the invoices they cancel and
// the corrections of those; each kind is found by an index of its own.
const QList<Predicate>& cancelledCaseKinds()
{
    static const QList<Predicate> kinds = {
        Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("cancellation")),
        Predicate::notEqual(QStringLiteral("cancelledByInvoiceID"), QVariant()),
        Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("correction"))
            && Predicate::notEqual(QStringLiteral("originalInvoiceID"), QVariant()),
    };
    return kinds;
}

FetchRequest notTrashedInvoices(const CompanyScope& scope)
{
    FetchRequest request(Invoice::entityDescription());
    request.where(scope.predicate(QStringLiteral("companyID"), notTrashed()));
    return request;
}

// Unordered, so that the store finds the few by their index rather than go through all invoices
// in the order of their dates; they are put in that order afterwards.
FetchRequest recurringOccurrences(const CompanyScope& scope)
{
    FetchRequest request(Invoice::entityDescription());
    request.where(scope.predicate(
        QStringLiteral("companyID"), notTrashed() && Predicate::notEqual(QStringLiteral("recurringInvoice"), QVariant())));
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

// How a reading takes the records it finds. A context that holds records already gets them as
// faults, found from the index alone; a context of its own that holds none yet reads them whole in
// the fetch that finds them, for as faults each would be looked up again by its key when first asked.
struct Fetching
{
    bool whole = false;

    static Fetching of(const ObjectContext& context) { return { context.registeredObjectCount() == 0 }; }
    FetchRequest applied(FetchRequest request) const
    {
        request.returnsObjectsAsFaults = !whole;
        return request;
    }
};

// Reads each of the conditions in a fetch of its own, which an index of the store serves; a record
// found by several is taken once.
template <typename T>
Status gather(ObjectContext& context, const FetchRequest& base, const QList<Predicate>& conditions, QList<T*>& records,
    QSet<const T*>& taken, Fetching fetching = {})
{
    for (const Predicate& condition : conditions) {
        FetchRequest request = fetching.applied(base);
        request.sortDescriptors.clear();
        request.predicate = request.predicate && condition;
        const Result<QList<T*>> found = live<T>(context, request);
        if (!found)
            return found.error();
        for (T* record : found.value()) {
            if (!taken.contains(record)) {
                taken.insert(record);
                records.append(record);
            }
        }
    }
    return {};
}

// The records of the company outside the trash: all of them less the trashed ones, each count read
// from an index alone where a test for an absent trash date would read every row.
Result<int> countOutsideTrash(
    ObjectContext& context, const EntityDescription& entity, const CompanyScope& scope, const Predicate& trashed)
{
    FetchRequest all(entity);
    all.where(scope.predicate(QStringLiteral("companyID")));
    const Result<int> total = context.count(all);
    if (!total)
        return total;
    FetchRequest inTrash(entity);
    inTrash.where(scope.predicate(QStringLiteral("companyID"), trashed));
    const Result<int> gone = context.count(inTrash);
    if (!gone)
        return gone;
    return total.value() - gone.value();
}

// The live expenses of the dashboard that are not paid (in every other status than paid: two ranges
// that an index serves), credit notes left out.
const QList<Predicate>& unpaidRanges()
{
    static const QString paid = QStringLiteral("paid");
    static const Predicate notCreditNote = Predicate::notEqual(QStringLiteral("documentKindRaw"), QStringLiteral("creditNote"));
    static const QList<Predicate> ranges { Predicate::less(QStringLiteral("paymentStatusRaw"), paid) && notCreditNote,
        Predicate::greater(QStringLiteral("paymentStatusRaw"), paid) && notCreditNote };
    return ranges;
}

// The count of the records the conditions find one after the other, which find none twice.
Result<int> countEach(ObjectContext& context, const FetchRequest& base, const QList<Predicate>& conditions)
{
    int total = 0;
    for (const Predicate& condition : conditions) {
        FetchRequest request = base;
        request.sortDescriptors.clear();
        request.predicate = request.predicate && condition;
        const Result<int> counted = context.count(request);
        if (!counted)
            return counted;
        total += counted.value();
    }
    return total;
}

// The live expenses and the settings of the figures, without the records.
Status countExpenses(ObjectContext& context, const DashboardFigures::Request& request, DashboardFigures& figures)
{
    const Result<int> expenseCount = countOutsideTrash(context, Expense::entityDescription(), request.scope,
        Predicate::notEqual(QStringLiteral("trashedAt"), QVariant()) && Predicate::equal(QStringLiteral("lockedAt"), QVariant()));
    if (!expenseCount)
        return expenseCount.error();
    figures.recordCount += expenseCount.value();
    return {};
}

// How many expenses wait for their review: the queue itself is read when the review starts.
Status readReviewQueue(ObjectContext& context, const DashboardFigures::Request& request, DashboardFigures& figures)
{
    FetchRequest waiting = expenses(request.scope, Predicate::equal(QStringLiteral("reviewedAt"), QVariant()));
    waiting.sortDescriptors.clear();
    const Result<int> count = context.count(waiting);
    if (!count)
        return count.error();
    figures.reviewQueueCount = count.value();
    return {};
}

// The open expenses counted, and the first few of them in their order (those with a due date first,
// by it, then by invoice date and id), read as few as are shown: a long history holds very many.
Status readOpenExpenses(ObjectContext& context, const DashboardFigures::Request& request, Fetching fetching, DashboardFigures& figures)
{
    const Result<int> count = countEach(context, expenses(request.scope), unpaidRanges());
    if (!count)
        return count.error();
    figures.openExpenseCount = count.value();
    QList<Expense*> first;
    for (const bool due : { true, false }) {
        for (const Predicate& range : unpaidRanges()) {
            const Predicate dated = due ? Predicate::notEqual(QStringLiteral("dueDate"), QVariant())
                                        : Predicate::equal(QStringLiteral("dueDate"), QVariant());
            FetchRequest shown = fetching.applied(expenses(request.scope, range && dated));
            shown.sortDescriptors.clear();
            if (due)
                shown.sortedBy(QStringLiteral("dueDate"));
            shown.sortedBy(QStringLiteral("invoiceDate")).sortedBy(QStringLiteral("id"));
            shown.fetchLimit = DashboardFigures::openExpensesShown;
            const Result<QList<Expense*>> found = live<Expense>(context, shown);
            if (!found)
                return found.error();
            first += found.value();
        }
    }
    // The ranges' first ones, in the order of the open expenses.
    figures.firstOpenExpenses = BackgroundReading::idsOf(DashboardMetrics::openExpenses(first).mid(0, DashboardFigures::openExpensesShown));
    return {};
}

// The lists of the invoices: the latest ones and the recurring duplicates, with the count of the
// invoices among the records read.
Status readInvoiceLists(
    ObjectContext& context, const DashboardFigures::Request& request, Fetching fetching, DashboardFigures& figures)
{
    const Result<int> invoiceCount = countOutsideTrash(
        context, Invoice::entityDescription(), request.scope, Predicate::notEqual(QStringLiteral("trashedAt"), QVariant()));
    if (!invoiceCount)
        return invoiceCount.error();
    figures.recordCount += invoiceCount.value();

    QSet<QUuid> hidden;
    if (!request.showCancelled) {
        QList<Invoice*> cases;
        QSet<const Invoice*> taken;
        if (const Status read
            = gather(context, notTrashedInvoices(request.scope), cancelledCaseKinds(), cases, taken, fetching);
            !read)
            return read;
        hidden = CancelledDocuments::hiddenIDs(cases).ids;
    }
    // The newest invoices, as many more as may be hidden; all of them when live ones ran short.
    FetchRequest newest = fetching.applied(allInvoices(request.scope));
    newest.fetchLimit = int(DashboardFigures::recentInvoicesShown + hidden.size());
    auto recent = live<Invoice>(context, newest);
    if (recent && recent.value().size() < newest.fetchLimit && recent.value().size() < invoiceCount.value())
        recent = live<Invoice>(context, fetching.applied(allInvoices(request.scope)));
    if (!recent)
        return recent.error();
    QList<Invoice*> shown = std::move(recent).value();
    shown.removeIf([&hidden](const Invoice* invoice) { return hidden.contains(invoice->id()); });
    figures.recentInvoiceCount = std::max<qsizetype>(0, invoiceCount.value() - hidden.size());
    figures.firstRecentInvoices = BackgroundReading::idsOf(shown.mid(0, DashboardFigures::recentInvoicesShown));

    auto read = live<Invoice>(context, fetching.applied(recurringOccurrences(request.scope)));
    if (!read)
        return read.error();
    QList<Invoice*> occurrences = std::move(read).value();
    const QList<SortDescriptor> order = allInvoices(request.scope).sortDescriptors;
    std::stable_sort(occurrences.begin(), occurrences.end(),
        [&order](Invoice* a, Invoice* b) { return FetchCompiler::compare(a, b, order) < 0; });
    const QList<RecurringDuplicate> reports = RecurringDuplicateReports::shown(
        RecurringDuplicateReports::find(occurrences, request.duplicatesSince), request.dismissedDuplicates);
    for (const RecurringDuplicate& report : reports)
        figures.duplicates.append(BackgroundReading::idsOf(report.invoices()));
    return {};
}

DashboardMetrics::Inputs inputsOf(const DashboardFigures::Request& request, int openQuotes)
{
    DashboardMetrics::Inputs inputs;
    inputs.net = request.net;
    inputs.currencyCode = request.currencyCode;
    inputs.country = request.country;
    inputs.now = request.now;
    inputs.chartMonths = DashboardFigures::chartMonths;
    inputs.openQuoteCount = openQuotes;
    return inputs;
}

// The lists of the dashboard, each read by its own condition rather than picked out of all records:
// a long history holds few of their entries.
Status readLists(ObjectContext& context, const DashboardFigures::Request& request, Fetching fetching, DashboardFigures& figures)
{
    if (const Status read = countExpenses(context, request, figures); !read)
        return read;
    if (const Status read = readReviewQueue(context, request, figures); !read)
        return read;
    if (const Status read = readOpenExpenses(context, request, fetching, figures); !read)
        return read;
    return readInvoiceLists(context, request, fetching, figures);
}

} // namespace

Result<std::optional<DashboardFigures>> DashboardFigures::read(ObjectContext& context, const Request& request)
{
    // Judged before the figures bring records into the context.
    const Fetching fetching = Fetching::of(context);
    const Result<int> quotes = context.count(pendingQuotes(request.scope));
    if (!quotes)
        return quotes.error();
    Result<std::optional<DashboardMetrics>> summed
        = DashboardSharesReading::metrics(context, request.scope, inputsOf(request, quotes.value()));
    if (!summed)
        return summed.error();
    if (!summed.value())
        return std::optional<DashboardFigures>();
    DashboardFigures figures;
    figures.metrics = std::move(*summed.value());
    if (const Status read = readLists(context, request, fetching, figures); !read)
        return read.error();
    return std::optional<DashboardFigures>(std::move(figures));
}

Result<DashboardFigures> DashboardFigures::readFromRecords(ObjectContext& context, const Request& request)
{
    const Result<int> quotes = context.count(pendingQuotes(request.scope));
    if (!quotes)
        return quotes.error();
    Result<DashboardMetrics> computed = DashboardRecordsReading::metrics(context, request.scope, inputsOf(request, quotes.value()));
    if (!computed)
        return computed.error();
    DashboardFigures figures;
    figures.metrics = std::move(computed).value();
    figures.fromRecords = true;
    // The lists of a context that forgot the records of the figures, which it reads whole now.
    if (const Status read = readLists(context, request, Fetching::of(context), figures); !read)
        return read.error();
    return figures;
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

Result<QList<Expense*>> DashboardFigures::reviewQueue(ObjectContext& context, const CompanyScope& scope)
{
    FetchRequest waiting = expenses(scope, Predicate::equal(QStringLiteral("reviewedAt"), QVariant()));
    waiting.sortDescriptors.clear();
    Result<QList<Expense*>> found = live<Expense>(context, waiting);
    if (!found)
        return found.error();
    return ExpenseReviewQueue::of(found.value());
}
