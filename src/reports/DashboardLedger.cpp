// The dashboard's key figures, kept per record.
#include "reports/DashboardLedger.h"

#include "reports/ReportCalendar.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "model/Quote.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "store/FetchCompiler.h"
#include "store/LogCategories.h"
#include "store/ObjectContext.h"
#include "store/PersistentHistory.h"
#include "tax/Money.h"

#include <algorithm>
#include <cmath>

namespace {

// Millionths of a cent: the shared cent rounding looks at six decimals of the cent count, so sums of
// these units round exactly as the sum of the amounts would.
constexpr double unitsPerAmount = 1e8;
// Keeps the dashboard's sums as one share per invoice and expense, so that a changed record can be
// recounted without reading the others. The constructor turns the given records into shares;
// follow() later replaces the shares of changed records. Both go through setInvoice() and
// setExpense(), which take the old share out of the totals before adding the new one. Amounts stay
// whole units until metrics() rounds them to cents. The ledger is usable once m_complete is set: a
// cancelled construction leaves it unset, and follow() then refuses.
constexpr qint64 unitsPerCent = 1000000;

qint64 units(double amount)
{
    // An amount that is not finite counts as zero, since llround gives no defined result for it.
    // 12.34 becomes 1,234,000,000 units.
    return std::isfinite(amount) ? qint64(std::llround(amount * unitsPerAmount)) : 0;
}

// Rounded half away from zero to cents, never a negative zero.
double finished(qint64 sum)
{
    // Integer division cuts towards zero, so the remainder carries the sign of the sum and both
    // directions need their own test. 1,234,500,000 units give 1234 cents and a rest of 500,000,
    // which rounds up to 12.35; the negative sum gives -12.35.
    qint64 cents = sum / unitsPerCent;
    const qint64 rest = sum % unitsPerCent;
    if (rest >= unitsPerCent / 2)
        ++cents;
    else if (rest <= -unitsPerCent / 2)
        --cents;
    return cents == 0 ? 0.0 : double(cents) / 100.0;
}

bool isLiveObject(const ManagedObject* object)
{
    // The null and deletion tests come first; an object that has left its context no longer counts
    // as live either.
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

bool countsAsIncome(const Invoice& invoice)
{
    // Corrections and trashed invoices bring no income. Neither does a draft, nor an invoice whose
    // raw status matches no known status.
    if (!isLiveObject(&invoice) || invoice.trashedAt() || invoice.documentType() == DocumentType::correction)
        return false;
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    return status && *status != DocumentStatus::draft;
}

bool isRefund(const Invoice& invoice)
{
    const DocumentType type = invoice.documentType();
    // Without the ID of the invoice it refunds, a cancellation or credit note is not treated as a
    // refund and forms a family of its own.
    return (type == DocumentType::cancellation || type == DocumentType::creditNote) && invoice.originalInvoiceID();
}

QUuid familyOf(const Invoice& invoice)
{
    // An invoice and its refunds share one key, the ID of the refunded invoice. follow() uses it
    // to find the refunds to recount when that invoice changes, and the other way round.
    return isRefund(invoice) ? *invoice.originalInvoiceID() : invoice.id();
}

double openReceivable(const Invoice& invoice, bool net, CompanyCountry country)
{
    const InvoicePaymentLedger ledger(invoice, EInvoiceAmounts::forInvoice(invoice));
    if (!ledger.requestsPayment || ledger.isSettled())
        return 0;
    // An overpaid invoice is held at zero, so it cannot lower the receivables of the others.
    const double open = std::max(0.0, Money::roundedToCents(ledger.amountDue - InvoicePaymentLedger::total(ledger.entries)));
    if (!net)
        return open;
    const qint64 o = Money::wholeCents(open);
    const qint64 d = Money::wholeCents(ledger.amountDue);
    // Less than a cent open leaves nothing to apportion, and a zero amount due would make the
    // division below fail.
    if (o < 1 || d == 0)
        return 0;
    const double n = InvoicePaymentRules::netAfterDeductions(invoice, country);
    if (o == d)
        return n;
    // The net amount is scaled by the share still open. With 119.00 due, 100.00 open and 100.00
    // net, this is 100 * 10000 / 11900, so 84.03.
    return Money::roundedToCents(n * double(o) / double(d));
}

// Whether an invoice may have a payment event at or after the moment. An ordinary invoice's events
// are dated by its payment rows, or by its paid date or invoice date (a paid mark); when all of them
// lie before, its events need not be computed at all.
bool mayHaveEventsSince(const Invoice& invoice, const Date& since, const QHash<QUuid, const Invoice*>& listed)
{
    if (!(invoice.invoiceDate() < since))
        return true;
    if (!invoice.documentType().isOrdinaryInvoice()) {
        // A refund is dated by the later of the refunding document's date and the original's receipt
        // it gives back; an original not at hand is looked up by the events themselves.
        const std::optional<QUuid> originalID = invoice.originalInvoiceID();
        const Invoice* original = originalID ? listed.value(*originalID) : nullptr;
        // A refund is as old as the invoice it refunds allows, hence the recursion. If that
        // invoice is not listed the answer is yes: a needless computation costs time, a wrong no
        // would lose the event.
        return !original || mayHaveEventsSince(*original, since, listed);
    }
    if (const std::optional<Date> paid = invoice.paidDate(); paid && !(*paid < since))
        return true;
    const QList<InvoicePayment*> rows = invoice.payments();
    // One payment row on or after the moment is enough. These rows are why the constructor
    // prefetches the payments of undecided invoices.
    return std::any_of(rows.cbegin(), rows.cend(), [&since](const InvoicePayment* row) { return row && !(row->date() < since); });
}

// Reads the line items and payments of the invoices in a few statements, rather than one
// invoice and one line after the other as the amounts ask for them.
void prefetch(const QList<const Invoice*>& invoices, std::initializer_list<const char*> relationships)
{
    if (invoices.isEmpty())
        return;
    ObjectContext* context = invoices.first()->managedObjectContext();
    if (!context)
        return;
    QList<ManagedObject*> owners;
    owners.reserve(invoices.size());
    for (const Invoice* invoice : invoices) {
        // The read runs in the first invoice's context, so invoices belonging to another one are
        // left out and load their relations when asked. The cast is needed because the prefetch
        // takes non-const objects.
        if (invoice->managedObjectContext() == context)
            owners.append(const_cast<Invoice*>(invoice));
    }
    for (const char* relationship : relationships) {
        // A failed read leaves the objects to be read one by one, as without it.
        if (const Status read = context->prefetchRelationship(owners, QString::fromLatin1(relationship)); !read.ok())
            qCWarning(lcStore) << "Vorausladen fehlgeschlagen:" << read.error().fullDescription();
    }
}

template <typename T> void addAt(std::vector<T>& sums, qsizetype position, T amount)
{
    // A position outside the sums adds nothing, so add() can pass on a share's month without
    // checking it.
    if (position >= 0 && size_t(position) < sums.size())
        sums[size_t(position)] += amount;
}

bool holds(const Predicate& predicate, ManagedObject* record)
{
    // Lets follow() decide whether a single record belongs to a list by the predicate that
    // describes the list, without fetching the list again.
    return FetchCompiler::evaluate(predicate, record);
}

} // namespace

std::optional<DashboardLedger::Periods> DashboardLedger::periodsOf(const DashboardMetrics::Inputs& inputs)
{
    // Each end is the start of the following period. With now in March and six chart months, the
    // chart starts 1 - 6 = -5 months away, in October. A chart length below one is taken as one
    // month. If one date cannot be worked out, there are no periods at all.
    const std::optional<Date> monthStart = ReportCalendar::startOfMonth(inputs.now);
    const std::optional<Date> monthEnd = monthStart ? ReportCalendar::addingMonths(*monthStart, 1) : std::nullopt;
    const std::optional<Date> yearStart = ReportCalendar::startOfYear(inputs.now);
    const std::optional<Date> yearEnd = yearStart ? ReportCalendar::addingYears(*yearStart, 1) : std::nullopt;
    const std::optional<Date> chartStart
        = monthStart ? ReportCalendar::addingMonths(*monthStart, 1 - std::max(1, inputs.chartMonths)) : std::nullopt;
    if (!monthEnd || !yearEnd || !chartStart)
        return std::nullopt;
    return Periods { *monthStart, *monthEnd, *yearStart, *yearEnd, *chartStart };
}

double DashboardLedger::rounded(qint64 sum)
{
    // Gives code outside this file the same rounding as metrics(), so that sums of units made
    // elsewhere end on the same cent.
    return finished(sum);
}

std::optional<Date> DashboardLedger::countedSince(const DashboardMetrics::Inputs& inputs)
{
    // The constructor uses the same bound to pass over paid invoices whose events all lie earlier.
    // It depends on the chart too: in March, a six-month chart reaches back into the previous
    // year.
    const std::optional<Periods> periods = periodsOf(inputs);
    if (!periods)
        return std::nullopt;
    return periods->earliest();
}

DashboardLedger::DashboardLedger(const DashboardMetrics::Inputs& inputs)
    : m_net(inputs.net)
    , m_currencyCode(inputs.currencyCode)
    , m_country(inputs.country)
    , m_now(inputs.now)
    , m_chartMonths(inputs.chartMonths)
    , m_openQuoteCount(inputs.openQuoteCount)
{
    // Looked at between the steps and every so many records.
    qsizetype steps = 0;
    // The flag is read on the 1st, 1025th, 2049th call and so on; setting steps to zero makes the
    // next call read it at once. Relaxed order is enough because the flag announces no other data.
    auto stopped = [&inputs, &steps] {
        return inputs.cancelled && (++steps & 1023) == 1 && inputs.cancelled->load(std::memory_order_relaxed);
    };

    // A ledger without periods has no m_month. follow() then reports success without doing
    // anything, while follows() says no, so the ledger is not taken as matching any inputs.
    const std::optional<Periods> periods = periodsOf(inputs);
    if (!periods) {
        // Without the periods every figure stays zero; nothing can be followed either.
        m_complete = true;
        return;
    }

    // The three scopes only read the events, so they share one lookup: each invoice's events are
    // computed once for all of them.
    m_month = AccountingScope::make(periods->monthStart, periods->monthEnd, ReportDateBasis::payment, inputs.now);
    m_year = AccountingScope::make(periods->yearStart, periods->yearEnd, ReportDateBasis::payment, inputs.now);
    // The chart ends with the current month, like m_month, but begins chartMonths - 1 months
    // earlier.
    m_chart = AccountingScope::make(periods->chartStart, periods->monthEnd, ReportDateBasis::payment, inputs.now);
    m_starts = m_chart->monthStarts();
    // One slot per chart month, in the order of m_starts. chartMonth() returns an index into both,
    // so their sizes have to agree.
    m_totals.income.assign(size_t(m_starts.size()), 0);
    m_totals.expenses.assign(size_t(m_starts.size()), 0);
    PaymentAllocationLookup lookup;
    // Gross figures read each payment's amount and day alone, not how it splits over the rates.
    lookup.splitsByCategory = m_net;

    const Date earliest = periods->earliest();
    // Lets a refund find the invoice it refunds by ID, without a fetch.
    QHash<QUuid, const Invoice*> listed;
    listed.reserve(inputs.paidInvoices.size());
    for (const Invoice* invoice : inputs.paidInvoices) {
        if (invoice)
            listed.insert(invoice->id(), invoice);
    }
    // The date test reads the payments of the invoices it cannot decide by their dates alone.
    QList<const Invoice*> undecided;
    for (const Invoice* invoice : inputs.paidInvoices) {
        // These are the invoices for which mayHaveEventsSince() gets as far as the payment rows:
        // ordinary ones dated before the earliest period, with no paid date inside it. Reading
        // their rows together avoids a read per invoice in the loop below.
        if (isLiveObject(invoice) && invoice->invoiceDate() < earliest && invoice->documentType().isOrdinaryInvoice()
            && !(invoice->paidDate() && !(*invoice->paidDate() < earliest)))
            undecided.append(invoice);
    }
    prefetch(undecided, { "payments" });
    QList<const Invoice*> counted;
    for (const Invoice* invoice : inputs.paidInvoices) {
        if (!isLiveObject(invoice))
            continue;
        // The cheap date test first: most invoices of a busy company lie in earlier years.
        if (mayHaveEventsSince(*invoice, earliest, listed) && countsAsIncome(*invoice))
            counted.append(invoice);
        else if (isRefund(*invoice)) {
            // It may come to count when its original is paid later: it is known from now on.
            InvoiceShare share;
            share.family = familyOf(*invoice);
            share.refund = true;
            setInvoice(invoice->objectID(), std::move(share));
        }
    }
    // Forces a look at the flag before the prefetch, which cannot be interrupted from here once it
    // runs.
    steps = 0;
    if (stopped())
        return;
    prefetch(counted, { "lineItems", "payments" });
    // Holds the unpaid invoices not yet given a share. The next loop takes out those that also
    // count as income.
    QSet<const Invoice*> outstanding;
    for (const Invoice* invoice : inputs.outstandingInvoices) {
        if (isLiveObject(invoice) && !invoice->trashedAt() && invoice->isAwaitingPayment())
            outstanding.insert(invoice);
    }
    for (const Invoice* invoice : std::as_const(counted)) {
        if (stopped())
            return;
        // remove() tells whether the invoice was outstanding too, so a partly paid invoice gets
        // its income and its receivable in one share. Two calls would not do: setInvoice()
        // replaces, and the second would wipe out the first.
        setInvoice(invoice->objectID(), invoiceShare(*invoice, true, outstanding.remove(invoice), lookup));
    }

    QList<const Invoice*> awaiting;
    for (const Invoice* invoice : inputs.outstandingInvoices) {
        // What is left in the set was not handled as income above. Going through the input list
        // again keeps its order, which the set does not have.
        if (outstanding.contains(invoice))
            awaiting.append(invoice);
    }
    steps = 0;
    if (stopped())
        return;
    prefetch(awaiting, { "lineItems", "payments" });
    for (const Invoice* invoice : std::as_const(awaiting)) {
        if (stopped())
            return;
        setInvoice(invoice->objectID(), invoiceShare(*invoice, false, true, lookup));
    }

    steps = 0;
    // The live expenses not read as records add nothing, yet are there: given first, those read
    // replace their empty shares.
    if (inputs.liveExpenses) {
        // An empty share still marks the expense as live, which hasExpenses depends on.
        for (const ObjectID& id : *inputs.liveExpenses)
            setExpense(id, ExpenseShare());
    }
    for (const Expense* expense : inputs.expenses) {
        if (stopped())
            return;
        if (isLiveObject(expense) && !expense->isTrashed())
            setExpense(expense->objectID(), expenseShare(*expense));
    }
    // Expenses can also arrive as plain rows with their IDs. They go through the same
    // expenseShare() template, so both forms are counted alike.
    for (const auto& [id, row] : inputs.expenseRows) {
        if (stopped())
            return;
        if (!row.isTrashed())
            setExpense(id, expenseShare(row));
    }
    // Set last, so that each early return for cancellation above leaves the ledger marked as
    // incomplete.
    m_complete = true;
}

void DashboardLedger::setOpenQuotes(const QList<ManagedObject*>& quotes)
{
    // Starts an empty set, dropping an earlier one. From here on metrics() counts this set instead
    // of the number given to the constructor, and follow() keeps it current; without the set,
    // changed quotes are ignored.
    m_openQuotes.emplace();
    for (ManagedObject* record : quotes) {
        if (const Quote* quote = ManagedObject::as<Quote>(record))
            m_openQuotes->insert(quote->objectID());
    }
}

bool DashboardLedger::follows(const DashboardMetrics::Inputs& inputs) const
{
    // The shares were computed under these settings and cannot be converted to others. The local
    // day matters because the periods and the overdue marks were fixed with m_now: after midnight
    // a new ledger is needed, even if no record has changed.
    return m_complete && m_month && inputs.net == m_net && inputs.currencyCode == m_currencyCode
        && inputs.country == m_country && inputs.chartMonths == m_chartMonths
        && inputs.now.localDay() == m_now.localDay();
}

DashboardLedger::InvoiceAmounts DashboardLedger::invoiceAmounts(
    const Invoice& invoice, bool paid, bool outstanding, CompanyCountry country, PaymentAllocationLookup& lookup)
{
    InvoiceAmounts amounts;
    // A dead invoice yields no events and no receivable, which for a caller is the same as an
    // invoice that counts nowhere.
    if (!isLiveObject(&invoice))
        return amounts;
    // Without the split over the rates only the gross amounts are asked for.
    const bool net = lookup.splitsByCategory;
    // The two flags say which lists the invoice belongs to; its own state is still checked here.
    // Net amounts stay zero unless the lookup splits by category, so a caller wanting net has to
    // set that first.
    if (paid && countsAsIncome(invoice)) {
        for (const PaymentEvent& event : lookup.events(invoice))
            amounts.events.append({ event.date, { units(event.gross), net ? units(event.netAmount(country)) : 0 } });
    }
    if (outstanding && !invoice.trashedAt() && invoice.isAwaitingPayment()) {
        amounts.receivable = Units { units(openReceivable(invoice, false, country)),
            net ? units(openReceivable(invoice, true, country)) : 0 };
    }
    return amounts;
}

DashboardLedger::InvoiceShare DashboardLedger::invoiceShare(
    const Invoice& invoice, bool paid, bool outstanding, PaymentAllocationLookup& lookup) const
{
    InvoiceShare share;
    share.family = familyOf(invoice);
    // The mark makes setInvoice() file the share under its family in m_refunds, where follow()
    // looks for it.
    share.refund = paid && isRefund(invoice);
    if (!m_month || !isLiveObject(&invoice))
        return share;
    const InvoiceAmounts amounts = invoiceAmounts(invoice, paid, outstanding, m_country, lookup);
    for (const auto& [date, sums] : amounts.events) {
        // The periods overlap, so one event can count several times: a payment from the current
        // month goes into the month, the year and the chart.
        const qint64 amount = m_net ? sums.net : sums.gross;
        if (m_month->contains(date))
            share.revenueMonth += amount;
        if (m_year->contains(date))
            share.revenueYear += amount;
        if (const std::optional<qsizetype> month = chartMonth(date)) {
            // Events of the same chart month are merged into one entry. Payments of 50.00 and
            // 69.00 in one month leave a single entry of 11,900,000,000 units.
            auto same = std::find_if(share.income.begin(), share.income.end(), [&month](const auto& entry) { return entry.first == *month; });
            if (same != share.income.end())
                same->second += amount;
            else
                share.income.append({ *month, amount });
        }
    }
    if (amounts.receivable)
        share.receivables = m_net ? amounts.receivable->net : amounts.receivable->gross;
    return share;
}

DashboardLedger::ExpenseCount DashboardLedger::expenseCount(const Expense& expense, const QString& currencyCode)
{
    ExpenseCount result;
    result.paid = expense.hasPaidStatus();
    if (result.paid) {
        result.paidDate = expense.paidDate();
        // A paid expense without a paid date is dated by its invoice. An unpaid one gets its due
        // date, except a credit note, which stays without a date.
        result.date = result.paidDate.value_or(expense.invoiceDate());
    } else if (expense.documentKindRaw() != QLatin1String("creditNote")) {
        result.date = expense.dueDate();
    }
    // If the expense has no amounts in this currency, the field stays empty instead of reading as
    // zero.
    if (const std::optional<::ExpenseAmounts> amounts = expense.amounts(currencyCode))
        result.amounts = Units { units(amounts->gross), units(amounts->netCost) };
    return result;
}

template <typename E> DashboardLedger::ExpenseShare DashboardLedger::expenseShare(const E& expense) const
{
    ExpenseShare share;
    if (!m_month)
        return share;
    // Amounts are read only for expenses that count somewhere: most paid ones lie in other years.
    if (expense.hasPaidStatus()) {
        // The three scopes share basis and today, so the expense's date is worked out once.
        const std::optional<Date> counted = m_month->countedDate(expense);
        const bool inMonth = counted && m_month->contains(*counted);
        const bool inYear = counted && m_year->contains(*counted);
        const std::optional<qsizetype> chart = counted ? chartMonth(*counted) : std::nullopt;
        // Leaving before the amounts are read also means that a paid expense outside the periods
        // is not reported as unconverted.
        if (!inMonth && !inYear && !chart)
            return share;
        const std::optional<ExpenseAmounts> amounts = expense.amounts(m_currencyCode);
        if (!amounts) {
            // Counted as a number of its own, so an expense missing from the sums can still be
            // shown.
            share.unconverted = true;
            return share;
        }
        const qint64 amount = units(m_net ? amounts->netCost : amounts->gross);
        if (inMonth)
            share.month = amount;
        if (inYear)
            share.year = amount;
        if (chart) {
            share.chart = amount;
            share.chartMonth = qint32(*chart);
        }
        return share;
    }
    // An unpaid expense counts as payable whatever its date; the periods apply to paid ones alone.
    const std::optional<ExpenseAmounts> amounts = expense.amounts(m_currencyCode);
    if (!amounts) {
        share.unconverted = true;
        return share;
    }
    share.payables = units(m_net ? amounts->netCost : amounts->gross);
    share.overdue = expense.isOverdue(m_now);
    return share;
}

std::optional<qsizetype> DashboardLedger::chartMonth(const Date& date) const
{
    if (!m_chart || !m_chart->contains(date) || m_starts.isEmpty() || date < m_starts.first())
        return std::nullopt;
    // Finds the last month start not after the date. With starts in October, November and
    // December, both 1 and 15 November give 2 - 1 = 1. The test above excludes dates before the
    // first start, which would give -1.
    return qsizetype(std::upper_bound(m_starts.cbegin(), m_starts.cend(), date) - m_starts.cbegin()) - 1;
}

void DashboardLedger::add(const InvoiceShare& share, int sign)
{
    // A sign of 1 adds the share and -1 takes it back. As the units are whole numbers, taking back
    // removes exactly what was added, and the totals do not drift however many changes are
    // followed.
    m_totals.revenueMonth += sign * share.revenueMonth;
    m_totals.revenueYear += sign * share.revenueYear;
    m_totals.receivables += sign * share.receivables;
    for (const auto& [month, amount] : share.income)
        addAt<qint64>(m_totals.income, month, sign * amount);
}

void DashboardLedger::add(const ExpenseShare& share, int sign)
{
    m_totals.expensesMonth += sign * share.month;
    m_totals.expensesYear += sign * share.year;
    m_totals.payables += sign * share.payables;
    addAt<qint64>(m_totals.expenses, share.chartMonth, sign * share.chart);
    // Flags are summed as 0 or 1, so taking a share back lowers the count again.
    m_totals.overduePayables += sign * int(share.overdue);
    m_totals.unconverted += sign * int(share.unconverted);
}

void DashboardLedger::setInvoice(const ObjectID& id, InvoiceShare share)
{
    // The old share has to be taken back before it is erased, for it holds the amounts and the
    // family it was filed under. Setting the same invoice again therefore counts nothing twice.
    if (const auto old = m_invoices.constFind(id); old != m_invoices.cend()) {
        add(*old, -1);
        if (old->refund)
            m_refunds[old->family].remove(id);
        m_invoices.erase(old);
    }
    // An empty share means removal: the old one is gone by now and nothing takes its place.
    if (share.isEmpty())
        return;
    add(share, 1);
    if (share.refund)
        m_refunds[share.family].insert(id);
    // Moved in last, since the steps above still read the share.
    m_invoices.insert(id, std::move(share));
}

void DashboardLedger::setExpense(const ObjectID& id, std::optional<ExpenseShare> share)
{
    // No share means the expense is gone; an empty share means it exists but adds to no figure.
    // The live count has to tell these apart, so it needs to know whether the expense was there
    // before.
    bool wasLive = false;
    if (const auto old = m_expenses.constFind(id); old != m_expenses.cend()) {
        add(*old, -1);
        m_expenses.erase(old);
        wasLive = true;
    }
    // Saved expenses are marked live in a list indexed by primary key, which spares an entry in
    // m_expenses for the many that add nothing. A temporary ID has no such index.
    const bool saved = !id.isTemporary() && id.primaryKey() > 0;
    const size_t row = saved ? size_t(id.primaryKey()) : 0;
    if (saved) {
        wasLive = wasLive || (row < m_liveExpenseRows.size() && m_liveExpenseRows[row]);
        // Grows to at least double, so that rising keys do not resize it each time: row 5000 in a
        // list of 3000 gives 6000 entries. Removing an expense does not enlarge it.
        if (share && row >= m_liveExpenseRows.size())
            m_liveExpenseRows.resize(std::max(row + 1, m_liveExpenseRows.size() * 2), false);
        if (row < m_liveExpenseRows.size())
            m_liveExpenseRows[row] = share.has_value();
    }
    // Adds one for a newly live expense, nothing for a replaced one, and subtracts one for a
    // removed one. Removing an unknown expense changes nothing.
    m_totals.liveExpenses += int(share.has_value()) - int(wasLive);
    // An unsaved expense is stored even if its share is empty: with no row to mark it, its entry
    // in m_expenses is the one sign that it was live.
    if (!share || (saved && share->isEmpty()))
        return;
    add(*share, 1);
    m_expenses.insert(id, *share);
}

ObjectID DashboardLedger::keyOf(const ManagedObject& record)
{
    const ObjectID id = record.objectID();
    if (id.isTemporary()) {
        // Remembered by object, because the ID changes on saving while the object stays the same.
        m_temporary.insert(&record, id);
        return id;
    }
    // Saved since it was last followed: what it added under its temporary ID is taken back.
    if (const auto temporary = m_temporary.constFind(&record); temporary != m_temporary.cend()) {
        // Copied out first, as erasing the entry invalidates the iterator.
        const ObjectID old = *temporary;
        m_temporary.erase(temporary);
        // The kind of record is not looked at: taking back an ID that a map does not hold changes
        // nothing there.
        setInvoice(old, {});
        setExpense(old, std::nullopt);
        if (m_openQuotes)
            m_openQuotes->remove(old);
    }
    return id;
}

bool DashboardLedger::follow(ObjectContext& context, const CompanyScope& scope, const QList<ManagedObject*>& records,
    const QList<ObjectID>& deleted)
{
    // False tells the caller that the ledger does not cover the changes and the figures need a
    // fresh reading.
    if (!m_complete)
        return false;
    if (!m_month)
        return true;
    bool followed = true;
    QHash<ObjectID, Invoice*> invoices;
    QSet<ObjectID> goneInvoices;
    QHash<ObjectID, Expense*> expenses;
    QSet<ObjectID> goneExpenses;
    bool invoiceNamed = false;
    bool partLost = false;

    // Sorts an invoice into the living or the gone. keyOf() runs in both cases, so a share under a
    // former temporary ID is taken back either way.
    auto takeInvoice = [&](Invoice* invoice) {
        invoiceNamed = true;
        if (!invoice)
            return;
        const ObjectID key = keyOf(*invoice);
        if (isLiveObject(invoice))
            invoices.insert(key, invoice);
        else
            goneInvoices.insert(key);
    };
    const Predicate open = scope.predicate(QStringLiteral("companyID"), DashboardMetrics::openQuotesPredicate());
    for (ManagedObject* record : records) {
        if (!record)
            continue;
        if (Invoice* invoice = ManagedObject::as<Invoice>(record)) {
            takeInvoice(invoice);
        } else if (InvoicePayment* payment = ManagedObject::as<InvoicePayment>(record)) {
            // Shares exist per invoice, so a changed payment or line recounts its owner. One that
            // is deleted and has lost its owner cannot say which invoice to recount.
            if (Invoice* owner = payment->invoice())
                takeInvoice(owner);
            else if (payment->isDeleted())
                partLost = true;
        } else if (InvoiceLineItem* line = ManagedObject::as<InvoiceLineItem>(record)) {
            if (Invoice* owner = line->invoice())
                takeInvoice(owner);
            else if (line->isDeleted())
                partLost = true;
        } else if (Expense* expense = ManagedObject::as<Expense>(record)) {
            const ObjectID key = keyOf(*expense);
            if (isLiveObject(expense))
                expenses.insert(key, expense);
            else
                goneExpenses.insert(key);
        } else if (Quote* quote = ManagedObject::as<Quote>(record); quote && m_openQuotes) {
            const ObjectID key = keyOf(*quote);
            // A quote that was accepted, trashed or moved out of the scope is handled alike:
            // whatever no longer meets the predicate leaves the set.
            if (isLiveObject(quote) && holds(open, quote))
                m_openQuotes->insert(key);
            else
                m_openQuotes->remove(key);
        }
    }
    for (const ObjectID& id : deleted) {
        // Here just the ID is left of the record, so its entity decides what was lost. A payment
        // or line deleted this way cannot name its invoice.
        const EntityDescription* entity = id.entity();
        if (!entity)
            continue;
        if (entity->isKindOf(InvoicePayment::entityDescription()) || entity->isKindOf(InvoiceLineItem::entityDescription()))
            partLost = true;
        else if (entity->isKindOf(Invoice::entityDescription())) {
            invoiceNamed = true;
            goneInvoices.insert(id);
        } else if (entity->isKindOf(Expense::entityDescription()))
            goneExpenses.insert(id);
        else if (entity->isKindOf(Quote::entityDescription()) && m_openQuotes)
            m_openQuotes->remove(id);
    }
    // A payment or line taken away leaves its invoice changed too; only without it is its invoice unknown.
    if (partLost && !invoiceNamed)
        followed = false;

    // An invoice's refunds are counted from its receipts: a change of any of them counts them all again.
    QSet<QUuid> families;
    for (auto it = invoices.cbegin(); it != invoices.cend(); ++it) {
        families.insert(familyOf(**it));
        // The family held so far is added as well: if a refund now points to another invoice, both
        // the former and the new family need a recount.
        if (const auto old = m_invoices.constFind(it.key()); old != m_invoices.cend())
            families.insert(old->family);
    }
    for (const ObjectID& id : std::as_const(goneInvoices)) {
        // The stored share is the source for the family of a gone invoice, whose record may no
        // longer be readable.
        if (const auto old = m_invoices.constFind(id); old != m_invoices.cend())
            families.insert(old->family);
    }
    QSet<ObjectID> again = goneInvoices;
    for (auto it = invoices.cbegin(); it != invoices.cend(); ++it)
        again.insert(it.key());
    for (const QUuid& family : std::as_const(families)) {
        // A copy, because keyOf() below can reach setInvoice(), which changes m_refunds.
        const QSet<ObjectID> refunds = m_refunds.value(family);
        bool refundChanged = !refunds.isEmpty();
        // Catches a refund that is new or newly linked and so not yet in m_refunds.
        for (auto it = invoices.cbegin(); it != invoices.cend() && !refundChanged; ++it)
            refundChanged = isRefund(**it) && familyOf(**it) == family;
        if (!refundChanged)
            continue;
        // If invoice A has credit note B, a payment on A brings B in here, and a change of B
        // brings in A through the fetch below. Families without refunds skip both and save the
        // fetch.
        again.unite(refunds);
        if (Invoice* original = Invoice::fetch(family, context)) {
            const ObjectID key = keyOf(*original);
            invoices.insert(key, original);
            again.insert(key);
        }
    }

    const Predicate paid = scope.predicate(QStringLiteral("companyID"), DashboardMetrics::paidInvoicesPredicate());
    const Predicate outstanding = scope.predicate(QStringLiteral("companyID"), DashboardMetrics::outstandingInvoicesPredicate());
    // Made anew for each call and shared by the invoices recounted in it, so events worked out
    // before the change are not used again. The split has to match m_net, as in the constructor.
    PaymentAllocationLookup lookup;
    lookup.splitsByCategory = m_net;
    for (const ObjectID& id : std::as_const(again)) {
        Invoice* invoice = nullptr;
        if (!goneInvoices.contains(id)) {
            invoice = invoices.value(id);
            // Refunds added from m_refunds are known by ID alone and are looked up in the context.
            if (!invoice)
                invoice = ManagedObject::as<Invoice>(context.objectWithID(id));
        }
        if (!isLiveObject(invoice)) {
            setInvoice(id, {});
            continue;
        }
        // The predicates stand in for the two input lists of the constructor. No date test is
        // needed first: invoiceShare() leaves out events outside the periods.
        setInvoice(id, invoiceShare(*invoice, holds(paid, invoice), holds(outstanding, invoice), lookup));
    }

    const Predicate listed = scope.predicate(QStringLiteral("companyID"), DashboardMetrics::expensesPredicate());
    for (const ObjectID& id : std::as_const(goneExpenses))
        setExpense(id, std::nullopt);
    for (auto it = expenses.cbegin(); it != expenses.cend(); ++it) {
        Expense* expense = *it;
        // An expense that was trashed or no longer meets the scope's predicate is removed like a
        // deleted one, live count included.
        if (!expense->isTrashed() && holds(listed, expense))
            setExpense(it.key(), expenseShare(*expense));
        else
            setExpense(it.key(), std::nullopt);
    }
    return followed;
}

bool DashboardLedger::follow(ObjectContext& context, const CompanyScope& scope, const SavedChanges& changes)
{
    QList<ManagedObject*> records;
    for (const QList<ObjectID>* ids : { &changes.inserted, &changes.updated }) {
        for (const ObjectID& id : *ids) {
            // An ID the context has no object for is passed over. Deleted records are handed on as
            // IDs.
            if (ManagedObject* record = context.objectWithID(id))
                records.append(record);
        }
    }
    return follow(context, scope, records, changes.deleted);
}

bool DashboardLedger::follow(ObjectContext& context, const CompanyScope& scope, const ObjectChanges& changes)
{
    // No IDs are passed: a deleted record among these is recognised by its object, which
    // isLiveObject() rejects.
    return follow(context, scope, changes.all(), {});
}

bool DashboardLedger::followUnsaved(ObjectContext& context, const CompanyScope& scope)
{
    // Can be repeated while editing goes on, since shares are replaced and not added up. New
    // records are kept under temporary IDs until keyOf() meets them saved.
    ObjectChanges changes;
    changes.inserted = context.insertedObjects();
    changes.updated = context.updatedObjects();
    changes.deleted = context.deletedObjects();
    return follow(context, scope, changes);
}

DashboardMetrics DashboardLedger::metrics() const
{
    DashboardMetrics metrics;
    // Set before the completeness test, so the number of open quotes is given even if the
    // construction was cancelled.
    metrics.openQuoteCount = m_openQuotes ? int(m_openQuotes->size()) : m_openQuoteCount;
    if (!m_complete)
        return metrics;
    // Rounded once, after summing: three amounts of 0.004 give 1,200,000 units and so 0.01, where
    // rounding each first would give 0.00.
    metrics.revenueThisMonth = finished(m_totals.revenueMonth);
    metrics.revenueThisYear = finished(m_totals.revenueYear);
    metrics.outstandingReceivables = finished(m_totals.receivables);
    metrics.expensesThisMonth = finished(m_totals.expensesMonth);
    metrics.expensesThisYear = finished(m_totals.expensesYear);
    metrics.openPayables = finished(m_totals.payables);
    metrics.overduePayableCount = int(m_totals.overduePayables);
    metrics.unconvertedExpenseCount = int(m_totals.unconverted);
    // Uses the live count, not the sums, so a company whose expenses all lie outside the periods
    // still has expenses.
    metrics.hasExpenses = m_totals.liveExpenses > 0;
    metrics.months.reserve(m_starts.size());
    // The month starts and both lists of sums share one index, fixed in the constructor.
    for (qsizetype i = 0; i < m_starts.size(); ++i)
        metrics.months.append({ m_starts[i], finished(m_totals.income[size_t(i)]), finished(m_totals.expenses[size_t(i)]) });
    return metrics;
}
