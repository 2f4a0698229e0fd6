// The rows of the dashboard's shares of invoices and expenses.
#include "reports/DashboardShareRows.h"

#include "reports/DashboardMetrics.h"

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

#include <algorithm>

namespace {

// Ids looked up in one statement: well within the bound parameters a statement takes.
constexpr qsizetype idsPerStatement = 500;

// Also false for null and for an object its context no longer holds, so callers can pass what a
// lookup returned without checking it first.
bool liveForShares(const ManagedObject* object)
{
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

// A credit note or cancellation that names no original is not a refund here: it has no family to
// recompute.
bool isRefund(const Invoice& invoice)
{
    const DocumentType type = invoice.documentType();
    return (type == DocumentType::cancellation || type == DocumentType::creditNote) && invoice.originalInvoiceID();
}

QString currencyOf(CompanyCountry country)
{
    return country == CompanyCountry::switzerland ? QStringLiteral("CHF") : QStringLiteral("EUR");
}

const EntityDescription& entityOf(DashboardShareRows::Records records)
{
    return records == DashboardShareRows::Records::invoices ? Invoice::entityDescription() : Expense::entityDescription();
}

// The objects of the entity whose `key` is one of the values, a statement per few hundred of them.
template <typename T> QList<T*> fetchIn(ObjectContext& context, const QString& key, const QVariantList& values)
{
    // 1200 values make three statements, of 500, 500 and 200. A statement that fails is logged and
    // the others still run, so the list may lack that part; no values give an empty list without a
    // statement.
    QList<T*> found;
    for (qsizetype first = 0; first < values.size(); first += idsPerStatement) {
        FetchRequest request(T::entityDescription());
        request.where(Predicate::in(key, values.mid(first, idsPerStatement)));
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

// The invoice a payment or line belongs to, also when the context took it off already.
Invoice* ownerOf(ManagedObject* part, const PropertyDescription* relationship, ObjectContext& context)
{
    // A deletion may already have cleared the relationship, so for a deleted part the last saved
    // value is asked next. That value can be held as an object or as an id alone, hence the two
    // attempts. A part that is not deleted and has no owner gives null, which `add` ignores.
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

// The invoices whose `key` is one of the values, looked up in the store, as the context holds them,
// rather than among all the invoices the context holds.
QList<Invoice*> storedInvoicesIn(ObjectContext& context, const QString& key, const QVariantList& values)
{
    QList<Invoice*> found;
    for (qsizetype first = 0; first < values.size(); first += idsPerStatement) {
        FetchRequest request(Invoice::entityDescription());
        request.where(Predicate::in(key, values.mid(first, idsPerStatement)));
        // Only ids are read here; `objectWithID` then gives the context's own object, so amounts
        // are computed from its unsaved edits and not from the stored values.
        const Result<QList<ObjectID>> ids = DashboardShareRows::storedIDs(context, request, QStringLiteral("id"));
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

// Whether a change of the expense can change its row: its number alone, which the background
// numbering of a long history gives a hundred thousand of them, does not.
bool rowMayChange(const Expense& expense)
{
    // A new expense needs its first row and a deleted one must lose its row, whatever keys are
    // reported as changed.
    if (expense.isInserted() || expense.isDeleted())
        return true;
    const QStringList keys = expense.changedKeys();
    // An update that reports no changed keys is taken as a possible change. The number together
    // with a second key, such as a date, counts as a change too; only the number by itself is
    // passed over.
    return keys.isEmpty() || keys != QStringList { QStringLiteral("internalNumber") };
}

void add(DashboardShareRows::Changed& changed, Invoice* invoice)
{
    if (!invoice)
        return;
    // A gone invoice is entered in both collections: `owners` must still name it so that its
    // stored rows can be found, while `rows` leaves it out.
    changed.invoices.insert(invoice->id(), invoice);
    if (!liveForShares(invoice))
        changed.goneInvoices.insert(invoice->id());
}

// A refund and its original can alter each other's amounts, so a change to one recomputes the
// whole family. If credit note C of invoice A changes, the ids are C and A: the first lookup
// brings in A, the second C and the other refunds of A.
void addFamilies(DashboardShareRows::Changed& changed, ObjectContext& context)
{
    // The ids are gathered in a set of their own because the lookups below insert into
    // `changed.invoices`, which must not happen while it is being walked. The set also keeps an
    // original shared by several refunds from being asked for twice.
    QSet<QUuid> families;
    for (auto it = changed.invoices.cbegin(); it != changed.invoices.cend(); ++it) {
        families.insert(it.key());
        if (isRefund(**it))
            families.insert(*(*it)->originalInvoiceID());
    }
    QVariantList familyIDs;
    for (const QUuid& family : std::as_const(families))
        familyIDs.append(QVariant::fromValue(family));
    for (Invoice* original : storedInvoicesIn(context, QStringLiteral("id"), familyIDs))
        changed.invoices.insert(original->id(), original);
    // Refunds that this save inserts are not in the store yet, but `changedIn` has already entered
    // them from the inserted objects.
    for (Invoice* refund : storedInvoicesIn(context, QStringLiteral("originalInvoiceID"), familyIDs))
        changed.invoices.insert(refund->id(), refund);
}

} // namespace

CompanyCountry DashboardShareRows::Countries::of(const std::optional<QUuid>& companyID)
{
    // Records without a company share the null id as their key, so their country is looked up once
    // as well.
    const QUuid key = companyID.value_or(QUuid());
    if (const auto known = m_known.constFind(key); known != m_known.cend())
        return *known;
    const CompanyCountry country
        = CompanyProfile::countryOf(CompanyDirectory::profile(CompanyScope::fromCompanyID(companyID), m_context));
    // The answer is kept as long as this object lives, and a country changed afterwards is not
    // seen. Use a fresh one for each batch or save.
    m_known.insert(key, country);
    return country;
}

// Gives one income row for each day with events and at most one receivable row. An invoice that is
// gone, or neither paid nor outstanding, gives none.
QList<DashboardShareRows::Row> DashboardShareRows::ofInvoice(
    const Invoice& invoice, Countries& countries, PaymentAllocationLookup& lookup)
{
    QList<Row> rows;
    if (!liveForShares(&invoice))
        return rows;
    // The predicates are the ones the figures are defined by, evaluated on the object in memory.
    // The const is cast away only because the evaluation takes a plain pointer.
    const bool paid = FetchCompiler::evaluate(DashboardMetrics::paidInvoicesPredicate(), const_cast<Invoice*>(&invoice));
    const bool outstanding
        = FetchCompiler::evaluate(DashboardMetrics::outstandingInvoicesPredicate(), const_cast<Invoice*>(&invoice));
    if (!paid && !outstanding)
        return rows;
    const DashboardShareArithmetic::InvoiceAmounts amounts
        = DashboardShareArithmetic::invoiceAmounts(invoice, paid, outstanding, countries.of(invoice.companyID()), lookup);
    // The events of one day are one row.
    for (const auto& [date, units] : amounts.events) {
        // The receivable row is appended after this loop, so the search meets income rows only.
        // Events of 5000 and 3000 gross on one day become a single row of 8000.
        auto same = std::find_if(rows.begin(), rows.end(), [&date](const Row& row) { return row.date == date; });
        if (same == rows.end())
            rows.append({ invoice.id(), invoice.companyID(), DashboardShare::income(), date, std::nullopt, units });
        else
            same->units = { same->units.gross + units.gross, same->units.net + units.net };
    }
    // What is still owed carries no date: it counts in the receivables on whichever day the
    // figures are read.
    if (amounts.receivable)
        rows.append({ invoice.id(), invoice.companyID(), DashboardShare::receivable(), std::nullopt, std::nullopt, *amounts.receivable });
    return rows;
}

std::optional<DashboardShareRows::Row> DashboardShareRows::ofExpense(const Expense& expense, Countries& countries)
{
    if (!liveForShares(&expense) || expense.isTrashed()
        || !FetchCompiler::evaluate(DashboardMetrics::expensesPredicate(), const_cast<Expense*>(&expense)))
        return std::nullopt;
    // The country decides the base currency, and an expense without an amount in that currency
    // comes back without amounts.
    const DashboardShareArithmetic::ExpenseCount count
        = DashboardShareArithmetic::expenseCount(expense, currencyOf(countries.of(expense.companyID())));
    // Such an expense still gets a row, with zero units and `unconverted` set, because it has to
    // be counted among the live and the unconverted expenses though it adds nothing to a sum.
    return Row { expense.id(), expense.companyID(), count.paid ? DashboardShare::paidExpense() : DashboardShare::payable(),
        count.date, count.paidDate, count.amounts.value_or(DashboardShareArithmetic::Units()), !count.amounts };
}

// These must cover each kind that `ofInvoice` and `ofExpense` produce: `deleteStoredRowsIn` finds
// the rows to replace by them, and a kind left out would keep its old rows beside the new ones.
const QStringList& DashboardShareRows::kinds(Records records)
{
    static const QStringList invoices { DashboardShare::income(), DashboardShare::receivable() };
    static const QStringList expenses { DashboardShare::paidExpense(), DashboardShare::payable() };
    return records == Records::invoices ? invoices : expenses;
}

// The lower end is excluded and the upper end included, so a range that starts where another ended
// neither repeats nor misses an id. Without `after` it reaches from the lowest id.
Predicate DashboardShareRows::Range::of(const QString& key) const
{
    const Predicate upTo = Predicate::lessOrEqual(key, QVariant::fromValue(through));
    return after ? Predicate::greater(key, QVariant::fromValue(*after)) && upTo : upTo;
}

// The highest id there is, used as the end of the last range.
// `DashboardShareComputation::complete` stops its loop when a batch has reached it.
QUuid DashboardShareRows::lastID()
{
    static const QUuid last(QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff"));
    return last;
}

Result<DashboardShareRows::Range> DashboardShareRows::nextRange(
    ObjectContext& context, const CompanyScope& scope, Records records, const std::optional<QUuid>& after, qsizetype most)
{
    FetchRequest request(entityOf(records));
    Predicate condition = scope.predicate(QStringLiteral("companyID"));
    if (after)
        condition = condition && Predicate::greater(QStringLiteral("id"), QVariant::fromValue(*after));
    // The order is what makes the last id read the highest of the batch; without it the range
    // could pass over records that were not read.
    request.where(condition).sortedBy(QStringLiteral("id"));
    request.fetchLimit = int(most);
    request.propertiesToFetch = { FetchExpression::property(QStringLiteral("id")) };
    qsizetype found = 0;
    QUuid last;
    if (const Status read = context.fetchStoredValues(request, [&](const ObjectID&, const QVariantList& row) {
            ++found;
            last = row.at(0).toUuid();
        });
        !read)
        return read.error();
    // Fewer than `most` means nothing is left beyond, so the range is extended to the very end.
    // With 1200 records and 500 at a time the ranges hold 500, 500 and 200, the third ending at
    // `lastID`. With exactly 1000 a third, empty range closes the work.
    return Range { after, found < most ? lastID() : last };
}

Result<QList<DashboardShareRows::Row>> DashboardShareRows::ofRange(
    ObjectContext& context, const CompanyScope& scope, Records records, const Range& range, Countries& countries, bool net)
{
    FetchRequest request(entityOf(records));
    request.where(scope.predicate(QStringLiteral("companyID"), range.of(QStringLiteral("id"))));
    request.returnsObjectsAsFaults = false;
    const Result<QList<ManagedObject*>> found = context.fetch(request);
    if (!found)
        return found.error();
    QList<Row> rows;
    if (records == Records::expenses) {
        // The request names the entity by `records`, which is what makes the static casts here and
        // below valid.
        for (const ManagedObject* record : found.value()) {
            if (const std::optional<Row> row = ofExpense(*static_cast<const Expense*>(record), countries))
                rows.append(*row);
        }
        return rows;
    }
    // Lines and payments are fetched for the whole range together rather than invoice by invoice.
    // A failure is passed over, as this only reads ahead.
    for (const char* relationship : { "lineItems", "payments" })
        (void)context.prefetchRelationship(found.value(), QString::fromLatin1(relationship)).ok();
    // The lookup keeps its answers by object: one per range, whose objects go with it.
    PaymentAllocationLookup lookup;
    // The split over the rates is computed only when net amounts are wanted, so with `net` false
    // the rows' net units must not be used.
    lookup.splitsByCategory = net;
    for (const ManagedObject* record : found.value())
        rows += ofInvoice(*static_cast<const Invoice*>(record), countries, lookup);
    return rows;
}

// Gone records are included, since their stored rows have to go although `rows` gives nothing in
// their place.
QVariantList DashboardShareRows::Changed::owners() const
{
    QVariantList ids;
    for (auto it = invoices.cbegin(); it != invoices.cend(); ++it)
        ids.append(QVariant::fromValue(it.key()));
    for (auto it = expenses.cbegin(); it != expenses.cend(); ++it)
        ids.append(QVariant::fromValue(it.key()));
    return ids;
}

QList<DashboardShareRows::Row> DashboardShareRows::Changed::rows(ObjectContext& context, bool net) const
{
    Countries countries(context);
    // One lookup serves all the changed invoices, so what it has worked out for one member of a
    // family is at hand for the next.
    PaymentAllocationLookup lookup;
    lookup.splitsByCategory = net;
    QList<Row> result;
    for (auto it = invoices.cbegin(); it != invoices.cend(); ++it) {
        // Checked before the object is touched: a gone record only takes its stored rows away.
        if (!goneInvoices.contains(it.key()))
            result += ofInvoice(**it, countries, lookup);
    }
    for (auto it = expenses.cbegin(); it != expenses.cend(); ++it) {
        if (!goneExpenses.contains(it.key())) {
            if (const std::optional<Row> row = ofExpense(**it, countries))
                result.append(*row);
        }
    }
    return result;
}

DashboardShareRows::Changed DashboardShareRows::changedIn(ObjectContext& context)
{
    Changed changed;
    const PropertyDescription* paymentOwner = InvoicePayment::entityDescription().property(QStringLiteral("invoice"));
    const PropertyDescription* lineOwner = InvoiceLineItem::entityDescription().property(QStringLiteral("invoice"));
    // Deleted objects belong here too: a deleted payment changes its invoice's amounts, and a
    // deleted invoice has to lose its rows.
    const QList<ManagedObject*> records = context.insertedObjects() + context.updatedObjects() + context.deletedObjects();
    for (ManagedObject* record : records) {
        if (Invoice* invoice = ManagedObject::as<Invoice>(record)) {
            add(changed, invoice);
        } else if (ManagedObject::as<InvoicePayment>(record)) {
            // The invoice itself may not be among the changed objects when only its payment or
            // line was edited, so the part leads to it. Several parts of one invoice end in one
            // entry, keyed by its id.
            add(changed, ownerOf(record, paymentOwner, context));
        } else if (ManagedObject::as<InvoiceLineItem>(record)) {
            add(changed, ownerOf(record, lineOwner, context));
        } else if (Expense* expense = ManagedObject::as<Expense>(record); expense && rowMayChange(*expense)) {
            changed.expenses.insert(expense->id(), expense);
            if (!liveForShares(expense))
                changed.goneExpenses.insert(expense->id());
        }
    }
    // A save that touches expenses alone skips the two family lookups in the store.
    if (!changed.invoices.isEmpty())
        addFamilies(changed, context);
    return changed;
}

// A missing company is compared as a null value; leaving the condition out would match the rows of
// all companies.
Predicate DashboardShareRows::companyIs(const std::optional<QUuid>& companyID)
{
    return Predicate::equal(QStringLiteral("companyID"), companyID ? QVariant::fromValue(*companyID) : QVariant());
}

// The request is taken by value, so narrowing its properties does not alter the caller's. The
// property's value is not used: the ids come with each stored row, and no objects are built for
// them.
Result<QList<ObjectID>> DashboardShareRows::storedIDs(ObjectContext& context, FetchRequest request, const QString& property)
{
    request.propertiesToFetch = { FetchExpression::property(property) };
    QList<ObjectID> ids;
    if (const Status read = context.fetchStoredValues(request, [&ids](const ObjectID& id, const QVariantList&) { ids.append(id); });
        !read)
        return read.error();
    return ids;
}

Status DashboardShareRows::readStored(
    ObjectContext& context, FetchRequest request, const std::function<void(const Row&)>& take)
{
    // An absent date has to stay absent: a default date would place the row in time, whereas
    // `DashboardShareCounting::add` treats a missing one separately.
    const auto date = [](const QVariant& value) {
        return value.isNull() ? std::nullopt : std::optional<Date>(value.value<Date>());
    };
    // The values are read back by position, from `companyID` at 0 to `unconverted` at 6, so a
    // change to this list must be repeated below. The owner is not fetched, and `take` receives
    // rows whose `owner` was not filled in.
    request.propertiesToFetch = { FetchExpression::property(QStringLiteral("companyID")),
        FetchExpression::property(QStringLiteral("kindRaw")), FetchExpression::property(QStringLiteral("date")),
        FetchExpression::property(QStringLiteral("paidDate")), FetchExpression::property(QStringLiteral("gross")),
        FetchExpression::property(QStringLiteral("net")), FetchExpression::property(QStringLiteral("unconverted")) };
    return context.fetchStoredValues(request, [&](const ObjectID&, const QVariantList& values) {
        Row row;
        row.companyID = values.at(0).isNull() ? std::nullopt : std::optional<QUuid>(values.at(0).toUuid());
        row.kind = values.at(1).toString();
        row.date = date(values.at(2));
        row.paidDate = date(values.at(3));
        row.units = { values.at(4).toLongLong(), values.at(5).toLongLong() };
        row.unconverted = values.at(6).toBool();
        take(row);
    });
}

// The row is only put into the context; the caller saves it. It is returned so that
// `DashboardShareMarker` can set the country on its own rows, which is not done here.
DashboardShare* DashboardShareRows::insert(ObjectContext& context, const Row& values)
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

void DashboardShareRows::deleteRowsOf(ObjectContext& context, const QVariantList& owners)
{
    for (DashboardShare* row : fetchIn<DashboardShare>(context, QStringLiteral("ownerID"), owners)) {
        // The fetch may return a row that this context has already marked as deleted.
        if (!row->isDeleted())
            context.deleteObject(row);
    }
}

Status DashboardShareRows::deleteStoredRowsIn(ObjectContext& context, const CompanyScope& scope, Records records, const Range& range)
{
    FetchRequest request(DashboardShare::entityDescription());
    const QStringList& ofRecords = kinds(records);
    // The kinds are needed besides the range: a row of progress carries the range's last id as its
    // owner, so the range alone would match it and delete the progress along with the shares.
    request.where(companyIs(scope.companyID()) && Predicate::in(QStringLiteral("kindRaw"), QVariantList(ofRecords.cbegin(), ofRecords.cend()))
        && range.of(QStringLiteral("ownerID")));
    // Read whole in one statement: a deletion reads what it deletes first.
    request.returnsObjectsAsFaults = false;
    // Rows the context has inserted but not saved are left out, so the new rows of the same range
    // survive the removal of the old ones.
    request.storeOnly();
    const Result<QList<ManagedObject*>> stored = context.fetch(request);
    if (!stored)
        return stored.error();
    for (ManagedObject* row : stored.value())
        context.deleteObject(row);
    return {};
}
