// The prepared values of one expense of the list.
#include "expenses/ExpenseListEntry.h"

#include "expenses/ExpenseReviewQueue.h"
#include "expenses/ExpenseSearch.h"
#include "model/Expense.h"
#include "tax/Money.h"

#include <QUuid>

namespace {

// Each line's share of the deductible input tax, in proportion to its VAT; only value added tax.
QVarLengthArray<std::pair<double, double>, 2> sharesByRate(const Expense& expense, double inputTax)
{
    // Up to two rates fit without a heap allocation; further ones still work.
    QVarLengthArray<std::pair<double, double>, 2> shares;
    const double vatTotal = expense.vatTotal();
    // Without VAT there is nothing to divide by, so the result is empty.
    if (inputTax == 0 || vatTotal == 0)
        return shares;
    for (const ExpenseVATLine& line : expense.vatLines()) {
        // A line without a tax type counts as VAT, and the case of the type does not matter.
        if (line.taxType && line.taxType->toUpper() != QLatin1String("VAT"))
            continue;
        // With lines of 19 and 7 VAT, a total of 26 and 13 deductible, the shares are 9.5 and 3.5.
        // Two lines of the same rate give two entries.
        if (line.vat != 0)
            shares.append({ line.rate, line.vat * inputTax / vatTotal });
    }
    return shares;
}

} // namespace

// Fills only the status values. `dueDay` stays unset without a due date, or when the expense would
// not be overdue even one day after it.
ExpenseListEntry ExpenseListEntry::statusOf(const Expense& expense)
{
    ExpenseListEntry entry;
    entry.markedPaid = expense.paymentStatusRaw() == QLatin1String("paid");
    entry.needsReview = expense.needsReview();
    // The entity's own rule decides: overdue on the day after the due day means overdue from then on.
    if (const std::optional<Date> due = expense.dueDate(); due && expense.isOverdue(due->addingDays(1)))
        entry.dueDay = due->localDay();
    return entry;
}

// The entry keeps a plain pointer to the expense, while the other values are read once here and do
// not follow later changes.
ExpenseListEntry ExpenseListEntry::of(Expense& expense, const QString& baseCurrencyCode, bool withInputTaxShares)
{
    ExpenseListEntry entry = statusOf(expense);
    entry.expense = &expense;
    entry.foldedSearchFields = ExpenseSearch::foldedFields(expense);
    entry.grossText = ExpenseSearch::grossText(expense);
    entry.invoiceDate = expense.invoiceDate();
    entry.categoryKey = expense.categoryKey();
    entry.waitsForReview = ExpenseReviewQueue::waits(expense);
    entry.amounts = expense.amounts(baseCurrencyCode);
    if (entry.amounts) {
        entry.grossCents = Money::wholeCents(entry.amounts->gross);
        entry.inputTaxCents = Money::wholeCents(entry.amounts->inputTax);
        entry.netCostCents = Money::wholeCents(entry.amounts->netCost);
    }
    // Skipped unless asked for, since it walks the VAT lines; `readInputTaxShares` can add the
    // shares later.
    if (withInputTaxShares && entry.amounts)
        entry.inputTaxShares = sharesByRate(expense, entry.amounts->inputTax);
    entry.createdAt = expense.createdAt();
    entry.idText = expense.id().toString(QUuid::WithoutBraces).toUpper();
    return entry;
}

// Uses the amounts prepared by `of`; an entry without an expense or amounts is left unchanged.
void ExpenseListEntry::readInputTaxShares()
{
    if (expense && amounts)
        inputTaxShares = sharesByRate(*expense, amounts->inputTax);
}
