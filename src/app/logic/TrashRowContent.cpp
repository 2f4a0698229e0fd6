// What one row of the trash shows.
#include "app/logic/TrashRowContent.h"

#include "company/ExpenseDocumentKind.h"
#include "expenses/ExpenseDisplay.h"
#include "format/DateFormatting.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/Supplier.h"
#include "numbering/issuing/TrashRetention.h"
#include "numbering/vocabulary/DocumentType.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"


namespace {

// Turns the records in the trash into plain values that can be shown without reading the record
// again. Each factory fills a TrashRowContent and leaves fields that its kind lacks at their
// defaults, so a supplier has no amount and a quote no badge. retentionText() and deletionIsNear()
// work later on the copied trash date and the moment passed in, both through
// TrashRetention::daysRemaining().
QString clientLine(const QString& snapshot)
{
    return snapshot.isEmpty() ? LocalizedStrings::text(QStringLiteral("Kein Kunde")) : snapshot;
}

} // namespace

TrashRowContent TrashRowContent::forInvoice(const Invoice& invoice, Currency currency)
{
    TrashRowContent row;
    row.title = invoice.displayNumber();
    row.badge = DocumentType::fromStored(invoice.documentTypeRaw()).shortName();
    row.subtitle = clientLine(invoice.clientNameSnapshot());
    row.amountText = CurrencyStore::format(invoice.grossTotal(), currency);
    row.trashedAt = invoice.trashedAt();
    // Selects the retention sentence and switches off the warning for this row.
    row.retained = invoice.isIssued();
    return row;
}

TrashRowContent TrashRowContent::forQuote(const Quote& quote, Currency currency)
{
    TrashRowContent row;
    row.title = quote.displayNumber();
    row.subtitle = clientLine(quote.clientNameSnapshot());
    row.amountText = CurrencyStore::format(quote.grossTotal(), currency);
    row.trashedAt = quote.trashedAt();
    return row;
}

TrashRowContent TrashRowContent::forExpense(const Expense& expense, Currency currency)
{
    TrashRowContent row;
    row.title = ExpenseDisplay::displayTitle(expense);
    const std::optional<ExpenseDocumentKind> kind = ExpenseDocumentKind::fromRawValue(expense.documentKindRaw());
    // A plain invoice is the usual case and gets no badge; neither does a stored kind that
    // fromRawValue() doesn't know.
    if (kind && *kind != ExpenseDocumentKind::invoice)
        row.badge = kind->shortName();
    QStringList parts;
    // Without a number the second line is the date alone, with no separator in front.
    if (const std::optional<QString> number = ExpenseDisplay::displayNumber(expense))
        parts.append(*number);
    parts.append(DateFormatting::germanDate(expense.invoiceDate()));
    row.subtitle = parts.join(QStringLiteral(" · "));
    row.amountText = ExpenseDisplay::formattedGross(expense, currency.rawValue());
    row.trashedAt = expense.trashedAt();
    return row;
}

TrashRowContent TrashRowContent::forSupplier(const Supplier& supplier)
{
    TrashRowContent row;
    row.title = supplier.name().trimmed();
    row.subtitle = supplier.cityLine();
    row.trashedAt = supplier.trashedAt();
    return row;
}

bool TrashRowContent::deletionIsNear(const Date& now) const
{
    // With warningDays at 7, seven days left already warn and eight don't. A missing trash date is
    // taken as now.
    return !retained && TrashRetention::daysRemaining(trashedAt.value_or(now), now) <= warningDays;
}

QString TrashRowContent::retentionText(const Date& now) const
{
    const int days = TrashRetention::daysRemaining(trashedAt.value_or(now), now);
    // Comes before the day count is used, so a retained invoice never announces its deletion,
    // however long it has been in the trash.
    if (retained)
        return LocalizedStrings::text(QStringLiteral("Aufbewahrungspflichtig – wird nicht endgültig gelöscht"));
    if (days == 0)
        return LocalizedStrings::text(QStringLiteral("Wird heute endgültig gelöscht"));
    return LocalizedStrings::plural(QStringLiteral("trash.retention.days %lld"), days);
}
