// Everything the dashboard shows, read in one go.
#include "reports/DashboardFigures.h"

#include "reports/DashboardShares.h"
#include "reports/RecurringDuplicateReports.h"

#include "expenses/ExpenseReviewQueue.h"
#include "lists/CancelledDocuments.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "model/Quote.h"
#include "store/BackgroundReading.h"
#include "store/FetchCompiler.h"
#include "store/ObjectContext.h"
#include "store/PersistentStore.h"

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

// Ids looked up in one statement: well within the bound parameters a statement takes.
constexpr qsizetype idsPerStatement = 500;

// The paid invoices among those with these ids. Found by their ids alone, in parts within the bound
// parameters a statement takes, so that the store looks them up by id rather than go through all of
// the company's; the rest of the condition is then judged on the few found.
Status gatherByID(ObjectContext& context, const Predicate& paid, const QVariantList& ids, QList<Invoice*>& invoices,
    QSet<const Invoice*>& taken)
{
    for (qsizetype first = 0; first < ids.size(); first += idsPerStatement) {
        FetchRequest request(Invoice::entityDescription());
        request.where(Predicate::in(QStringLiteral("id"), ids.mid(first, idsPerStatement)));
        request.returnsObjectsAsFaults = false;
        Result<QList<Invoice*>> found = live<Invoice>(context, request);
        if (!found)
            return found.error();
        QList<Invoice*> candidates = std::move(found).value();
        candidates.removeIf([&taken](const Invoice* invoice) { return taken.contains(invoice); });
        // Whether an invoice has payments is read for all of them at once.
        if (const Status read = context.prefetchRelationship(candidates, QStringLiteral("payments")); !read)
            return read;
        for (Invoice* invoice : std::as_const(candidates)) {
            if (FetchCompiler::evaluate(paid, invoice)) {
                taken.insert(invoice);
                invoices.append(invoice);
            }
        }
    }
    return {};
}

// Of the paid invoices, those that may add to a figure counted from `since` on (see
// `DashboardLedger::countedSince`): dated, paid or given a payment from then on, every refunding
// document (its refunds are dated by the original's receipts) and the originals those point at.
// The ledger decides on them as on all paid invoices; the others add nothing.
Result<QList<Invoice*>> paidInvoicesSince(
    ObjectContext& context, const CompanyScope& scope, const Date& since, Fetching fetching)
{
    const QVariant from = QVariant::fromValue(since);
    // Not a range the store would look up by its index of invoice dates, but one judged on the rows
    // that the condition beside it finds by its own index.
    const Predicate older = !Predicate::greaterOrEqual(QStringLiteral("invoiceDate"), from);
    const FetchRequest paidRequest = paidInvoices(scope);
    const Predicate paid = paidRequest.predicate;
    QList<Invoice*> invoices;
    QSet<const Invoice*> taken;
    const QList<Predicate> conditions { Predicate::greaterOrEqual(QStringLiteral("invoiceDate"), from),
        older && Predicate::greaterOrEqual(QStringLiteral("paidDate"), from) };
    Status read = gather(context, paidRequest, conditions, invoices, taken, fetching);
    if (!read)
        return read.error();

    // Older invoices with a payment from then on, found by their stored payments, older refunding
    // documents, and every invoice or payment this context changed: the store knows neither their
    // dates nor their originals as they are here.
    QVariantList candidates;
    {
        // The payments name their invoices by row: those found already are left out before the few
        // others are looked up for their ids, rather than look up the invoice of every payment.
        QSet<ObjectID> found;
        for (const Invoice* invoice : std::as_const(invoices))
            found.insert(invoice->objectID());
        QVariantList others;
        QSet<ObjectID> named;
        FetchRequest payments(InvoicePayment::entityDescription());
        payments.where(Predicate::greaterOrEqual(QStringLiteral("date"), from));
        payments.propertiesToFetch = { FetchExpression::property(QStringLiteral("invoice")) };
        read = context.fetchStoredValues(payments, [&](const ObjectID&, const QVariantList& row) {
            const ObjectID owner = row.first().value<ObjectID>();
            if (row.first().isValid() && !found.contains(owner) && !named.contains(owner)) {
                named.insert(owner);
                others.append(row.first());
            }
        });
        if (!read)
            return read.error();
        for (qsizetype first = 0; first < others.size(); first += idsPerStatement) {
            FetchRequest owners(InvoicePayment::entityDescription());
            owners.where(Predicate::in(QStringLiteral("invoice"), others.mid(first, idsPerStatement))
                && Predicate::greaterOrEqual(QStringLiteral("date"), from));
            owners.propertiesToFetch = { FetchExpression::property(QStringLiteral("invoice.id")) };
            read = context.fetchStoredValues(
                owners, [&candidates](const ObjectID&, const QVariantList& row) { candidates.append(row.first()); });
            if (!read)
                return read.error();
        }
        FetchRequest refunds(Invoice::entityDescription());
        // Every id but the null one lies from the first after it on: a range that the index of originals
        // serves, where a test for a set value would be judged row by row.
        static const QUuid firstID(QStringLiteral("00000000-0000-0000-0000-000000000001"));
        refunds.where(Predicate::greaterOrEqual(QStringLiteral("originalInvoiceID"), QVariant::fromValue(firstID)) && older);
        // The company is told by the row rather than by the condition, which would have the store go
        // through the company's invoices by their dates instead.
        refunds.propertiesToFetch
            = { FetchExpression::property(QStringLiteral("id")), FetchExpression::property(QStringLiteral("companyID")) };
        const QVariant company = scope.companyID() ? QVariant::fromValue(*scope.companyID()) : QVariant();
        read = context.fetchStoredValues(refunds, [&candidates, &company](const ObjectID&, const QVariantList& row) {
            if (row.at(1) == company)
                candidates.append(row.first());
        });
        if (!read)
            return read.error();
    }
    const QList<ManagedObject*> changed = context.insertedObjects() + context.updatedObjects();
    for (const ManagedObject* object : changed) {
        if (const Invoice* invoice = ManagedObject::as<Invoice>(object))
            candidates.append(invoice->id());
        else if (const InvoicePayment* payment = ManagedObject::as<InvoicePayment>(object); payment && payment->invoice())
            candidates.append(payment->invoice()->id());
    }
    read = gatherByID(context, paid, candidates, invoices, taken);
    if (!read)
        return read.error();

    QSet<QUuid> listed;
    for (const Invoice* invoice : std::as_const(invoices))
        listed.insert(invoice->id());
    QVariantList originals;
    for (const Invoice* invoice : std::as_const(invoices)) {
        if (const std::optional<QUuid> original = invoice->originalInvoiceID(); original && !listed.contains(*original)) {
            listed.insert(*original);
            originals.append(*original);
        }
    }
    read = gatherByID(context, paid, originals, invoices, taken);
    if (!read)
        return read.error();
    return invoices;
}

// The live expenses of the dashboard that are not paid, in every other status than paid: two ranges
// that an index serves.
Status gatherUnpaid(ObjectContext& context, const CompanyScope& scope, QList<Expense*>& found, QSet<const Expense*>& taken,
    Fetching fetching = {})
{
    const QString paid = QStringLiteral("paid");
    return gather(context, expenses(scope),
        { Predicate::less(QStringLiteral("paymentStatusRaw"), paid), Predicate::greater(QStringLiteral("paymentStatusRaw"), paid) },
        found, taken, fetching);
}

// Of the live expenses, those that may add to a figure counted from `since` on: the unpaid ones as
// records, for the dashboard lists them too; the paid ones dated or paid from then on as stored
// rows alone, the most of them, whose records nothing else reads; and as records those the context
// changed or inserted, as they are in it.
struct ExpensesSince
{
    QList<Expense*> unpaid;
    QList<Expense*> records;
    QList<std::pair<ObjectID, ExpenseRow>> rows;
};

Result<ExpensesSince> expensesSince(ObjectContext& context, const CompanyScope& scope, const Date& since, Fetching fetching)
{
    ExpensesSince found;
    QSet<const Expense*> taken;
    if (const Status read = gatherUnpaid(context, scope, found.unpaid, taken, fetching); !read)
        return read.error();
    found.records = found.unpaid;

    const QList<ManagedObject*> changed = context.insertedObjects() + context.updatedObjects();
    QSet<ObjectID> pending;
    for (const ManagedObject* object : context.updatedObjects() + context.deletedObjects()) {
        if (ManagedObject::as<Expense>(object))
            pending.insert(object->objectID());
    }
    const FetchRequest listed = expenses(scope);
    for (ManagedObject* object : changed) {
        Expense* expense = ManagedObject::as<Expense>(object);
        if (expense && isLive(expense) && !taken.contains(expense)
            && FetchCompiler::evaluate(listed.predicate, object)) {
            taken.insert(expense);
            found.records.append(expense);
        }
    }
    const QVariant from = QVariant::fromValue(since);
    // As with the invoices: judged on the rows the condition beside it finds by its own index.
    const Predicate older = !Predicate::greaterOrEqual(QStringLiteral("invoiceDate"), from);
    const Predicate paid = Predicate::equal(QStringLiteral("paymentStatusRaw"), QStringLiteral("paid"));
    const QList<Predicate> conditions { Predicate::greaterOrEqual(QStringLiteral("invoiceDate"), from) && paid,
        older && Predicate::greaterOrEqual(QStringLiteral("paidDate"), from) && paid };
    for (const Predicate& condition : std::as_const(conditions)) {
        FetchRequest request = listed;
        request.sortDescriptors.clear();
        request.predicate = request.predicate && condition;
        request.propertiesToFetch = ExpenseRow::properties();
        const Status read = context.fetchStoredValues(request, [&found, &pending](const ObjectID& id, const QVariantList& values) {
            if (!pending.contains(id))
                found.rows.append({ id, ExpenseRow::fromValues(values) });
        });
        if (!read)
            return read.error();
    }
    return found;
}

// The IDs of all live expenses, without reading them as records: the stored ones the context holds
// no change of, and those it changed or inserted that are live as they are now.
Result<QList<ObjectID>> liveExpenseIDs(ObjectContext& context, const CompanyScope& scope)
{
    // All of the company's and the trashed ones are both read from an index alone.
    FetchRequest all(Expense::entityDescription());
    all.where(scope.predicate(QStringLiteral("companyID")));
    Result<QList<ObjectID>> stored = context.fetchStoredIDs(all);
    if (!stored)
        return stored;
    FetchRequest trashed(Expense::entityDescription());
    trashed.where(scope.predicate(QStringLiteral("companyID"),
        Predicate::notEqual(QStringLiteral("trashedAt"), QVariant()) && Predicate::equal(QStringLiteral("lockedAt"), QVariant())));
    const Result<QList<ObjectID>> gone = context.fetchStoredIDs(trashed);
    if (!gone)
        return gone.error();
    QSet<ObjectID> left(gone.value().cbegin(), gone.value().cend());
    const QList<ManagedObject*> pending = context.updatedObjects() + context.deletedObjects();
    for (const ManagedObject* object : pending) {
        if (ManagedObject::as<Expense>(object))
            left.insert(object->objectID());
    }
    QList<ObjectID> ids = std::move(stored).value();
    if (!left.isEmpty())
        ids.removeIf([&left](const ObjectID& id) { return left.contains(id); });
    const FetchRequest listed = expenses(scope);
    const QList<ManagedObject*> changed = context.insertedObjects() + context.updatedObjects();
    for (ManagedObject* object : changed) {
        const Expense* expense = ManagedObject::as<Expense>(object);
        if (expense && isLive(expense) && !expense->isTrashed() && FetchCompiler::evaluate(listed.predicate, object))
            ids.append(expense->objectID());
    }
    return ids;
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

// The figures with what the lists can take of their reading.
struct FiguresReading
{
    std::shared_ptr<DashboardLedger> ledger;
    // The live unpaid expenses, when they were read as records.
    std::optional<QList<Expense*>> unpaidExpenses;
    // The live expenses, when their IDs were read.
    std::optional<qsizetype> liveExpenseCount;
};

// The paid and outstanding invoices that may add to the figures.
Status readInvoices(ObjectContext& context, const DashboardFigures::Request& request, Fetching fetching,
    DashboardMetrics::Inputs& inputs)
{
    // Of a long history only the records that may add to a figure are read.
    const std::optional<Date> since = DashboardLedger::countedSince(inputs);
    const FetchRequest all = fetching.applied(paidInvoices(request.scope));
    auto paid = since ? paidInvoicesSince(context, request.scope, *since, fetching) : live<Invoice>(context, all);
    if (!paid)
        return paid.error();
    const FetchRequest owed = fetching.applied(outstandingInvoices(request.scope));
    auto outstanding = live<Invoice>(context, owed);
    if (!outstanding)
        return outstanding.error();
    inputs.paidInvoices = std::move(paid).value();
    inputs.outstandingInvoices = std::move(outstanding).value();
    return {};
}

// The expenses that may add to the figures, with what the lists take of them.
Status readExpenses(ObjectContext& context, const DashboardFigures::Request& request, Fetching fetching,
    DashboardMetrics::Inputs& inputs, FiguresReading& reading)
{
    const std::optional<Date> since = DashboardLedger::countedSince(inputs);
    if (!since) {
        auto expenseList = live<Expense>(context, fetching.applied(expenses(request.scope)));
        if (!expenseList)
            return expenseList.error();
        inputs.expenses = std::move(expenseList).value();
        return {};
    }
    Result<ExpensesSince> expenseList = expensesSince(context, request.scope, *since, fetching);
    if (!expenseList)
        return expenseList.error();
    reading.unpaidExpenses = std::move(expenseList.value().unpaid);
    inputs.expenses = std::move(expenseList.value().records);
    inputs.expenseRows = std::move(expenseList.value().rows);
    Result<QList<ObjectID>> liveIDs = liveExpenseIDs(context, request.scope);
    if (!liveIDs)
        return liveIDs.error();
    reading.liveExpenseCount = liveIDs.value().size();
    inputs.liveExpenses = std::move(liveIDs).value();
    return {};
}

// The ledger of the inputs, with the waiting quotes when they were read.
std::shared_ptr<DashboardLedger> ledgerOf(DashboardMetrics::Inputs& inputs, const QList<ManagedObject*>* quotes,
    const std::atomic_bool* cancelled)
{
    inputs.openQuoteCount = quotes ? int(quotes->size()) : 0;
    inputs.cancelled = cancelled;
    auto ledger = std::make_shared<DashboardLedger>(inputs);
    if (quotes && ledger->isComplete())
        ledger->setOpenQuotes(*quotes);
    return ledger;
}

Result<FiguresReading> readLedger(ObjectContext& context, const DashboardFigures::Request& request,
    const std::atomic_bool* cancelled, Fetching fetching)
{
    FiguresReading reading;
    DashboardMetrics::Inputs inputs = inputsOf(request);
    if (const Status read = readInvoices(context, request, fetching, inputs); !read)
        return read.error();
    const auto quotes = context.fetch(pendingQuotes(request.scope));
    if (!quotes)
        return quotes.error();
    if (const Status read = readExpenses(context, request, fetching, inputs, reading); !read)
        return read.error();
    reading.ledger = ledgerOf(inputs, &quotes.value(), cancelled);
    return reading;
}

// The live expenses, among the records read: known already when the figures were read.
Status countExpenses(ObjectContext& context, const DashboardFigures::Request& request,
    std::optional<qsizetype> liveExpenseCount, DashboardFigures& figures)
{
    const Result<int> expenseCount = liveExpenseCount ? Result<int>(int(*liveExpenseCount))
                                                      : countOutsideTrash(context, Expense::entityDescription(), request.scope,
                                                          Predicate::notEqual(QStringLiteral("trashedAt"), QVariant())
                                                              && Predicate::equal(QStringLiteral("lockedAt"), QVariant()));
    if (!expenseCount)
        return expenseCount.error();
    figures.recordCount += expenseCount.value();
    return {};
}

// The expenses waiting for their review, in queue order.
Status readReviewQueue(ObjectContext& context, const DashboardFigures::Request& request, Fetching fetching, DashboardFigures& figures)
{
    // Unordered, so that the store reads the few waiting ones by their index rather than go through
    // all expenses in the order of their dates; the queue has its own order.
    FetchRequest waitingRequest
        = fetching.applied(expenses(request.scope, Predicate::equal(QStringLiteral("reviewedAt"), QVariant())));
    waitingRequest.sortDescriptors.clear();
    const auto waiting = live<Expense>(context, waitingRequest);
    if (!waiting)
        return waiting.error();
    figures.reviewQueue = BackgroundReading::idsOf(ExpenseReviewQueue::of(waiting.value()));
    return {};
}

// The open expenses, of the unpaid ones the figures' reading read when it did.
Status readOpenExpenses(ObjectContext& context, const DashboardFigures::Request& request, Fetching fetching,
    std::optional<QList<Expense*>> unpaidRead, DashboardFigures& figures)
{
    // The unpaid expenses, read once for the figures and the list; the order is the list's own.
    QList<Expense*> unpaid;
    if (unpaidRead) {
        unpaid = std::move(*unpaidRead);
    } else {
        QSet<const Expense*> taken;
        if (const Status read = gatherUnpaid(context, request.scope, unpaid, taken, fetching); !read)
            return read;
    }
    const QList<Expense*> open = DashboardMetrics::openExpenses(unpaid);
    figures.openExpenseCount = open.size();
    figures.firstOpenExpenses = BackgroundReading::idsOf(open.mid(0, DashboardFigures::openExpensesShown));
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

// The figures summed from the stored shares, once they are complete for the company and kept by
// every save of the store; none else.
Result<std::optional<DashboardMetrics>> readShares(ObjectContext& context, const DashboardFigures::Request& request)
{
    if (!context.store() || !DashboardShares::isInstalled(*context.store()))
        return std::optional<DashboardMetrics>();
    const Result<int> quotes = context.count(pendingQuotes(request.scope));
    if (!quotes)
        return quotes.error();
    DashboardMetrics::Inputs inputs = inputsOf(request);
    inputs.openQuoteCount = quotes.value();
    return DashboardShares::metrics(context, request.scope, inputs);
}

} // namespace

Result<std::shared_ptr<DashboardLedger>> DashboardFigures::readFigures(
    ObjectContext& context, const Request& request, const std::atomic_bool* cancelled)
{
    Result<FiguresReading> reading = readLedger(context, request, cancelled, Fetching::of(context));
    if (!reading)
        return reading.error();
    return std::move(reading.value().ledger);
}

Result<DashboardFigures> DashboardFigures::read(ObjectContext& context, const Request& request, const std::atomic_bool* cancelled)
{
    DashboardFigures figures;
    // Judged before the figures bring records into the context: the lists read their own as well.
    const Fetching fetching = Fetching::of(context);
    std::optional<QList<Expense*>> unpaidRead;
    std::optional<qsizetype> liveExpenseCount;
    std::optional<DashboardMetrics> stored;
    if (request.figures) {
        Result<std::optional<DashboardMetrics>> shares = readShares(context, request);
        if (!shares)
            return shares.error();
        stored = std::move(shares).value();
    }
    if (stored) {
        figures.metrics = std::move(*stored);
        figures.fromShares = true;
    } else if (request.figures) {
        Result<FiguresReading> reading = readLedger(context, request, cancelled, fetching);
        if (!reading)
            return reading.error();
        figures.ledger = std::move(reading.value().ledger);
        unpaidRead = std::move(reading.value().unpaidExpenses);
        liveExpenseCount = reading.value().liveExpenseCount;
        if (cancelled && cancelled->load())
            return figures;
        figures.metrics = figures.ledger->metrics();
    }
    if (cancelled && cancelled->load())
        return figures;

    // Each list is read by its own condition rather than picked out of all records: after a change
    // only the lists are read again, and a long history holds few of their entries.
    if (const Status read = countExpenses(context, request, liveExpenseCount, figures); !read)
        return read.error();
    if (const Status read = readReviewQueue(context, request, fetching, figures); !read)
        return read.error();
    if (const Status read = readOpenExpenses(context, request, fetching, std::move(unpaidRead), figures); !read)
        return read.error();
    if (const Status read = readInvoiceLists(context, request, fetching, figures); !read)
        return read.error();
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
