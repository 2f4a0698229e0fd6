// The counting of a report off the interface thread.
#include "reports/BackgroundReport.h"

#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "store/ObjectContext.h"

#include <QTextStream>

namespace {

// Default order of `fetched`: the false sorts descending, where the template and draft orders
// below pass true.
const SortDescriptor newestFirst { QStringLiteral("invoiceDate"), false };

// A report with object IDs where its lists hold the objects of the context that counted it.
struct CountedReport
{
    // Until delivery, the object pointers inside the report and the forecast belong to the
    // counting context; the ID lists beside them are what crosses over. They match by position:
    // `categoryExpenses[i]` belongs to `report.categories[i]`, `plannedSources[i]` to
    // `forecast.items[i]`.
    FinancialReport report;
    QList<ObjectID> invoices;
    QList<ObjectID> expenses;
    QList<QList<ObjectID>> categoryExpenses;
    PlannedRecurringInvoice::Forecast forecast;
    // Each planned invoice's template or draft.
    QList<ObjectID> plannedSources;
};

// A failed fetch is logged and becomes an empty list, so the report is still counted and
// delivered, without those records.
template <typename T> QList<T*> fetched(ObjectContext& context, const CompanyScope& company,
    const std::optional<Predicate>& predicate, const QList<SortDescriptor>& order = { newestFirst })
{
    FetchRequest request = T::fetchRequest();
    request.predicate = company.predicate(QStringLiteral("companyID"), predicate);
    request.sortDescriptors = order;
    Result<QList<T*>> found = context.fetch<T>(request);
    if (!found) {
        QTextStream(stdout) << "[Auswertung] Abfrage gescheitert: " << found.error().description() << Qt::endl;
        return {};
    }
    return found.value();
}

} // namespace

// An empty QVariant stands for a date that isn't set. Corrections still pass here;
// `AccountingScope` leaves them out later.
Predicate BackgroundReport::invoicePredicate()
{
    return Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        && Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft"));
}

// The lock outweighs the trash date: an expense with both `trashedAt` and `lockedAt` set still
// counts. The dashboard's count of expenses relies on the same rule when it subtracts only trashed
// expenses without a lock.
Predicate BackgroundReport::expensePredicate()
{
    return Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        || Predicate::notEqual(QStringLiteral("lockedAt"), QVariant());
}

QList<SortDescriptor> BackgroundReport::templateOrder()
{
    return { SortDescriptor { QStringLiteral("name"), true } };
}

Predicate BackgroundReport::draftPredicate()
{
    return Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        && Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("draft"))
        && Predicate::notEqual(QStringLiteral("recurringInvoice"), QVariant());
}

QList<SortDescriptor> BackgroundReport::draftOrder()
{
    return { SortDescriptor { QStringLiteral("invoiceDate"), true } };
}

// Expenses are counted only when the invoices alone don't reach the number, and then just up to
// the gap: for 500 documents and 480 invoices, the second limit is 20. A failed count is taken as
// 0, which leans the answer towards false.
bool BackgroundReport::hasAtLeast(ObjectContext& view, const CompanyScope& company, int documents)
{
    FetchRequest invoices = Invoice::fetchRequest();
    invoices.predicate = company.predicate(QStringLiteral("companyID"), invoicePredicate());
    invoices.fetchLimit = std::max(0, documents);
    const int invoiceCount = view.count(invoices).valueOr(0);
    if (invoiceCount >= documents)
        return true;
    FetchRequest expenses = Expense::fetchRequest();
    expenses.predicate = company.predicate(QStringLiteral("companyID"), expensePredicate());
    expenses.fetchLimit = std::max(0, documents - invoiceCount);
    return invoiceCount + view.count(expenses).valueOr(0) >= documents;
}

BackgroundReport::BackgroundReport(ObjectContext& view)
    : m_view(view)
    , m_reading(view.store(), QStringLiteral("Auswertung"))
{
}

void BackgroundReport::start(const CompanyScope& company, const AccountingScope& scope, const QString& currencyCode,
    CompanyCountry country, Builder build, Forecaster forecast,
    std::function<void(FinancialReport, PlannedRecurringInvoice::Forecast)> deliver)
{
    // The delivery captures the context through this reference and not `this`, so the context has
    // to exist until the delivery has run.
    ObjectContext& view = m_view;
    m_reading.start<CountedReport>(
        [company, scope, currencyCode, country, build = std::move(build), forecast = std::move(forecast)](ObjectContext& context) {
            const QList<Invoice*> invoices = fetched<Invoice>(context, company, invoicePredicate());
            const QList<Expense*> expenses = fetched<Expense>(context, company, expensePredicate());
            // One statement for all payments instead of one per invoice the scope asks about.
            (void)context.prefetchRelationship(invoices, QStringLiteral("payments"));
            CountedReport counted;
            // `build` runs on the counting context's objects, so it must not touch those of the
            // view.
            counted.report = build(invoices, expenses, scope, currencyCode, country);
            counted.invoices = BackgroundReading::idsOf(counted.report.invoices);
            counted.expenses = BackgroundReading::idsOf(counted.report.expenses);
            // A category without expenses still adds its empty list, or the later ones would slip
            // to the wrong row.
            for (const FinancialReport::CategoryRow& row : std::as_const(counted.report.categories))
                counted.categoryExpenses.append(BackgroundReading::idsOf(row.expenses));
            if (forecast) {
                // Its own lookup: the forecast counts in a scope of the same period.
                AccountingScope planned = scope;
                // Copying a scope copies only the pointer to its lookup; without this line the
                // forecast would share the report's.
                planned.payments = std::make_shared<PaymentAllocationLookup>();
                // No condition besides the company: `forecast` gets every template and has to pick
                // the ones that apply.
                counted.forecast = forecast(fetched<RecurringInvoice>(context, company, std::nullopt, templateOrder()),
                    fetched<Invoice>(context, company, draftPredicate(), draftOrder()), planned, country);
                for (const PlannedRecurringInvoice& item : std::as_const(counted.forecast.items)) {
                    const ManagedObject* source = item.recurringTemplate();
                    if (!source)
                        source = item.draft();
                    // An item with neither template nor draft adds a null ID, which keeps the
                    // positions aligned.
                    counted.plannedSources.append(source ? source->objectID() : ObjectID());
                }
            }
            return counted;
        },
        [&view, deliver = std::move(deliver)](CountedReport counted) {
            FinancialReport& report = counted.report;
            // Only the object lists are exchanged; the amounts stay as counted in the background.
            report.invoices = BackgroundReading::objectsOf<Invoice>(view, counted.invoices);
            report.expenses = BackgroundReading::objectsOf<Expense>(view, counted.expenses);
            for (qsizetype i = 0; i < report.categories.size() && i < counted.categoryExpenses.size(); ++i)
                report.categories[i].expenses = BackgroundReading::objectsOf<Expense>(view, counted.categoryExpenses[i]);
            PlannedRecurringInvoice::Forecast& forecast = counted.forecast;
            for (qsizetype i = 0; i < forecast.items.size() && i < counted.plannedSources.size(); ++i) {
                ManagedObject* source = counted.plannedSources[i].isNull() ? nullptr : view.objectWithID(counted.plannedSources[i]);
                // The old pointer is not followed, only its kind is asked: an item planned from a
                // template keeps the template alternative even when its source is now null.
                if (std::holds_alternative<RecurringInvoice*>(forecast.items[i].source))
                    forecast.items[i].source = ManagedObject::as<RecurringInvoice>(source);
                else
                    forecast.items[i].source = ManagedObject::as<Invoice>(source);
            }
            deliver(std::move(report), std::move(forecast));
        });
}
