// The counting of a report off the interface thread.
#include "reports/BackgroundReport.h"

#include "model/Expense.h"
#include "model/Invoice.h"
#include "store/ObjectContext.h"

#include <QTextStream>

namespace {

const SortDescriptor newestFirst { QStringLiteral("invoiceDate"), false };

// A report with object IDs where its lists hold the objects of the context that counted it.
struct CountedReport
{
    FinancialReport report;
    QList<ObjectID> invoices;
    QList<ObjectID> expenses;
    QList<QList<ObjectID>> categoryExpenses;
};

template <typename T> QList<T*> fetched(ObjectContext& context, const CompanyScope& company, const Predicate& predicate)
{
    FetchRequest request = T::fetchRequest();
    request.predicate = company.predicate(QStringLiteral("companyID"), predicate);
    request.sortDescriptors = { newestFirst };
    Result<QList<T*>> found = context.fetch<T>(request);
    if (!found) {
        QTextStream(stdout) << "[Auswertung] Abfrage gescheitert: " << found.error().description() << Qt::endl;
        return {};
    }
    return found.value();
}

} // namespace

Predicate BackgroundReport::invoicePredicate()
{
    return Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        && Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft"));
}

Predicate BackgroundReport::expensePredicate()
{
    return Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        || Predicate::notEqual(QStringLiteral("lockedAt"), QVariant());
}

bool BackgroundReport::hasAtLeast(ObjectContext& view, const CompanyScope& company, int documents)
{
    FetchRequest invoices = Invoice::fetchRequest();
    invoices.predicate = company.predicate(QStringLiteral("companyID"), invoicePredicate());
    const int invoiceCount = view.count(invoices).valueOr(0);
    if (invoiceCount >= documents)
        return true;
    FetchRequest expenses = Expense::fetchRequest();
    expenses.predicate = company.predicate(QStringLiteral("companyID"), expensePredicate());
    return invoiceCount + view.count(expenses).valueOr(0) >= documents;
}

BackgroundReport::BackgroundReport(ObjectContext& view)
    : m_view(view)
    , m_reading(view.store(), QStringLiteral("Auswertung"))
{
}

void BackgroundReport::start(const CompanyScope& company, const AccountingScope& scope, const QString& currencyCode,
    CompanyCountry country, Builder build, std::function<void(FinancialReport)> deliver)
{
    ObjectContext& view = m_view;
    m_reading.start<CountedReport>(
        [company, scope, currencyCode, country, build = std::move(build)](ObjectContext& context) {
            const QList<Invoice*> invoices = fetched<Invoice>(context, company, invoicePredicate());
            const QList<Expense*> expenses = fetched<Expense>(context, company, expensePredicate());
            // One statement for all payments instead of one per invoice the scope asks about.
            (void)context.prefetchRelationship(invoices, QStringLiteral("payments"));
            CountedReport counted;
            counted.report = build(invoices, expenses, scope, currencyCode, country);
            counted.invoices = BackgroundReading::idsOf(counted.report.invoices);
            counted.expenses = BackgroundReading::idsOf(counted.report.expenses);
            for (const FinancialReport::CategoryRow& row : std::as_const(counted.report.categories))
                counted.categoryExpenses.append(BackgroundReading::idsOf(row.expenses));
            return counted;
        },
        [&view, deliver = std::move(deliver)](CountedReport counted) {
            FinancialReport& report = counted.report;
            report.invoices = BackgroundReading::objectsOf<Invoice>(view, counted.invoices);
            report.expenses = BackgroundReading::objectsOf<Expense>(view, counted.expenses);
            for (qsizetype i = 0; i < report.categories.size() && i < counted.categoryExpenses.size(); ++i)
                report.categories[i].expenses = BackgroundReading::objectsOf<Expense>(view, counted.categoryExpenses[i]);
            deliver(std::move(report));
        });
}
