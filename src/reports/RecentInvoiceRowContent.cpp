// What the dashboard's row of one recent invoice shows.
#include "reports/RecentInvoiceRowContent.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

#include <algorithm>

// Turns an invoice and its payments into the finished texts, amounts and tint of one row. The
// status is settled first, then the payment ledger decides whether the invoice is partly paid and
// what remains, and both together choose the status text and tint. The current time is passed in
// and matters only for the overdue test, which overrides the effective status just for a stored
// "sent".
DocumentStatus RecentInvoiceRowContent::status(const Invoice& invoice, const Date& now)
{
    if (invoice.isOverdue(now) && invoice.statusRaw() == QLatin1String("sent"))
        return DocumentStatus::overdue;
    return InvoicePaymentRules::effectiveStatus(invoice);
}

std::optional<RecentInvoiceRowContent> RecentInvoiceRowContent::of(const Invoice& invoice, const Date& now)
{
    // Comes before anything else is read from the invoice, so that no row is built from an object
    // that is no longer usable.
    if (invoice.isDeleted() || !invoice.managedObjectContext() || !invoice.isValid())
        return std::nullopt;
    RecentInvoiceRowContent row;
    const DocumentStatus shown = status(invoice, now);
    const InvoicePaymentLedger ledger(invoice, EInvoiceAmounts::forInvoice(invoice));
    const double entriesTotal = InvoicePaymentLedger::total(ledger.entries);
    // At least one whole cent must have been paid, so an empty ledger or a tiny remnant of adding
    // doubles does not count as a partial payment.
    row.partial = invoice.isAwaitingPayment() && !ledger.isSettled() && Money::wholeCents(entriesTotal) >= 1;
    // Also filled when nothing has been paid: 119 due without entries leaves 119 while partial
    // stays false. With 19 paid it is 100, and entries above the amount due give 0 instead of a
    // negative rest.
    if (ledger.requestsPayment && !ledger.isSettled())
        row.remaining = std::max(0.0, Money::roundedToCents(ledger.amountDue - entriesTotal));

    row.title = invoice.displayNumber();
    row.subtitle = invoice.clientNameSnapshot();
    if (row.partial) {
        row.subtitle += QStringLiteral(" \u00B7 ")
            + LocalizedStrings::format(QStringLiteral("Restbetrag: %@"), { CurrencyStore::format(row.remaining) });
    }
    double deducted = 0;
    for (const DepositDeduction& deduction : invoice.depositDeductions())
        deducted += deduction.grossTotal;
    // Only deposits lower this amount, payments do not: a gross of 1190 with deposits of 200 and
    // 300 shows 690, however much has been paid.
    row.amount = invoice.grossTotal() - deducted;
    row.date = invoice.invoiceDate();

    // Overdue outranks partly paid in text and tint; the subtitle still names the rest. The early
    // return keeps the switch below from replacing either.
    if (row.partial) {
        row.statusText = shown == DocumentStatus::overdue ? shown.displayName() : LocalizedStrings::text(QStringLiteral("Teilweise bezahlt"));
        row.statusTint = shown == DocumentStatus::overdue ? RowTint::red : RowTint::orange;
        return row;
    }
    row.statusText = shown.displayName();
    switch (shown) {
    case DocumentStatus::draft:
        row.statusTint = RowTint::gray;
        break;
    case DocumentStatus::sent:
        row.statusTint = RowTint::blue;
        break;
    case DocumentStatus::paid:
        row.statusTint = RowTint::green;
        break;
    case DocumentStatus::overdue:
        row.statusTint = RowTint::red;
        break;
    case DocumentStatus::cancelled:
        row.statusTint = RowTint::orange;
        break;
    }
    return row;
}
