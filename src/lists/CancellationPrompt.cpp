// The texts before an issued invoice is cancelled.
#include "lists/CancellationPrompt.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "numbering/issuing/InvoiceCorrectionService.h"
#include "numbering/vocabulary/DocumentKindWords.h"
#include "payments/InvoicePaymentLedger.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

namespace CancellationPrompt {

// Chooses the wording of the cancellation dialogs by how far the invoice is paid. paymentState
// looks at the stored status first and at the payment ledger after it, and both title and message
// branch on its result, so the two match. message then puts the note about corrections in front
// and the note about the list at the end. The uncertainty texts do not depend on the invoice.
PaymentState paymentState(const Invoice &invoice)
{
    // A stored status of paid decides alone, whatever the ledger holds.
    if (DocumentStatus::fromStored(invoice.statusRaw()) == DocumentStatus::paid)
        return PaymentState::paid;
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    // Has to be asked before the total: a settled invoice with payments of a cent or more would
    // otherwise count as partially paid.
    if (ledger.isSettled())
        return PaymentState::settled;
    // One whole cent is enough for partially paid; a total of zero or below counts as unpaid.
    if (Money::wholeCents(InvoicePaymentLedger::total(ledger.entries)) >= 1)
        return PaymentState::partiallyPaid;
    return PaymentState::unpaid;
}

QString title(const Invoice &invoice)
{
    switch (paymentState(invoice)) {
    case PaymentState::paid: return LocalizedStrings::text(QStringLiteral("Bezahlte Rechnung stornieren?"));
    case PaymentState::partiallyPaid:
        return LocalizedStrings::text(QStringLiteral("Teilweise bezahlte Rechnung stornieren?"));
    case PaymentState::settled:
    // Settled and unpaid invoices share the neutral title after the switch.
    case PaymentState::unpaid: break;
    }
    return LocalizedStrings::text(QStringLiteral("Stornorechnung erstellen?"));
}

std::optional<QString> correctedNote(const Invoice &invoice)
{
    ObjectContext *context = invoice.managedObjectContext();
    // Corrections are searched through the invoice's context, so an invoice without one gets no
    // note.
    if (!context)
        return std::nullopt;
    QStringList numbers;
    for (const Invoice *correction : InvoiceCorrectionService::corrections(invoice, *context)) {
        if (correction->isIssued() && !correction->isTrashed())
            numbers.append(correction->displayNumber());
    }
    // No value, rather than an empty text, lets message leave out the note together with its
    // space.
    if (numbers.isEmpty())
        return std::nullopt;
    return LocalizedStrings::format(QStringLiteral("cancellation.prompt.corrected %@"), {numbers.join(QStringLiteral(", "))});
}

QString message(const Invoice &invoice, bool listShowsCancelled)
{
    QString text;
    switch (paymentState(invoice)) {
    case PaymentState::paid: text = LocalizedStrings::text(QStringLiteral("cancellation.prompt.messagePaid")); break;
    case PaymentState::partiallyPaid:
        text = LocalizedStrings::format(QStringLiteral("cancellation.prompt.messagePartial %@"),
                                        {CurrencyStore::format(InvoicePaymentLedger::of(invoice).paidAmount())});
        break;
    case PaymentState::settled:
    case PaymentState::unpaid: text = LocalizedStrings::text(QStringLiteral("cancellation.prompt.message")); break;
    }
    // Added after the switch, because each case there assigns the whole text and would overwrite
    // it.
    if (const std::optional<QString> note = correctedNote(invoice))
        text = *note + QLatin1Char(' ') + text;
    if (!listShowsCancelled)
        text += QLatin1Char(' ') + LocalizedStrings::text(QStringLiteral("invoiceList.cancel.listNote"));
    return text;
}

QString uncertaintyTitle()
{
    // The number in doubt is that of the cancellation being issued, not of the cancelled invoice.
    return DocumentKindWords(DocumentKind::cancellation).numberUncertaintyTitle();
}

QString uncertaintyMessage(bool storageFull)
{
    return LocalizedStrings::text(storageFull ? QStringLiteral("issue.uncertainty.storageFull")
                                              : QStringLiteral("issue.uncertainty.counterStore"));
}

} // namespace CancellationPrompt
