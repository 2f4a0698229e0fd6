// The dashboard's figures kept per record.
#include "reports/DashboardShares.h"

#include "reports/DashboardLedger.h"
#include "reports/DashboardMetrics.h"
#include "reports/AccountingScope.h"
#include "reports/ReportCalendar.h"

#include "company/CompanyDirectory.h"
#include "model/CompanyProfile.h"
#include "model/DashboardShare.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "payments/PaymentAllocationLookup.h"
#include "store/FetchCompiler.h"
#include "store/LogCategories.h"
#include "store/ObjectContext.h"
#include "store/EnclosingTransaction.h"
#include "store/Error.h"
#include "store/PersistentStore.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

const QString hookName = QStringLiteral("dashboardShares");
// Ids looked up in one statement: well within the bound parameters a statement takes.
constexpr qsizetype sharesPerStatement = 500;
// The records of one batch of the first computation, with their lines and payments.
constexpr qsizetype invoicesPerBatch = 500;
constexpr qsizetype expensesPerBatch = 2000;
constexpr qsizetype rowsPerBatch = 5000;

bool isLiveForShares(const ManagedObject* object)
{
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

bool isRefundForShares(const Invoice& invoice)
{
    const DocumentType type = invoice.documentType();
    return (type == DocumentType::cancellation || type == DocumentType::creditNote) && invoice.originalInvoiceID();
}

Predicate companyIs(const std::optional<QUuid>& companyID)
{
    return Predicate::equal(QStringLiteral("companyID"), companyID ? QVariant::fromValue(*companyID) : QVariant());
}

// The IDs of the rows the request finds in the store alone, each read with one of its values.
Result<QList<ObjectID>> storedIDs(ObjectContext& context, FetchRequest request, const QString& property)
{
    request.propertiesToFetch = { FetchExpression::property(property) };
    QList<ObjectID> ids;
    if (const Status read = context.fetchStoredValues(request, [&ids](const ObjectID& id, const QVariantList&) { ids.append(id); });
        !read)
        return read.error();
    return ids;
}

template <typename T> QList<T*> fetchIn(ObjectContext& context, const QString& key, const QVariantList& values,
    const Predicate& condition = Predicate())
{
    QList<T*> found;
    for (qsizetype first = 0; first < values.size(); first += sharesPerStatement) {
        FetchRequest request(T::entityDescription());
        request.where(Predicate::in(key, values.mid(first, sharesPerStatement)) && condition);
        request.returnsObjectsAsFaults = false;
        const Result<QList<T*>> part = context.fetch<T>(request);
        if (!part) {
            qCWarning(lcStore) << "Anteile der Übersicht nicht gelesen:" << part.error().fullDescription();
            continue;
        }
        found += part.value();
    }
    return found;
}

// The country each company's shares are computed under, looked up once per save.
class Countries
{
public:
    explicit Countries(ObjectContext& context)
        : m_context(context)
    { }
    CompanyCountry of(const std::optional<QUuid>& companyID)
    {
        const QUuid key = companyID.value_or(QUuid());
        if (const auto known = m_known.constFind(key); known != m_known.cend())
            return *known;
        const CompanyCountry country
            = CompanyProfile::countryOf(CompanyDirectory::profile(CompanyScope::fromCompanyID(companyID), m_context));
        m_known.insert(key, country);
        return country;
    }

private:
    ObjectContext& m_context;
    QHash<QUuid, CompanyCountry> m_known;
};

QString currencyOf(CompanyCountry country)
{
    return country == CompanyCountry::switzerland ? QStringLiteral("CHF") : QStringLiteral("EUR");
}

// One row of a record's share, before it is stored or as it was read.
struct Row
{
    QUuid owner;
    std::optional<QUuid> companyID;
    QString kind;
    std::optional<Date> date;
    std::optional<Date> paidDate;
    DashboardLedger::Units units;
    bool unconverted = false;
};

// The records the request finds, a batch at a time with their values: `work` changes the context
// for each batch, which is saved and forgotten before the next is read. Their ids are read first,
// from the store alone. Each batch is read and written in one transaction of the store, which no
// other writer comes between: what it writes stands for its records as they are saved, also while
// another context or process computes the same shares or saves the records.
// Only reading, the batches go without transactions of their own: the caller's read transaction, if
// any, holds one state for all of them.
Status inBatches(ObjectContext& context, FetchRequest request, qsizetype perBatch, bool writing,
    const std::function<void(const QList<ManagedObject*>&)>& work)
{
    QVariantList ids;
    request.propertiesToFetch = { FetchExpression::property(QStringLiteral("id")) };
    if (const Status read = context.fetchStoredValues(request,
            [&ids](const ObjectID&, const QVariantList& row) { ids.append(row.at(0)); }); !read)
        return read;
    for (qsizetype from = 0; from < ids.size(); from += perBatch) {
        if (writing) {
            if (const Status begun = EnclosingTransaction::begin(context); !begun)
                return begun;
        }
        FetchRequest batch(request.entity());
        batch.where(Predicate::in(QStringLiteral("id"), ids.mid(from, perBatch)));
        batch.returnsObjectsAsFaults = false;
        const Result<QList<ManagedObject*>> records = context.fetch(batch);
        if (records)
            work(records.value());
        Status done = records ? Status() : Status(records.error());
        if (writing && done)
            done = EnclosingTransaction::commit(context);
        if (!done) {
            if (writing)
                EnclosingTransaction::rollback(context);
            return done;
        }
        context.reset();
    }
    return {};
}

DashboardShare* insertRow(ObjectContext& context, const Row& values)
{
    auto* row = context.insert<DashboardShare>();
    row->setOwnerID(values.owner);
    row->setCompanyID(values.companyID);
    row->setKindRaw(values.kind);
    row->setDate(values.date);
    row->setPaidDate(values.paidDate);
    row->setGross(values.units.gross);
    row->setNet(values.units.net);
    row->setUnconverted(values.unconverted);
    return row;
}

QList<Row> invoiceRows(const Invoice& invoice, Countries& countries, PaymentAllocationLookup& lookup)
{
    QList<Row> rows;
    if (!isLiveForShares(&invoice))
        return rows;
    const bool paid = FetchCompiler::evaluate(DashboardMetrics::paidInvoicesPredicate(), const_cast<Invoice*>(&invoice));
    const bool outstanding
        = FetchCompiler::evaluate(DashboardMetrics::outstandingInvoicesPredicate(), const_cast<Invoice*>(&invoice));
    if (!paid && !outstanding)
        return rows;
    const DashboardLedger::InvoiceAmounts amounts
        = DashboardLedger::invoiceAmounts(invoice, paid, outstanding, countries.of(invoice.companyID()), lookup);
    // The events of one day are one row.
    for (const auto& event : amounts.events) {
        const auto& date = event.first;
        const auto& units = event.second;
        auto same = std::find_if(rows.begin(), rows.end(), [&date](const Row& row) { return row.date == date; });
        if (same == rows.end())
            rows.append({ invoice.id(), invoice.companyID(), DashboardShare::income(), date, std::nullopt, units });
        else
            same->units = { same->units.gross + units.gross, same->units.net + units.net };
    }
    if (amounts.receivable)
        rows.append({ invoice.id(), invoice.companyID(), DashboardShare::receivable(), std::nullopt, std::nullopt, *amounts.receivable });
    return rows;
}

std::optional<Row> expenseRow(const Expense& expense, Countries& countries)
{
    if (!isLiveForShares(&expense) || expense.isTrashed()
        || !FetchCompiler::evaluate(DashboardMetrics::expensesPredicate(), const_cast<Expense*>(&expense)))
        return std::nullopt;
    const DashboardLedger::ExpenseCount count
        = DashboardLedger::expenseCount(expense, currencyOf(countries.of(expense.companyID())));
    return Row { expense.id(), expense.companyID(), count.paid ? DashboardShare::paidExpense() : DashboardShare::payable(),
        count.date, count.paidDate, count.amounts.value_or(DashboardLedger::Units()), !count.amounts };
}

// The rows of the company's invoices and expenses as their saved state gives them, a batch of
// records at a time (see `inBatches`): `take` gets each batch's records with their rows. Without
// `net` the rows' net amounts are left out.
Status eachRecordsRows(ObjectContext& context, const CompanyScope& scope, Countries& countries, bool net, bool writing,
    const std::function<void(const QList<ManagedObject*>&, const QList<Row>&)>& take)
{
    FetchRequest invoiceRequest(Invoice::entityDescription());
    invoiceRequest.where(scope.predicate(QStringLiteral("companyID")));
    if (const Status read = inBatches(context, invoiceRequest, invoicesPerBatch, writing,
            [&](const QList<ManagedObject*>& batch) {
                for (const char* relationship : { "lineItems", "payments" })
                    (void)context.prefetchRelationship(batch, QString::fromLatin1(relationship)).ok();
                // The lookup keeps its answers by object: one per batch, whose objects go with it.
                PaymentAllocationLookup lookup;
                lookup.splitsByCategory = net;
                QList<Row> rows;
                for (ManagedObject* record : batch)
                    rows += invoiceRows(*static_cast<const Invoice*>(record), countries, lookup);
                take(batch, rows);
            }); !read)
        return read;
    FetchRequest expenseRequest(Expense::entityDescription());
    expenseRequest.where(scope.predicate(QStringLiteral("companyID")));
    return inBatches(context, expenseRequest, expensesPerBatch, writing, [&](const QList<ManagedObject*>& batch) {
        QList<Row> rows;
        for (ManagedObject* record : batch) {
            if (const std::optional<Row> row = expenseRow(*static_cast<const Expense*>(record), countries))
                rows.append(*row);
        }
        take(batch, rows);
    });
}

void deleteRowsOf(ObjectContext& context, const QVariantList& owners)
{
    for (DashboardShare* row : fetchIn<DashboardShare>(context, QStringLiteral("ownerID"), owners)) {
        if (!row->isDeleted())
            context.deleteObject(row);
    }
}

// The invoice a payment or line belongs to, also when the context took it off already.
Invoice* ownerOf(ManagedObject* part, const PropertyDescription* relationship, ObjectContext& context)
{
    ManagedObject* owner = part->value(*relationship).value<ManagedObject*>();
    if (!owner && part->isDeleted())
        owner = part->committedValue(*relationship).value<ManagedObject*>();
    if (!owner && part->isDeleted()) {
        const ObjectID id = part->committedValue(*relationship).value<ObjectID>();
        if (!id.isNull())
            owner = context.objectWithID(id);
    }
    return ManagedObject::as<Invoice>(owner);
}

// The companies whose profile the save changes: shares computed under another country no longer count.
void dropMarkersOfChangedCountries(ObjectContext& context, const QList<CompanyProfile*>& profiles)
{
    for (CompanyProfile* profile : profiles) {
        const CompanyScope scope = CompanyDirectory::scope(*profile);
        FetchRequest request(DashboardShare::entityDescription());
        request.where(Predicate::equal(QStringLiteral("kindRaw"), DashboardShare::marker()) && companyIs(scope.companyID()));
        const Result<QList<DashboardShare*>> markers = context.fetch<DashboardShare>(request);
        if (!markers)
            continue;
        const QString country = CompanyProfile::countryOf(CompanyDirectory::profile(scope, context)).rawValue();
        for (DashboardShare* marker : markers.value()) {
            if (marker->countryRaw().value_or(QString()) != country)
                context.deleteObject(marker);
        }
    }
}

// The records whose shares a change asks for again: those changed, and for an invoice the
// originals and refunding documents of its family, whose refunds are counted from its receipts.
struct Changed
{
    QHash<QUuid, Invoice*> invoices;
    QSet<QUuid> goneInvoices;
    QHash<QUuid, Expense*> expenses;
    QSet<QUuid> goneExpenses;

    void add(Invoice* invoice)
    {
        if (!invoice)
            return;
        invoices.insert(invoice->id(), invoice);
        if (!isLiveForShares(invoice))
            goneInvoices.insert(invoice->id());
    }
    void add(Expense* expense)
    {
        expenses.insert(expense->id(), expense);
        if (!isLiveForShares(expense))
            goneExpenses.insert(expense->id());
    }
    void addFamilies(ObjectContext& context)
    {
        QSet<QUuid> families;
        for (auto it = invoices.cbegin(); it != invoices.cend(); ++it) {
            families.insert(it.key());
            if (isRefundForShares(**it))
                families.insert(*(*it)->originalInvoiceID());
        }
        QVariantList familyIDs;
        for (const QUuid& family : std::as_const(families))
            familyIDs.append(QVariant::fromValue(family));
        // The changed ones are here already; the others are looked up in the store, as the context
        // holds them, rather than among all the invoices the context holds.
        for (Invoice* original : storedIn(context, QStringLiteral("id"), familyIDs))
            invoices.insert(original->id(), original);
        for (Invoice* refund : storedIn(context, QStringLiteral("originalInvoiceID"), familyIDs))
            invoices.insert(refund->id(), refund);
    }
    static QList<Invoice*> storedIn(ObjectContext& context, const QString& key, const QVariantList& values)
    {
        QList<Invoice*> found;
        for (qsizetype first = 0; first < values.size(); first += sharesPerStatement) {
            FetchRequest request(Invoice::entityDescription());
            request.where(Predicate::in(key, values.mid(first, sharesPerStatement)));
            const Result<QList<ObjectID>> ids = storedIDs(context, request, QStringLiteral("id"));
            if (!ids) {
                qCWarning(lcStore) << "Anteile der Übersicht nicht gelesen:" << ids.error().fullDescription();
                continue;
            }
            for (const ObjectID& id : ids.value()) {
                if (Invoice* invoice = ManagedObject::as<Invoice>(context.objectWithID(id)))
                    found.append(invoice);
            }
        }
        return found;
    }
    QVariantList owners() const
    {
        QVariantList ids;
        for (auto it = invoices.cbegin(); it != invoices.cend(); ++it)
            ids.append(QVariant::fromValue(it.key()));
        for (auto it = expenses.cbegin(); it != expenses.cend(); ++it)
            ids.append(QVariant::fromValue(it.key()));
        return ids;
    }
    // The rows of the records as they are in their context now; without `net` their net amounts
    // are left out, for the split of the payments over the rates is what costs.
    QList<Row> rows(ObjectContext& context, bool net = true) const
    {
        Countries countries(context);
        PaymentAllocationLookup lookup;
        lookup.splitsByCategory = net;
        QList<Row> result;
        for (auto it = invoices.cbegin(); it != invoices.cend(); ++it) {
            if (!goneInvoices.contains(it.key()))
                result += invoiceRows(**it, countries, lookup);
        }
        for (auto it = expenses.cbegin(); it != expenses.cend(); ++it) {
            if (!goneExpenses.contains(it.key())) {
                if (const std::optional<Row> row = expenseRow(**it, countries))
                    result.append(*row);
            }
        }
        return result;
    }
};

// The invoices and expenses among the context's unsaved changes, with their families.
Changed pendingChanges(ObjectContext& context)
{
    Changed changed;
    const PropertyDescription* paymentOwner = InvoicePayment::entityDescription().property(QStringLiteral("invoice"));
    const PropertyDescription* lineOwner = InvoiceLineItem::entityDescription().property(QStringLiteral("invoice"));
    const QList<ManagedObject*> records = context.insertedObjects() + context.updatedObjects() + context.deletedObjects();
    for (ManagedObject* record : records) {
        if (Invoice* invoice = ManagedObject::as<Invoice>(record))
            changed.add(invoice);
        else if (ManagedObject::as<InvoicePayment>(record))
            changed.add(ownerOf(record, paymentOwner, context));
        else if (ManagedObject::as<InvoiceLineItem>(record))
            changed.add(ownerOf(record, lineOwner, context));
        else if (Expense* expense = ManagedObject::as<Expense>(record))
            changed.add(expense);
    }
    if (!changed.invoices.isEmpty())
        changed.addFamilies(context);
    return changed;
}

void writeRecords(ObjectContext& context, const Changed& changed)
{
    const QVariantList owners = changed.owners();
    if (owners.isEmpty())
        return;
    deleteRowsOf(context, owners);
    for (const Row& row : changed.rows(context))
        insertRow(context, row);
}

// Sums and counts of a company's saved rows of one kind.
class Sums
{
public:
    Sums(ObjectContext& context, const CompanyScope& scope, bool net)
        : m_context(context)
        , m_company(companyIs(scope.companyID()))
        , m_net(net)
    { }

    Result<qint64> sum(const QString& kind, const Predicate& condition = Predicate()) const
    {
        FetchRequest request = of(kind, condition);
        request.propertiesToFetch = { FetchExpression::sum(QStringLiteral("total"), m_net ? QStringLiteral("net") : QStringLiteral("gross")) };
        const Result<QList<QVariantMap>> rows = m_context.fetchDictionaries(request);
        if (!rows)
            return rows.error();
        return rows.value().isEmpty() ? 0 : rows.value().first().value(QStringLiteral("total")).toLongLong();
    }
    // Of the saved rows alone, which a context holds no changes of outside its saves; counted up to
    // the limit at most (none: all).
    Result<int> count(const QString& kind, const Predicate& condition = Predicate(), int limit = 0) const
    {
        FetchRequest request = of(kind, condition);
        request.fetchLimit = limit;
        const Result<QList<ObjectID>> rows = storedIDs(m_context, request, QStringLiteral("kindRaw"));
        if (!rows)
            return rows.error();
        return int(rows.value().size());
    }

private:
    FetchRequest of(const QString& kind, const Predicate& condition) const
    {
        FetchRequest request(DashboardShare::entityDescription());
        request.where(m_company && Predicate::equal(QStringLiteral("kindRaw"), kind) && condition);
        return request;
    }

    ObjectContext& m_context;
    Predicate m_company;
    bool m_net;
};

Predicate dated(const Date& from, const Date& to)
{
    return Predicate::greaterOrEqual(QStringLiteral("date"), QVariant::fromValue(from))
        && Predicate::less(QStringLiteral("date"), QVariant::fromValue(to));
}

using Totals = DashboardLedger::Totals;

// Where a row counts on the day of a reading: the periods, the chart's months, today.
struct Counting
{
    DashboardLedger::Periods periods;
    QList<Date> starts;
    Date startOfToday;
    Date endOfToday;
    bool net = false;

    static std::optional<Counting> of(const DashboardMetrics::Inputs& inputs)
    {
        const std::optional<DashboardLedger::Periods> periods = DashboardLedger::periodsOf(inputs);
        if (!periods)
            return std::nullopt;
        const AccountingScope chart
            = AccountingScope::make(periods->chartStart, periods->monthEnd, ReportDateBasis::payment, inputs.now);
        const Date startOfToday = ReportCalendar::addingDays(chart.endOfToday, -1).value_or(chart.endOfToday);
        return Counting { *periods, chart.monthStarts(), startOfToday, chart.endOfToday, inputs.net };
    }
    // The end of the month at the position.
    Date endOf(qsizetype month) const { return month + 1 < starts.size() ? starts.at(month + 1) : periods.monthEnd; }
    std::optional<qsizetype> chartMonth(const Date& date) const
    {
        if (starts.isEmpty() || date < starts.first() || !(date < periods.monthEnd))
            return std::nullopt;
        return qsizetype(std::upper_bound(starts.cbegin(), starts.cend(), date) - starts.cbegin()) - 1;
    }
    static bool within(const Date& date, const Date& from, const Date& to) { return !(date < from) && date < to; }
    // A paid expense counts once paid as of today: without a paid date, or paid before tomorrow.
    bool paidByToday(const Row& row) const { return !row.paidDate || *row.paidDate < endOfToday; }
    // Paid expenses without an amount are counted when they lie in one of the periods.
    Date countedEnd() const { return std::max(periods.yearEnd, periods.monthEnd); }

    void add(Totals& totals, const Row& row, int sign) const
    {
        const qint64 amount = sign * (net ? row.units.net : row.units.gross);
        const auto inChart = [&](std::vector<qint64>& sums) {
            if (const std::optional<qsizetype> month = row.date ? chartMonth(*row.date) : std::nullopt)
                sums[size_t(*month)] += amount;
        };
        if (row.kind == DashboardShare::income() && row.date) {
            totals.revenueMonth += within(*row.date, periods.monthStart, periods.monthEnd) ? amount : 0;
            totals.revenueYear += within(*row.date, periods.yearStart, periods.yearEnd) ? amount : 0;
            inChart(totals.income);
        } else if (row.kind == DashboardShare::receivable()) {
            totals.receivables += amount;
        } else if (row.kind == DashboardShare::paidExpense()) {
            totals.liveExpenses += sign;
            if (!row.date || !paidByToday(row))
                return;
            totals.expensesMonth += within(*row.date, periods.monthStart, periods.monthEnd) ? amount : 0;
            totals.expensesYear += within(*row.date, periods.yearStart, periods.yearEnd) ? amount : 0;
            inChart(totals.expenses);
            if (row.unconverted && within(*row.date, periods.earliest(), countedEnd()))
                totals.unconverted += sign;
        } else if (row.kind == DashboardShare::payable()) {
            totals.liveExpenses += sign;
            totals.payables += amount;
            if (row.unconverted)
                totals.unconverted += sign;
            else if (row.date && *row.date < startOfToday)
                totals.overduePayables += sign;
        }
    }
};

// The totals of the company's saved rows, one aggregate query for each.
// Of the live expenses only whether there are any is asked for: counted up to the limit at most.
Result<Totals> storedTotals(ObjectContext& context, const CompanyScope& scope, const Counting& counting, int expenseLimit)
{
    const DashboardLedger::Periods& periods = counting.periods;
    const Predicate paidByToday = Predicate::equal(QStringLiteral("paidDate"), QVariant())
        || Predicate::less(QStringLiteral("paidDate"), QVariant::fromValue(counting.endOfToday));
    const Predicate converted = Predicate::equal(QStringLiteral("unconverted"), false);
    const Predicate unconverted = Predicate::equal(QStringLiteral("unconverted"), true);
    const Sums sums(context, scope, counting.net);
    std::optional<Error> failed;
    auto sum = [&](const QString& kind, const Predicate& condition = Predicate()) -> qint64 {
        Result<qint64> read = sums.sum(kind, condition);
        if (!read && !failed)
            failed = read.error();
        return read ? read.value() : 0;
    };
    auto count = [&](const QString& kind, const Predicate& condition = Predicate(), int limit = 0) -> int {
        Result<int> read = sums.count(kind, condition, limit);
        if (!read && !failed)
            failed = read.error();
        return read ? read.value() : 0;
    };
    const QString income = DashboardShare::income();
    const QString paid = DashboardShare::paidExpense();
    const QString payable = DashboardShare::payable();
    Totals totals;
    for (qsizetype i = 0; i < counting.starts.size(); ++i) {
        totals.income.push_back(sum(income, dated(counting.starts.at(i), counting.endOf(i))));
        totals.expenses.push_back(sum(paid, dated(counting.starts.at(i), counting.endOf(i)) && paidByToday));
    }
    // The chart ends with the month of today.
    const bool monthCharted = !counting.starts.isEmpty() && counting.starts.last() == periods.monthStart;
    totals.revenueMonth = monthCharted ? totals.income.back() : sum(income, dated(periods.monthStart, periods.monthEnd));
    totals.revenueYear = sum(income, dated(periods.yearStart, periods.yearEnd));
    totals.receivables = sum(DashboardShare::receivable());
    totals.expensesMonth = monthCharted ? totals.expenses.back()
                                        : sum(paid, dated(periods.monthStart, periods.monthEnd) && paidByToday);
    totals.expensesYear = sum(paid, dated(periods.yearStart, periods.yearEnd) && paidByToday);
    totals.payables = sum(payable);
    totals.overduePayables = count(payable, converted && Predicate::less(QStringLiteral("date"), QVariant::fromValue(counting.startOfToday)));
    totals.unconverted = count(payable, unconverted)
        + count(paid, unconverted && dated(periods.earliest(), counting.countedEnd()) && paidByToday);
    // The store stops counting at the limit.
    totals.liveExpenses = count(payable, Predicate(), expenseLimit) + count(paid, Predicate(), expenseLimit);
    if (failed)
        return *failed;
    return totals;
}

// The context's unsaved changes on top of the saved rows: the saved rows of the records they touch
// are taken back, and the rows the records would have now are added.
Status addPending(ObjectContext& context, const CompanyScope& scope, const Counting& counting, const Changed& changed, Totals& totals)
{
    const QVariantList owners = changed.owners();
    for (qsizetype first = 0; first < owners.size(); first += sharesPerStatement) {
        FetchRequest request(DashboardShare::entityDescription());
        // The company is told by the row, so that the store finds the rows by their owners.
        request.where(Predicate::in(QStringLiteral("ownerID"), owners.mid(first, sharesPerStatement)));
        request.propertiesToFetch = { FetchExpression::property(QStringLiteral("companyID")),
            FetchExpression::property(QStringLiteral("kindRaw")),
            FetchExpression::property(QStringLiteral("date")), FetchExpression::property(QStringLiteral("paidDate")),
            FetchExpression::property(QStringLiteral("gross")), FetchExpression::property(QStringLiteral("net")),
            FetchExpression::property(QStringLiteral("unconverted")) };
        const auto date = [](const QVariant& value) { return value.isNull() ? std::nullopt : std::optional<Date>(value.value<Date>()); };
        const QVariant company = scope.companyID() ? QVariant::fromValue(*scope.companyID()) : QVariant();
        const Status read = context.fetchStoredValues(request, [&](const ObjectID&, const QVariantList& values) {
            if (values.at(0).isNull() != company.isNull() || (!company.isNull() && values.at(0).toUuid() != *scope.companyID()))
                return;
            Row row;
            row.kind = values.at(1).toString();
            row.date = date(values.at(2));
            row.paidDate = date(values.at(3));
            row.units = { values.at(4).toLongLong(), values.at(5).toLongLong() };
            row.unconverted = values.at(6).toBool();
            counting.add(totals, row, -1);
        });
        if (!read)
            return read;
    }
    for (const Row& row : changed.rows(context, counting.net)) {
        if (row.companyID == scope.companyID())
            counting.add(totals, row, 1);
    }
    return {};
}

} // namespace

void DashboardShares::install(PersistentStore& store)
{
    store.addWillSaveHook(hookName, [](ObjectContext& context) { writeChanged(context); });
}

void DashboardShares::writeChanged(ObjectContext& context)
{
    QList<CompanyProfile*> profiles;
    for (ManagedObject* record : context.insertedObjects() + context.updatedObjects()) {
        if (CompanyProfile* profile = ManagedObject::as<CompanyProfile>(record); profile && isLiveForShares(profile))
            profiles.append(profile);
    }
    if (!profiles.isEmpty())
        dropMarkersOfChangedCountries(context, profiles);
    writeRecords(context, pendingChanges(context));
}

Result<bool> DashboardShares::areComplete(ObjectContext& context, const CompanyScope& scope, CompanyCountry country)
{
    FetchRequest request(DashboardShare::entityDescription());
    request.where(Predicate::equal(QStringLiteral("kindRaw"), DashboardShare::marker()) && companyIs(scope.companyID())
        && Predicate::equal(QStringLiteral("countryRaw"), country.rawValue()));
    // The saved marker alone: the rows are written with the saves.
    request.fetchLimit = 1;
    const Result<QList<ObjectID>> markers = storedIDs(context, request, QStringLiteral("kindRaw"));
    if (!markers)
        return markers.error();
    return !markers.value().isEmpty();
}

Status DashboardShares::complete(ObjectContext& context, const CompanyScope& scope)
{
    // Another window may have computed them meanwhile.
    Countries countries(context);
    const Result<bool> done = areComplete(context, scope, countries.of(scope.companyID()));
    if (!done)
        return done.error();
    if (done.value())
        return {};

    // Every row of the company goes, its marker too; the records' rows come anew, each batch's in
    // place of what its records have by then. A batch at a time, each saved and then forgotten by the
    // context: a long history never stands in memory at once. Until the marker is saved last, the
    // figures wait for them.
    FetchRequest rows(DashboardShare::entityDescription());
    rows.where(companyIs(scope.companyID()));
    if (const Status cleared = inBatches(context, rows, rowsPerBatch, true, [&context](const QList<ManagedObject*>& batch) {
            for (ManagedObject* row : batch)
                context.deleteObject(row);
        }); !cleared)
        return cleared;
    if (const Status written = eachRecordsRows(context, scope, countries, true, true,
            [&context](const QList<ManagedObject*>& batch, const QList<Row>& batchRows) {
                QVariantList owners;
                for (const ManagedObject* record : batch)
                    owners.append(record->value(QStringLiteral("id")));
                deleteRowsOf(context, owners);
                for (const Row& row : batchRows)
                    insertRow(context, row);
            }); !written)
        return written;

    // One marker, also when another context computed the shares at the same time.
    if (const Status begun = EnclosingTransaction::begin(context); !begun)
        return begun;
    const CompanyCountry country = countries.of(scope.companyID());
    const Result<bool> marked = areComplete(context, scope, country);
    if (marked && !marked.value()) {
        Row markerRow;
        markerRow.companyID = scope.companyID();
        markerRow.kind = DashboardShare::marker();
        insertRow(context, markerRow)->setCountryRaw(country.rawValue());
    }
    const Status saved = marked ? EnclosingTransaction::commit(context) : Status(marked.error());
    if (!saved)
        EnclosingTransaction::rollback(context);
    context.reset();
    return saved;
}

Status DashboardShares::completeOnOwnContext(PersistentStore& store, const CompanyScope& scope)
{
    ObjectContext context(&store, ObjectContext::Concurrency::PrivateQueue);
    context.setName(QStringLiteral("dashboardShares"));
    Status completed;
    context.performAndWait([&] { completed = complete(context, scope); });
    return completed;
}

Result<std::optional<DashboardMetrics>> DashboardShares::metrics(
    ObjectContext& context, const CompanyScope& scope, const DashboardMetrics::Inputs& inputs)
{
    const Result<bool> complete = areComplete(context, scope, inputs.country);
    if (!complete)
        return complete.error();
    if (!complete.value())
        return std::optional<DashboardMetrics>();
    const std::optional<Counting> counting = Counting::of(inputs);
    if (!counting)
        return std::optional<DashboardMetrics>(DashboardLedger::metrics({}, {}, inputs.openQuoteCount));
    const std::optional<Changed> pending = context.hasChanges() ? std::optional<Changed>(pendingChanges(context)) : std::nullopt;
    // Counted up to one more than the changes may take away, the live expenses tell whether any are left.
    const int expenseLimit = pending ? int(pending->expenses.size()) + 1 : 1;
    Result<Totals> totals = storedTotals(context, scope, *counting, expenseLimit);
    if (!totals)
        return totals.error();
    if (pending) {
        if (const Status followed = addPending(context, scope, *counting, *pending, totals.value()); !followed)
            return followed.error();
    }
    return std::optional<DashboardMetrics>(DashboardLedger::metrics(totals.value(), counting->starts, inputs.openQuoteCount));
}

Result<DashboardMetrics> DashboardShares::metricsFromRecords(
    ObjectContext& context, const CompanyScope& scope, const DashboardMetrics::Inputs& inputs)
{
    // The batches are forgotten as they go, which would take objects and changes from under their users.
    if (context.hasChanges() || context.registeredObjectCount() > 0)
        return Error::store(StoreErrorCode::FetchFailed,
            QStringLiteral("Die Kennzahlen werden nur in einem eigenen, leeren Kontext aus den Belegen berechnet."));
    const std::optional<Counting> counting = Counting::of(inputs);
    if (!counting)
        return DashboardLedger::metrics({}, {}, inputs.openQuoteCount);
    Totals totals;
    totals.income.assign(size_t(counting->starts.size()), 0);
    totals.expenses.assign(size_t(counting->starts.size()), 0);
    Countries countries(context);
    if (const Status read = eachRecordsRows(context, scope, countries, inputs.net, false,
            [&](const QList<ManagedObject*>&, const QList<Row>& rows) {
                for (const Row& row : rows)
                    counting->add(totals, row, 1);
            }); !read)
        return read.error();
    return DashboardLedger::metrics(totals, counting->starts, inputs.openQuoteCount);
}
