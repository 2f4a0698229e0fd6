// The values of an expense's row card.
#include "expenses/ExpenseRowCardContent.h"

#include "company/ExpenseCategory.h"
#include "company/ExpensePaymentMethod.h"
#include "expenses/ExpenseDisplay.h"
#include "format/DateFormatting.h"
#include "model/Expense.h"
#include "store/LocalizedStrings.h"

namespace {

// Collects the values of one expense card in a single pass, so that drawing needs no further reads
// from the expense. `of` refuses an expense that is deleted, invalid or without a context, then
// fills the texts, the symbol, the state and the badges. `categoryOf` serves both the meta line
// and the symbol, and gives none for a missing or unknown key.
std::optional<ExpenseCategory> categoryOf(const Expense& expense)
{
    const std::optional<QString> key = expense.categoryKey();
    return key ? ExpenseCategory::fromRawValue(*key) : std::nullopt;
}

} // namespace

QString ExpenseRowCardContent::metaText(const Expense& expense)
{
    QStringList parts;
    if (const std::optional<QString> number = ExpenseDisplay::displayNumber(expense))
        parts.append(*number);
    if (const std::optional<ExpenseCategory> category = categoryOf(expense))
        parts.append(category->localizedName());
    // With just one part the join adds no dot; the placeholder text appears when both are missing.
    if (parts.isEmpty())
        return LocalizedStrings::text(QStringLiteral("Ohne Nummer"));
    return parts.join(QStringLiteral(" · "));
}

std::optional<ExpenseRowCardContent> ExpenseRowCardContent::of(
    const Expense& expense, const Date& now, const QString& baseCurrencyCode)
{
    // Has to come before the first read of the expense's values.
    if (expense.isDeleted() || !expense.isValid() || !expense.managedObjectContext())
        return std::nullopt;
    ExpenseRowCardContent content;
    content.title = ExpenseDisplay::displayTitle(expense);
    content.amount = ExpenseDisplay::formattedGross(expense, baseCurrencyCode);
    content.meta = metaText(expense);
    const std::optional<ExpenseCategory> category = categoryOf(expense);
    content.categorySymbol = category ? category->symbolName() : QStringLiteral("doc.text");
    content.date = DateFormatting::germanDate(expense.invoiceDate());
    content.state = ExpenseDisplay::paymentState(expense, now);
    // Built from the state set just above, so the two can't disagree about the day `now`.
    content.stateText = content.state.text(ExpensePaymentMethod::fromRawValue(expense.paymentMethodRaw().value_or(QString())));
    for (const std::optional<ExpenseBadge>& badge : ExpenseBadge::badges(expense)) {
        // Empty entries are skipped and the others keep their order.
        if (badge)
            content.badges.append(*badge);
    }
    return content;
}
