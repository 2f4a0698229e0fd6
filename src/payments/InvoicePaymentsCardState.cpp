// The payments card's texts and changes, from the invoice's ledger.
#include "payments/InvoicePaymentsCardState.h"

#include "payments/InvoicePaymentRules.h"
#include "payments/PaymentEntryState.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "format/DateFormatting.h"
#include "model/Invoice.h"
#include "store/ChangeSnapshot.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

using Money::roundedToCents;
using Money::wholeCents;

namespace InvoicePaymentsCardState {

// Settled is tested first, since a settled invoice usually has entries as well and would otherwise
// be shown as partly paid. The total counts settlements along with payments, and less than one
// cent counts as none.
Heading heading(const Invoice& invoice)
{
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    if (ledger.isSettled())
        return { LocalizedStrings::text(QStringLiteral("Bezahlt")), QStringLiteral("checkmark.seal.fill") };
    if (wholeCents(InvoicePaymentLedger::total(ledger.entries)) >= 1)
        return { LocalizedStrings::text(QStringLiteral("Teilweise bezahlt")), QStringLiteral("banknote") };
    return { LocalizedStrings::text(QStringLiteral("Zahlungen")), QStringLiteral("banknote") };
}

bool showsPaymentActions(const Invoice& invoice)
{
    return invoice.isIssued() && DocumentStatus::fromStored(invoice.statusRaw()) != DocumentStatus::cancelled
        && InvoicePaymentRules::hasPaymentEntries(invoice);
}

bool showsRevert(const Invoice& invoice)
{
    return showsPaymentActions(invoice) && !InvoicePaymentLedger::of(invoice).entries.isEmpty();
}

// Looks at issue and stored status, not at the mark itself. The ledger's discardLegacyMark does
// check for the mark and returns false without one.
bool showsLegacyMarkActions(const Invoice& invoice)
{
    return invoice.isIssued() && DocumentStatus::fromStored(invoice.statusRaw()) == DocumentStatus::paid;
}

// One row per ledger entry, in ledger order, with the texts already formatted for display.
QList<Row> rows(const Invoice& invoice)
{
    const bool actions = showsPaymentActions(invoice);
    QList<Row> result;
    for (const InvoicePaymentLedger::Entry& entry : InvoicePaymentLedger::of(invoice).entries) {
        Row row;
        row.entry = entry;
        row.dateText = DateFormatting::germanDate(entry.date);
        row.detailText = detailText(invoice, entry);
        row.amountText = CurrencyStore::format(entry.amount);
        row.symbol = entry.isPayment() ? QStringLiteral("arrow.down.circle") : QStringLiteral("equal.circle");
        // Follows the rule in removeEntry, which refuses settlements booked by a document, so no
        // removal is offered that would be turned down for that reason.
        row.removable = actions && !(entry.reason && entry.reason->isBookedByDocument());
        result.append(row);
    }
    return result;
}

// Fills either the excess or the rest, never both. When the invoice requests no payment the rest
// is 0 and no excess is worked out.
Summary summary(const Invoice& invoice)
{
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    Summary result;
    result.paidAmount = ledger.paidAmount();
    if (!ledger.requestsPayment) {
        result.rest = 0;
        return result;
    }
    const double excess = roundedToCents(InvoicePaymentLedger::total(ledger.entries) - ledger.amountDue);
    // The difference is already rounded to cents, so the limit below half a cent separates a real
    // excess of 0.01 or more from zero. Entries of 120.00 on 100.00 due show 20.00.
    if (excess > 0.004)
        result.excess = excess;
    else if (!ledger.isSettled())
        result.rest = PaymentEntryState::openAmount(invoice);
    return result;
}

// Payments show their method. Settlements show their reason, and one without a reason reads as
// marked paid.
QString detailText(const Invoice& invoice, const InvoicePaymentLedger::Entry& entry)
{
    if (entry.isPayment())
        return entry.method ? entry.method->displayName() : LocalizedStrings::text(QStringLiteral("Zahlung"));
    if (!entry.reason)
        return LocalizedStrings::text(QStringLiteral("Als bezahlt markiert"));
    // Naming the final invoice needs the link, a context and a successful fetch. If one of them is
    // missing, the general label of the reason is used.
    if (*entry.reason == SettlementReason::finalInvoice && invoice.settledByFinalInvoiceID()) {
        if (ObjectContext* context = invoice.managedObjectContext()) {
            if (const Invoice* final = Invoice::fetch(*invoice.settledByFinalInvoiceID(), *context))
                return LocalizedStrings::format(
                    QStringLiteral("Abgerechnet mit Schlussrechnung %@"), { final->displayNumber() });
        }
    }
    return entry.reason->label();
}

// Asks the ledger what would go with the entry, so the text agrees with what removeEntry does. A
// payment of 97.00 with a 3.00 settlement gives two entries and the second message, which names
// only the 97.00.
QString removeMessage(const Invoice& invoice, const InvoicePaymentLedger::Entry& entry)
{
    const QString amount = CurrencyStore::format(entry.amount);
    if (InvoicePaymentLedger::of(invoice).entriesToRemove(entry).size() < 2)
        return LocalizedStrings::format(QStringLiteral("payments.remove.message %@ %@"), { amount, DateFormatting::germanDate(entry.date) });
    return LocalizedStrings::format(QStringLiteral("payments.remove.withSettlement %@"), { amount });
}

// A mark without an amount shows the open amount instead, and one without a date uses the shorter
// text.
QString legacyMarkText(const Invoice& invoice, const InvoicePaymentLedger::LegacyMark& mark)
{
    const QString amount = CurrencyStore::format(mark.amount.value_or(PaymentEntryState::openAmount(invoice)));
    if (!mark.date)
        return LocalizedStrings::format(QStringLiteral("payments.legacyMark.amount %@"), { amount });
    return LocalizedStrings::format(
        QStringLiteral("payments.legacyMark.amountDate %@ %@"), { amount, DateFormatting::germanDate(*mark.date) });
}

// Runs one ledger operation and saves it, or puts the context back as it was. The operations
// themselves do not save, so this is where their changes become permanent.
ChangeOutcome performLedgerChange(Invoice& invoice, ObjectContext& context,
    const std::function<bool(Invoice&)>& operation, std::optional<Error>* error)
{
    // Has to be taken before the operation, as the rollback returns to this state.
    const ChangeSnapshot before = context.changeSnapshot();
    const bool accepted = operation(invoice);
    // Saving is tried even when the operation refused, so a failed save is reported ahead of a
    // refusal.
    const Status saved = context.saveIfChanged();
    if (!saved) {
        context.rollBack(before);
        logSaveFailure(saved.error(), QStringLiteral("Aktion"));
        // The caller may pass null if it needs only the outcome; the failure is logged either way.
        if (error)
            *error = saved.error();
        return ChangeOutcome::saveFailed;
    }
    return accepted ? ChangeOutcome::changed : ChangeOutcome::refused;
}

} // namespace InvoicePaymentsCardState
