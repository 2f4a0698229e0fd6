// The follow-up documents offered under "Korrektur".
#include "invoices/InvoiceCorrectionOptions.h"

#include "model/Invoice.h"
#include "numbering/issuing/InvoiceCorrectionService.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "tax/Money.h"

// Reads credits, balance and status into flags once, which showsSection() and the entry queries
// then only combine. Without a context nothing is looked up: no credits are reported and no
// remainder is creditable.
InvoiceCorrectionOptions InvoiceCorrectionOptions::of(const Invoice& invoice)
{
    InvoiceCorrectionOptions options;
    ObjectContext* context = invoice.managedObjectContext();
    if (context) {
        options.hasCredits = !InvoiceCorrectionService::issuedCreditNotes(invoice, *context).isEmpty()
            || InvoiceCorrectionService::latestIssuedCorrection(invoice, *context) != nullptr;
        options.balance = CreditNoteBalance::of(invoice, nullptr, *context);
    }
    // The half cent absorbs rounding residue: 0.004 left counts as nothing, 0.01 as creditable.
    options.remainderCreditable
        = invoice.documentType() != DocumentType::deposit && context && options.balance.remaining() >= 0.005;
    const DocumentStatus status = DocumentStatus::fromStored(invoice.statusRaw());
    options.allowsCorrection = invoice.documentType().isOrdinaryInvoice()
        && (status == DocumentStatus::sent || status == DocumentStatus::paid || status == DocumentStatus::overdue)
        && !invoice.cancelledByInvoiceID();
    return options;
}

bool InvoiceCorrectionOptions::showsSection(const Invoice& invoice) const
{
    if (!invoice.isCancellable() || DocumentStatus::fromStored(invoice.statusRaw()) == DocumentStatus::cancelled)
        return false;
    // An ordinary paid invoice credited in full keeps the card through allowsCorrection, which
    // does not look at the balance.
    return !hasCredits || remainderCreditable || allowsCorrection;
}

double InvoiceCorrectionOptions::remainingGross() const
{
    // A limit of 119.00 with 47.60 credited gives 71.40, the rounding removing any binary residue.
    return Money::roundedToCents(balance.limitGross - balance.creditedGross);
}
