// The caches of one allocation run.
#include "payments/PaymentAllocationLookup.h"

#include "model/Invoice.h"

QList<PaymentAllocation::Receipt> PaymentAllocationLookup::receipts(
    const Invoice& invoice, const InvoicePaymentLedger* ledger)
{
    // The key is the object's address, so entries are valid only while the invoice objects live; a
    // second object for the same invoice would be computed anew.
    const auto cached = receiptsByInvoice.constFind(&invoice);
    if (cached != receiptsByInvoice.cend())
        return *cached;
    const QList<PaymentAllocation::Receipt> result = PaymentAllocation::receipts(invoice, ledger);
    receiptsByInvoice.insert(&invoice, result);
    return result;
}

QList<PaymentEvent> PaymentAllocationLookup::events(const Invoice& invoice)
{
    const auto cached = eventsByInvoice.constFind(&invoice);
    if (cached != eventsByInvoice.cend())
        return *cached;
    QList<PaymentEvent> result;
    switch (invoice.documentType()) {
    case DocumentType::standard:
    case DocumentType::deposit:
    case DocumentType::finalInvoice:
        // The lookup passes itself on, so receipts found here are reused when refunds of the same
        // invoice are worked out later.
        result = PaymentAllocation::paymentEvents(invoice, *this);
        break;
    case DocumentType::cancellation:
    case DocumentType::creditNote:
        result = PaymentAllocation::refundEvents(invoice, *this);
        break;
    case DocumentType::correction:
        // Nothing is computed for a correction, but the empty list is still cached below.
        break;
    }
    eventsByInvoice.insert(&invoice, result);
    return result;
}
