// The dashboard's key figures.
#include "reports/DashboardMetrics.h"

#include "reports/ReportCalendar.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "store/LogCategories.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

bool isLiveObject(const ManagedObject* object)
{
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

// Rounded once, and never a negative zero.
double finished(double sum)
{
    return Money::roundedToCents(sum);
}

bool countsAsIncome(const Invoice& invoice)
{
    if (!isLiveObject(&invoice) || invoice.trashedAt() || invoice.documentType() == DocumentType::correction)
        return false;
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    return status && *status != DocumentStatus::draft;
}

double openReceivable(const Invoice& invoice, bool net, CompanyCountry country)
{
    const InvoicePaymentLedger ledger(invoice, EInvoiceAmounts::forInvoice(invoice));
    if (!ledger.requestsPayment || ledger.isSettled())
        return 0;
    const double open = std::max(0.0, Money::roundedToCents(ledger.amountDue - InvoicePaymentLedger::total(ledger.entries)));
    if (!net)
        return open;
    const qint64 o = Money::wholeCents(open);
    const qint64 d = Money::wholeCents(ledger.amountDue);
    if (o < 1 || d == 0)
        return 0;
    const double n = InvoicePaymentRules::netAfterDeductions(invoice, country);
    if (o == d)
        return n;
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
        return !original || mayHaveEventsSince(*original, since, listed);
    }
    if (const std::optional<Date> paid = invoice.paidDate(); paid && !(*paid < since))
        return true;
    const QList<InvoicePayment*> rows = invoice.payments();
    return std::any_of(rows.cbegin(), rows.cend(), [&since](const InvoicePayment* row) { return row && !(row->date() < since); });
}

// The chart month of a date by comparing it with the chart's month starts, rather than working out
// its calendar month in the time zone for every payment and expense.
class ChartMonths
{
public:
    explicit ChartMonths(const QList<Date>& starts)
        : m_bounds(starts)
    {
        // The start of the month after closes the last month; without it the last month is looked up.
        if (!starts.isEmpty()) {
            const std::optional<Date> next = ReportCalendar::addingMonths(starts.last(), 1);
            if (const std::optional<Date> after = next ? ReportCalendar::startOfMonth(*next) : std::nullopt)
                m_bounds.append(*after);
        }
    }

    // The first moment of the date's month, as seconds.
    double key(const Date& date) const
    {
        const auto after = std::upper_bound(m_bounds.cbegin(), m_bounds.cend(), date);
        if (after != m_bounds.cbegin() && after != m_bounds.cend())
            return (after - 1)->secondsSinceReference();
        return ReportCalendar::startOfMonth(date).value_or(date).secondsSinceReference();
    }

private:
    QList<Date> m_bounds;
};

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
        if (invoice->managedObjectContext() == context)
            owners.append(const_cast<Invoice*>(invoice));
    }
    for (const char* relationship : relationships) {
        // A failed read leaves the objects to be read one by one, as without it.
        if (const Status read = context->prefetchRelationship(owners, QString::fromLatin1(relationship)); !read.ok())
            qCWarning(lcStore) << "Vorausladen fehlgeschlagen:" << read.error().fullDescription();
    }
}

} // namespace

DashboardMetrics DashboardMetrics::compute(const Inputs& inputs)
{
    DashboardMetrics metrics;
    metrics.openQuoteCount = inputs.openQuoteCount;

    const std::optional<Date> monthStart = ReportCalendar::startOfMonth(inputs.now);
    const std::optional<Date> monthEnd = monthStart ? ReportCalendar::addingMonths(*monthStart, 1) : std::nullopt;
    const std::optional<Date> yearStart = ReportCalendar::startOfYear(inputs.now);
    const std::optional<Date> yearEnd = yearStart ? ReportCalendar::addingYears(*yearStart, 1) : std::nullopt;
    const std::optional<Date> chartStart
        = monthStart ? ReportCalendar::addingMonths(*monthStart, 1 - std::max(1, inputs.chartMonths)) : std::nullopt;
    if (!monthEnd || !yearEnd || !chartStart)
        return metrics;

    // The three scopes only read the events, so they share one lookup: each invoice's events are
    // computed once for all of them.
    const AccountingScope month = AccountingScope::make(*monthStart, *monthEnd, ReportDateBasis::payment, inputs.now);
    AccountingScope year = AccountingScope::make(*yearStart, *yearEnd, ReportDateBasis::payment, inputs.now);
    AccountingScope chart = AccountingScope::make(*chartStart, *monthEnd, ReportDateBasis::payment, inputs.now);
    year.payments = month.payments;
    chart.payments = month.payments;

    const QList<Date> starts = chart.monthStarts();
    QHash<double, double> incomeByMonth;
    QHash<double, double> expensesByMonth;
    const ChartMonths chartMonths(starts);
    auto monthKey = [&chartMonths](const Date& date) { return chartMonths.key(date); };

    double revenueMonth = 0;
    double revenueYear = 0;
    const Date earliest = std::min(year.start, chart.start);
    QHash<QUuid, const Invoice*> listed;
    listed.reserve(inputs.paidInvoices.size());
    for (const Invoice* invoice : inputs.paidInvoices) {
        if (invoice)
            listed.insert(invoice->id(), invoice);
    }
    // The date test reads the payments of the invoices it cannot decide by their dates alone.
    QList<const Invoice*> undecided;
    for (const Invoice* invoice : inputs.paidInvoices) {
        if (isLiveObject(invoice) && invoice->invoiceDate() < earliest && invoice->documentType().isOrdinaryInvoice()
            && !(invoice->paidDate() && !(*invoice->paidDate() < earliest)))
            undecided.append(invoice);
    }
    prefetch(undecided, { "payments" });
    QList<const Invoice*> counted;
    for (const Invoice* invoice : inputs.paidInvoices) {
        // The cheap date test first: most invoices of a busy company lie in earlier years.
        if (isLiveObject(invoice) && mayHaveEventsSince(*invoice, earliest, listed) && countsAsIncome(*invoice))
            counted.append(invoice);
    }
    prefetch(counted, { "lineItems", "payments" });
    for (const Invoice* invoice : std::as_const(counted)) {
        for (const PaymentEvent& event : month.payments->events(*invoice)) {
            const double amount = inputs.net ? event.netAmount(inputs.country) : event.gross;
            if (month.contains(event.date))
                revenueMonth += amount;
            if (year.contains(event.date))
                revenueYear += amount;
            if (chart.contains(event.date))
                incomeByMonth[monthKey(event.date)] += amount;
        }
    }

    QList<const Invoice*> awaiting;
    for (const Invoice* invoice : inputs.outstandingInvoices) {
        if (isLiveObject(invoice) && !invoice->trashedAt() && invoice->isAwaitingPayment())
            awaiting.append(invoice);
    }
    prefetch(awaiting, { "lineItems", "payments" });
    double receivables = 0;
    for (const Invoice* invoice : std::as_const(awaiting))
        receivables += openReceivable(*invoice, inputs.net, inputs.country);

    double expensesMonth = 0;
    double expensesYear = 0;
    double payables = 0;
    for (const Expense* expense : inputs.expenses) {
        if (!isLiveObject(expense) || expense->isTrashed())
            continue;
        metrics.hasExpenses = true;
        // Amounts are read only for expenses that count somewhere: most paid ones lie in other years.
        if (expense->hasPaidStatus()) {
            // The three scopes share basis and today, so the expense's date is worked out once.
            const std::optional<Date> counted = month.countedDate(*expense);
            const bool inMonth = counted && month.contains(*counted);
            const bool inYear = counted && year.contains(*counted);
            const bool inChart = counted && chart.contains(*counted);
            if (!inMonth && !inYear && !inChart)
                continue;
            const std::optional<ExpenseAmounts> amounts = expense->amounts(inputs.currencyCode);
            const double amount = amounts ? (inputs.net ? amounts->netCost : amounts->gross) : 0;
            if (!amounts) {
                ++metrics.unconvertedExpenseCount;
                continue;
            }
            if (inMonth)
                expensesMonth += amount;
            if (inYear)
                expensesYear += amount;
            if (inChart)
                expensesByMonth[monthKey(*counted)] += amount;
            continue;
        }
        const std::optional<ExpenseAmounts> amounts = expense->amounts(inputs.currencyCode);
        if (!amounts) {
            ++metrics.unconvertedExpenseCount;
            continue;
        }
        payables += inputs.net ? amounts->netCost : amounts->gross;
        if (expense->isOverdue(inputs.now))
            ++metrics.overduePayableCount;
    }

    metrics.revenueThisMonth = finished(revenueMonth);
    metrics.revenueThisYear = finished(revenueYear);
    metrics.outstandingReceivables = finished(receivables);
    metrics.expensesThisMonth = finished(expensesMonth);
    metrics.expensesThisYear = finished(expensesYear);
    metrics.openPayables = finished(payables);
    metrics.months.reserve(starts.size());
    for (const Date& start : starts) {
        const double key = start.secondsSinceReference();
        metrics.months.append({ start, finished(incomeByMonth.value(key)), finished(expensesByMonth.value(key)) });
    }
    return metrics;
}

const Predicate& DashboardMetrics::paidInvoicesPredicate()
{
    static const Predicate predicate = Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft"))
        && Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        && Predicate::either({ Predicate::notEqual(QStringLiteral("paidDate"), QVariant()),
            Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("paid")),
            Predicate::any(QStringLiteral("payments"), Predicate::alwaysTrue()),
            Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("cancellation")),
            Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("creditNote")) });
    return predicate;
}

const Predicate& DashboardMetrics::outstandingInvoicesPredicate()
{
    static const Predicate predicate = Predicate::either({ Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent")),
                                           Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("overdue")) })
        && Predicate::equal(QStringLiteral("trashedAt"), QVariant());
    return predicate;
}

QList<Expense*> DashboardMetrics::openExpenses(const QList<Expense*>& expenses)
{
    // The sort keys are read once per expense, not again in every comparison.
    struct Entry
    {
        std::optional<Date> due;
        Date invoiceDate;
        QString idText;
        Expense* expense;
    };
    std::vector<Entry> open;
    for (Expense* expense : expenses) {
        if (isLiveObject(expense) && !expense->isTrashed() && !expense->hasPaidStatus()
            && expense->documentKindRaw() != QLatin1String("creditNote"))
            open.push_back({ expense->dueDate(), expense->invoiceDate(), expense->id().toString(QUuid::WithoutBraces).toUpper(), expense });
    }
    std::stable_sort(open.begin(), open.end(), [](const Entry& a, const Entry& b) {
        if (a.due.has_value() != b.due.has_value())
            return a.due.has_value();
        if (a.due && *a.due != *b.due)
            return *a.due < *b.due;
        if (a.invoiceDate != b.invoiceDate)
            return a.invoiceDate < b.invoiceDate;
        return a.idText < b.idText;
    });
    QList<Expense*> sorted;
    sorted.reserve(qsizetype(open.size()));
    for (const Entry& entry : open)
        sorted.append(entry.expense);
    return sorted;
}
