// The report of one period and the orders its lists are shown in.
#include "reports/FinancialReport.h"

#include "company/ExpenseCategory.h"
#include "model/Expense.h"
#include "store/LocalizedStrings.h"
#include "store/StringFolding.h"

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

FinancialReport::CategoryRow FinancialReport::CategoryRow::empty(const Expense& expense)
{
    CategoryRow row;
    row.key = expense.categoryKey();
    return row;
}

QList<IncomeExpensePoint> FinancialReport::chartPoints(bool net) const
{
    QList<IncomeExpensePoint> points;
    points.reserve(months.size());
    for (const MonthTotals& month : months)
        points.append({ month.start, net ? month.incomeNet : month.incomeGross, net ? month.expenseNet : month.expenseGross });
    return points;
}
