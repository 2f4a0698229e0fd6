// The report of one period and the orders its lists are shown in.
#include "reports/FinancialReport.h"

#include "company/ExpenseCategory.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "store/StringFolding.h"
#include "tax/Money.h"

#include <QHash>

#include <algorithm>

namespace {

// The month buckets of a report: the position of the month that holds a date of the period, found
// by comparison with the month starts rather than by asking the calendar for every entry.
class MonthIndex
{
public:
    // Keeps a reference to the starts and not a copy, so the list has to outlive the index and
    // stay unchanged while it is in use.
    MonthIndex(const QList<Date>& starts, const Date& end)
        : m_starts(starts)
        , m_end(end)
    { }

    // The period is half-open: a date equal to a month's start belongs to that month, a date equal
    // to the end belongs to none. The starts must be ascending for the binary search. Without
    // starts every date gives none.
    std::optional<qsizetype> of(const Date& date) const
    {
        if (m_starts.isEmpty() || date < m_starts.first() || !(date < m_end))
            return std::nullopt;
        // upper_bound finds the first start after the date, so the wanted month is the one before
        // it. With starts on 1 January, 1 February and 1 March, 10 February finds index 2 and
        // gives 1. The check above rules out a result of -1.
        const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), date);
        return (after - m_starts.begin()) - 1;
    }

private:
    const QList<Date>& m_starts;
    Date m_end;
};

// Newest report date first, then the later creation; stable. The dates are worked out once each.
template <typename Record> void sortNewestFirst(QList<std::pair<Date, Record*>>& dated)
{
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return b.first < a.first;
        return b.second->createdAt() < a.second->createdAt();
    });
}

template <typename Record> QList<Record*> records(const QList<std::pair<Date, Record*>>& dated)
{
    QList<Record*> records;
    records.reserve(dated.size());
    for (const auto& entry : dated)
        records.append(entry.second);
    return records;
}

} // namespace

// Lays out the month buckets first, then takes the invoices and after them the expenses through
// the same steps: keep what the scope counts, sort, add up. Month and category sums grow in place
// inside the report, so rounding the months and ordering the categories have to wait until the
// last expense is added.
FinancialReport FinancialReport::build(const QList<Invoice*>& invoices, const QList<Expense*>& expenses,
    const AccountingScope& scope, const QString& baseCurrencyCode, CompanyCountry companyCountry)
{
    FinancialReport report;

    QList<Date> starts = scope.monthStarts();
    // With fewer than two starts the list is emptied before the buckets and the index are made
    // from it. The report then has no months, and every month lookup below gives none and adds
    // nothing.
    if (starts.size() < 2)
        starts.clear();
    for (const Date& start : starts)
        report.months.append(MonthTotals { start });
    // Built from the same starts as report.months, so a position it returns can be used there
    // without a further range check.
    const MonthIndex months(starts, scope.end);

    QList<std::pair<Date, Invoice*>> countedInvoices;
    for (Invoice* invoice : invoices) {
        if (invoice && scope.includes(*invoice))
            countedInvoices.append({ scope.reportDate(*invoice), invoice });
    }
    sortNewestFirst(countedInvoices);
    report.invoices = records(countedInvoices);

    // Summed unrounded, since rounding each entry would lose cents: three entries of 0.333 make
    // 0.999 and round to 1.00, while rounded one by one they would make 0.99.
    double incomeGross = 0;
    double incomeNet = 0;
    for (Invoice* invoice : std::as_const(report.invoices)) {
        // One such invoice is enough; once the flag is set, the remaining invoices are no longer
        // asked.
        if (!report.includesAgriculturalFlatRate && invoice->appliesAgriculturalFlatRate(companyCountry))
            report.includesAgriculturalFlatRate = true;
        for (const AccountingScope::IncomeEntry& entry : scope.incomeEntries(*invoice, companyCountry)) {
            incomeGross += entry.gross;
            incomeNet += entry.net;
            // The entry's own date decides the month, not the invoice's, so the entries of one
            // invoice can fall into different months.
            if (const std::optional<qsizetype> month = months.of(entry.date)) {
                report.months[*month].incomeGross += entry.gross;
                report.months[*month].incomeNet += entry.net;
            }
        }
    }
    report.incomeGross = Money::roundedToCents(incomeGross);
    report.incomeNet = Money::roundedToCents(incomeNet);

    QList<std::pair<Date, Expense*>> countedExpenses;
    for (Expense* expense : expenses) {
        if (!expense)
            continue;
        if (const std::optional<Date> date = scope.countedDateInside(*expense))
            countedExpenses.append({ *date, expense });
    }
    // The counted date is the report date of the basis, so neither the order nor the months read it again.
    sortNewestFirst(countedExpenses);
    report.expenses = records(countedExpenses);

    // Maps a category key to its row's position in report.categories. Positions stay right while
    // the list grows, which references into it might not, but they hold only until the rows are
    // sorted after the loop.
    QHash<QString, qsizetype> keyedRows;
    std::optional<qsizetype> uncategorisedRow;
    for (const auto& [date, expense] : std::as_const(countedExpenses)) {
        // Counted before the amounts are looked up, so an expense without a base currency amount
        // is still included.
        if (expense->needsReview())
            ++report.toReviewCount;
        const std::optional<QString> key = expense->categoryKey();
        qsizetype row = 0;
        if (key) {
            const auto found = keyedRows.constFind(*key);
            if (found == keyedRows.cend()) {
                row = report.categories.size();
                keyedRows.insert(*key, row);
                report.categories.append(CategoryRow::empty(*expense));
            } else {
                row = *found;
            }
        } else {
            if (!uncategorisedRow) {
                uncategorisedRow = report.categories.size();
                report.categories.append(CategoryRow::empty(*expense));
            }
            row = *uncategorisedRow;
        }
        // The reference is taken only after a possible append, which could move the rows in
        // memory.
        CategoryRow& category = report.categories[row];
        category.expenses.append(expense);

        const std::optional<ExpenseAmounts> amounts = expense->amounts(baseCurrencyCode);
        // The expense is already in the report's list and in its category row; only the sums go
        // without it. A category with one expense of 100 and one that cannot be converted lists
        // two expenses and a gross of 100.
        if (!amounts) {
            ++report.unconvertedCount;
            continue;
        }
        report.expenseTotals = report.expenseTotals + *amounts;
        category.amounts = category.amounts + *amounts;
        if (const std::optional<qsizetype> month = months.of(date)) {
            report.months[*month].expenseGross += amounts->gross;
            report.months[*month].expenseNet += amounts->netCost;
        }
    }
    // Has to follow the loop, because the order compares the finished gross sums.
    std::stable_sort(report.categories.begin(), report.categories.end(), &CategoryRow::displayOrder);

    // Each month is rounded by itself, so the months need not add up to the rounded total: two
    // months of 0.004 each show 0.00, while their total of 0.008 shows 0.01.
    for (MonthTotals& month : report.months) {
        month.incomeGross = Money::roundedToCents(month.incomeGross);
        month.incomeNet = Money::roundedToCents(month.incomeNet);
        month.expenseGross = Money::roundedToCents(month.expenseGross);
        month.expenseNet = Money::roundedToCents(month.expenseNet);
    }
    return report;
}

QString FinancialReport::CategoryRow::displayName() const
{
    if (!key)
        return LocalizedStrings::text(QStringLiteral("Ohne Kategorie"));
    const std::optional<ExpenseCategory> category = ExpenseCategory::fromRawValue(*key);
    return category ? category->localizedName() : *key;
}

bool FinancialReport::CategoryRow::displayOrder(const CategoryRow& a, const CategoryRow& b)
{
    if (a.key.has_value() != b.key.has_value())
        return a.key.has_value();
    if (a.amounts.gross != b.amounts.gross)
        return a.amounts.gross > b.amounts.gross;
    return StringFolding::compare(a.displayName(), b.displayName(), SortDescriptor::Comparison::Localized) < 0;
}

// Takes only the key from the expense. The caller adds the expense and its amounts itself, for the
// first one of a row as for later ones, so nothing is counted twice.
FinancialReport::CategoryRow FinancialReport::CategoryRow::empty(const Expense& expense)
{
    CategoryRow row;
    row.key = expense.categoryKey();
    return row;
}

// Empty when the report has no months, that is, when its scope touches fewer than two.
QList<IncomeExpensePoint> FinancialReport::chartPoints(bool net) const
{
    QList<IncomeExpensePoint> points;
    points.reserve(months.size());
    for (const MonthTotals& month : months)
        points.append({ month.start, net ? month.incomeNet : month.incomeGross, net ? month.expenseNet : month.expenseGross });
    return points;
}
