// The search of the expense list.
#include "expenses/ExpenseSearch.h"

#include "company/ExpenseCategory.h"
#include "model/Expense.h"
#include "model/Supplier.h"
#include "tax/CurrencyStore.h"
#include "tax/TextTrimming.h"

#include <algorithm>

namespace {

// Matches expenses against a typed text. `parse` trims and case-folds the text once,
// `foldedFields` joins an expense's searchable texts into one folded string, and `matches`
// compares the two. This separator stands between the fields so that a match stays within one of
// them: "Alpha" and "Beta" side by side would otherwise be found by "abet".
constexpr QChar fieldSeparator(0x1F);

} // namespace

std::optional<ExpenseSearch> ExpenseSearch::parse(const QString& searchText)
{
    const QString trimmed = TextTrimming::trimmedBlanks(searchText);
    // A blank text means no search at all, not a search that finds nothing.
    if (trimmed.isEmpty())
        return std::nullopt;
    ExpenseSearch search;
    search.folded = trimmed.toCaseFolded();
    search.hasNumber = std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isNumber(); });
    return search;
}

QStringList ExpenseSearch::fields(const Expense& expense)
{
    QStringList fields;
    if (const Supplier* supplier = expense.supplier())
        fields.append(TextTrimming::trimmed(supplier->name()));
    for (const std::optional<QString>& text :
        { expense.sellerName(), expense.supplierInvoiceNumber(), expense.internalNumber(), expense.notes() }) {
        if (text)
            fields.append(*text);
    }
    // The localized name is searched, not the stored key; an unknown key adds no field.
    if (const std::optional<QString> key = expense.categoryKey())
        if (const std::optional<ExpenseCategory> category = ExpenseCategory::fromRawValue(*key))
            fields.append(category->localizedName());
    if (const std::optional<QString> reference = expense.paymentReference())
        fields.append(*reference);
    return fields;
}

QString ExpenseSearch::foldedFields(const Expense& expense)
{
    return fields(expense).join(fieldSeparator).toCaseFolded();
}

QString ExpenseSearch::grossText(const Expense& expense)
{
    return CurrencyStore::formatDecimal(expense.grossTotal());
}

// Expects the results of `foldedFields` and `grossText`, since the comparison itself is
// case-sensitive. The amount is compared when the search holds a number, so a lone comma or minus
// sign doesn't match by the amount.
bool ExpenseSearch::matches(const QString& foldedFields, const QString& grossText) const
{
    // A text with the separator in it would otherwise span two fields.
    if (!folded.contains(fieldSeparator) && foldedFields.contains(folded))
        return true;
    // Digits, separators and signs only: folding would not change it.
    return hasNumber && grossText.contains(folded);
}
