// The texts an expense shows on every screen.
#include "expenses/ExpenseDisplay.h"

#include "expenses/ExpenseAmountFormatter.h"

#include "company/ExpenseDocumentKind.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "tax/TextTrimming.h"

namespace {

// A supplier being deleted in the same unsaved change no longer counts.
const Supplier* linkedSupplier(const Expense& expense)
{
    const Supplier* supplier = expense.supplier();
    // The tests run left to right, so a null pointer ends the chain before the supplier is
    // touched. Callers treat nullptr as no link at all and fall back to the expense's own values
    // or to none.
    return supplier && !supplier->isDeleted() && supplier->isValid() && supplier->managedObjectContext() ? supplier
                                                                                                         : nullptr;
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool isCreditNote(const Expense& expense)
{
    // A stored kind that fromRawValue does not know yields no value, so such an expense is handled
    // as an ordinary one and keeps its sign and its due date.
    const std::optional<ExpenseDocumentKind> kind = ExpenseDocumentKind::fromRawValue(expense.documentKindRaw());
    return kind && *kind == ExpenseDocumentKind::creditNote;
}

} // namespace

QString ExpenseDisplay::baseCurrencyCode()
{
    return CurrencyStore::current() == Currency::chf ? QStringLiteral("CHF") : QStringLiteral("EUR");
}

QString ExpenseDisplay::displayTitle(const Expense& expense)
{
    if (const Supplier* supplier = linkedSupplier(expense))
        return TextTrimming::trimmed(supplier->name());
    // Trimming comes before the empty check, so a seller name made of blanks falls through to the
    // file name or the untitled text.
    if (std::optional<QString> seller = nonEmpty(TextTrimming::trimmed(expense.sellerName().value_or(QString()))))
        return *seller;
    if (expense.needsReview()) {
        if (const ExpenseDocument* original = expense.originalDocument()) {
            const QString name = original->fileName().value_or(QString());
            if (!name.isEmpty()) {
                const qsizetype slash = name.lastIndexOf(u'/');
                const qsizetype dot = name.lastIndexOf(u'.');
                // The dot must stand after the last slash to count as the start of an extension.
                // "scan.2026.pdf" becomes "scan.2026", while "a.b/scan" has its dot at 1 and its
                // slash at 3 and stays whole. Without either character both indexes are -1, and
                // the name is kept too.
                return dot > slash ? name.left(dot) : name;
            }
        }
    }
    return LocalizedStrings::text(QStringLiteral("expense.untitled"));
}

std::optional<QString> ExpenseDisplay::displayNumber(const Expense& expense)
{
    if (std::optional<QString> number
        = nonEmpty(TextTrimming::trimmedBlanks(expense.supplierInvoiceNumber().value_or(QString()))))
        return number;
    return nonEmpty(TextTrimming::trimmedBlanks(expense.internalNumber().value_or(QString())));
}

QString ExpenseDisplay::formattedGross(const Expense& expense, const QString& baseCurrencyCode)
{
    if (const std::optional<ExpenseAmounts> amounts = expense.amounts(baseCurrencyCode))
        return ExpenseAmountFormatter::format(baseCurrencyCode, amounts->gross);
    // Without a conversion the stored total is used, and the sign is turned here for a credit
    // note: 119.00 becomes -119.00.
    double gross = Money::roundedToCents(isCreditNote(expense) ? -expense.grossTotal() : expense.grossTotal());
    // Negating a zero total gives -0.0, which compares equal to 0. Assigning a plain 0 drops that
    // sign before the formatter sees the value.
    if (gross == 0)
        gross = 0;
    return ExpenseAmountFormatter::format(expense.currencyCode(), gross);
}

QString ExpenseDisplay::sellerDisplayName(const Expense& expense)
{
    // The order is the reverse of displayTitle: the name stored on the expense wins over the
    // linked supplier, which is reached through the fallback.
    if (std::optional<QString> seller = nonEmpty(TextTrimming::trimmed(expense.sellerName().value_or(QString()))))
        return *seller;
    return displayTitle(expense);
}

std::optional<QString> ExpenseDisplay::sellerDisplayVATID(const Expense& expense)
{
    if (std::optional<QString> own = nonEmpty(TextTrimming::trimmed(expense.sellerVATID().value_or(QString()))))
        return own;
    if (const Supplier* supplier = linkedSupplier(expense))
        return nonEmpty(TextTrimming::trimmed(supplier->vatID().value_or(QString())));
    return std::nullopt;
}

ExpensePaymentState ExpenseDisplay::paymentState(const Expense& expense, const Date& reference)
{
    const QDate today = reference.localDay();
    const std::optional<Date> paidDate = expense.paidDate();
    if (expense.paymentStatusRaw() == QLatin1String("paid")) {
        // Paid with a date after today means the payment is still to come. A payment dated today
        // already counts as paid, and one without a date is passed on as paid with no date.
        if (paidDate && paidDate->localDay() > today)
            return ExpensePaymentState::scheduled(*paidDate);
        return ExpensePaymentState::paid(paidDate);
    }
    const std::optional<Date> dueDate = expense.dueDate();
    // A credit note skips the due date even when one is stored, so while unpaid it is reported as
    // open.
    if (dueDate && !isCreditNote(expense)) {
        // The due day itself is not overdue: with a due date of 5 March the state is due on the
        // 5th and overdue from the 6th.
        if (dueDate->localDay() < today)
            return ExpensePaymentState::overdue(*dueDate);
        return ExpensePaymentState::due(*dueDate);
    }
    return ExpensePaymentState::open();
}
