// The status area and cards of an invoice's actions column.
#include "invoices/InvoiceActionsPlan.h"

#include "invoices/InvoiceCorrectionOptions.h"

#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/DirectDebitReturn.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"

namespace InvoiceActionsPlan {

// Derives the status area and the cards from the invoice's type, stored status and related
// records, keeping nothing between calls. The status area is one choice, made by status first and
// type second. The cards are independent conditions, so several can hold at once.
StatusArea statusArea(const Invoice& invoice)
{
    const DocumentType type = invoice.documentType();
    // Every case returns, so the line after the switch is reached only by a value that has no
    // case.
    switch (DocumentStatus::fromStored(invoice.statusRaw())) {
    case DocumentStatus::draft:
        return StatusArea::markAsSent;
    case DocumentStatus::sent:
    case DocumentStatus::overdue:
        // Corrections are taken out first, so the next test only has to part the remaining types
        // into those with a payment section and those without.
        if (type == DocumentType::correction)
            return StatusArea::correctionOutcome;
        if (!type.isOrdinaryInvoice())
            return StatusArea::noPaymentRequired;
        return StatusArea::paymentSection;
    case DocumentStatus::paid:
        return StatusArea::paymentsCard;
    case DocumentStatus::cancelled:
        if (type.isOrdinaryInvoice() && !InvoicePaymentLedger::of(invoice).entries.isEmpty())
            return StatusArea::cancelledStampWithPayments;
        return StatusArea::cancelledStamp;
    }
    return StatusArea::markAsSent;
}

QList<Card> cards(const Invoice& invoice, bool canCreateReceipt)
{
    const DocumentType type = invoice.documentType();
    const DocumentStatus status = DocumentStatus::fromStored(invoice.statusRaw());
    // The order of the appends is the order in the column: moving a block moves its card.
    QList<Card> shown { Card::documents };
    if (canCreateReceipt)
        shown.append(Card::receipt);
    if (invoice.deliveryNotesArchiveData())
        shown.append(Card::deliveryNotes);
    if (DirectDebitReturn::offersSection(invoice))
        shown.append(Card::directDebit);
    if (invoice.isRemindable())
        shown.append(Card::reminders);
    // A paid deposit still offers its final invoice; only settlement by one or cancellation
    // removes the card.
    if (type == DocumentType::deposit && !invoice.isSettledByFinalInvoice() && status != DocumentStatus::cancelled)
        shown.append(Card::finalInvoice);
    if (type.isOrdinaryInvoice())
        shown.append(Card::duplicate);
    if (InvoiceCorrectionOptions::of(invoice).showsSection(invoice))
        shown.append(Card::correction);
    return shown;
}

bool offersPaymentRecording(const Invoice& invoice)
{
    return InvoicePaymentRules::canRecordPayment(invoice);
}

} // namespace InvoiceActionsPlan
