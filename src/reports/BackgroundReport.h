// The documents a company's report counts, and the counting of a large company's report and its
// forecast of planned recurring invoices on a context of their own, off the interface thread, handed
// back with the view context's objects.
#pragma once

#include "company/scope/CompanyScope.h"
#include "reports/AccountingScope.h"
#include "reports/FinancialReport.h"
#include "reports/PlannedRecurringInvoice.h"
#include "store/BackgroundReading.h"
#include "store/FetchRequest.h"
#include "store/Predicate.h"
#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>

#include <functional>

class Expense;
class Invoice;
class ObjectContext;
class RecurringInvoice;

class BackgroundReport
{
public:
    using Builder = std::function<FinancialReport(const QList<Invoice*>& invoices, const QList<Expense*>& expenses,
        const AccountingScope& scope, const QString& currencyCode, CompanyCountry country)>;
    using Forecaster = std::function<PlannedRecurringInvoice::Forecast(const QList<RecurringInvoice*>& templates,
        const QList<Invoice*>& drafts, const AccountingScope& scope, CompanyCountry country)>;

    // The invoices that count: outside the trash and no drafts.
    static Predicate invoicePredicate();
    // The expenses that count: outside the trash, or locked.
    static Predicate expensePredicate();
    // The recurring templates the forecast reads, by name, and the drafts they generated, oldest first.
    static QList<SortDescriptor> templateOrder();
    static Predicate draftPredicate();
    static QList<SortDescriptor> draftOrder();
    // Whether the company has at least `documents` invoices and expenses that count together; each
    // count stops at that number.
    static bool hasAtLeast(ObjectContext& view, const CompanyScope& company, int documents);

    explicit BackgroundReport(ObjectContext& view);

    // Counts the company's report with `build` and its forecast with `forecast` (when given) in the
    // background and gives both to `deliver` with the view context's objects; a report asked for
    // later replaces one under way.
    void start(const CompanyScope& company, const AccountingScope& scope, const QString& currencyCode,
        CompanyCountry country, Builder build, Forecaster forecast,
        std::function<void(FinancialReport, PlannedRecurringInvoice::Forecast)> deliver);
    bool isReading() const { return m_reading.isReading(); }

private:
    ObjectContext& m_view;
    BackgroundReading m_reading;
};
