// The documents a company's report counts, and the counting of a large company's report on a
// context of its own, off the interface thread, handed back with the view context's objects.
#pragma once

#include "company/scope/CompanyScope.h"
#include "reports/AccountingScope.h"
#include "reports/FinancialReport.h"
#include "store/BackgroundReading.h"
#include "store/Predicate.h"
#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>

#include <functional>

class Expense;
class Invoice;
class ObjectContext;

class BackgroundReport
{
public:
    using Builder = std::function<FinancialReport(const QList<Invoice*>& invoices, const QList<Expense*>& expenses,
        const AccountingScope& scope, const QString& currencyCode, CompanyCountry country)>;

    // The invoices that count: outside the trash and no drafts.
    static Predicate invoicePredicate();
    // The expenses that count: outside the trash, or locked.
    static Predicate expensePredicate();
    // Whether the company has at least `documents` invoices and expenses that count together.
    static bool hasAtLeast(ObjectContext& view, const CompanyScope& company, int documents);

    explicit BackgroundReport(ObjectContext& view);

    // Counts the company's report with `build` in the background and gives it to `deliver` with the
    // view context's objects; a report asked for later replaces one under way.
    void start(const CompanyScope& company, const AccountingScope& scope, const QString& currencyCode,
        CompanyCountry country, Builder build, std::function<void(FinancialReport)> deliver);
    bool isReading() const { return m_reading.isReading(); }

private:
    ObjectContext& m_view;
    BackgroundReading m_reading;
};
