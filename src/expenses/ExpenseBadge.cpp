// The badges of an expense.
#include "expenses/ExpenseBadge.h"

#include "expenses/ExpenseDisplay.h"
#include "company/ExpenseDocumentKind.h"
#include "model/Expense.h"
#include "store/LocalizedStrings.h"

// Fills four fixed slots independently, so an expense can carry several badges at once, and one
// that does not apply leaves its slot empty instead of moving the others up.
std::array<std::optional<ExpenseBadge>, 4> ExpenseBadge::badges(const Expense& expense)
{
    std::array<std::optional<ExpenseBadge>, 4> result;
    // An unknown stored kind gets no badge, just like a plain invoice.
    if (const std::optional<ExpenseDocumentKind> kind = ExpenseDocumentKind::fromRawValue(expense.documentKindRaw());
        kind && *kind != ExpenseDocumentKind::invoice)
        result[0] = ExpenseBadge { kind->shortName(), std::nullopt,
            *kind == ExpenseDocumentKind::creditNote ? ExpenseColor::purple : ExpenseColor::secondary };
    if (expense.needsReview())
        result[1] = ExpenseBadge { LocalizedStrings::text(QStringLiteral("expense.filter.toReview")),
            QStringLiteral("exclamationmark.circle"), ExpenseColor::orange };
    if (expense.isLocked())
        result[2] = ExpenseBadge { LocalizedStrings::text(QStringLiteral("expense.badge.locked")),
            QStringLiteral("lock.fill"), ExpenseColor::secondary };
    // Upper-cased once for both uses: a stored "usd" is compared and shown as "USD".
    const QString code = expense.currencyCode().toUpper();
    if (code != ExpenseDisplay::baseCurrencyCode())
        result[3] = ExpenseBadge { code, std::nullopt, ExpenseColor::blue };
    return result;
}
