// What a report of one period holds: income, expenses with their totals, categories and months,
// and the hints on expenses left out or not yet reviewed. The builder that fills it counts with
// the accounting scope; the screens only read it.
#pragma once

#include "reports/AccountingScope.h"

#include "model/ExpenseAmounts.h"
#include "store/Date.h"
#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>

#include <optional>

class Expense;
class Invoice;

struct FinancialReport
{
    struct MonthTotals
    {
        Date start;
        double incomeGross = 0;
        double incomeNet = 0;
        double expenseGross = 0;
        double expenseNet = 0;

        bool operator==(const MonthTotals&) const = default;
    };

    struct CategoryRow
    {
        // The expense category's raw value; none for expenses without a category.
        std::optional<QString> key;
        ExpenseAmounts amounts;
        QList<Expense*> expenses;

        bool operator==(const CategoryRow&) const = default;

        // The category's name in the interface language, the stored key when it names no
        // category, "Ohne Kategorie" without a key.
        QString displayName() const;
        // Rows with a key first; then the larger gross; then the name in the locale's order.
        static bool displayOrder(const CategoryRow& a, const CategoryRow& b);
        // The row an expense's category starts from: zero amounts and no expenses yet.
        static CategoryRow empty(const Expense& expense);
    };

    double incomeGross = 0;
    double incomeNet = 0;
    QList<Invoice*> invoices;
    ExpenseAmounts expenseTotals;
    QList<Expense*> expenses;
    QList<CategoryRow> categories;
    QList<MonthTotals> months;
    // Expenses without an amount in the base currency.
    int unconvertedCount = 0;
    // Expenses of the period not yet reviewed.
    int toReviewCount = 0;
    bool includesAgriculturalFlatRate = false;

    // The report of the scope from the company's invoices and expenses: the invoices and expenses
    // that count, newest first; income rounded to cents once at the end, expense totals after every
    // addition; months only when the scope touches two or more. Reads the entities, changes nothing.
    static FinancialReport build(const QList<Invoice*>& invoices, const QList<Expense*>& expenses,
        const AccountingScope& scope, const QString& baseCurrencyCode, CompanyCountry companyCountry);

    bool operator==(const FinancialReport&) const = default;

    // One point per month, in order, net or gross.
    QList<IncomeExpensePoint> chartPoints(bool net) const;
};
