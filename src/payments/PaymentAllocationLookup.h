// The caches of one computation run (a report, an export, a single query) over payment
// allocations. A lookup must not outlive changes of payments or documents.
#pragma once

#include "payments/PaymentAllocation.h"

#include <QHash>
#include <QList>
#include <QUuid>

class Invoice;

class PaymentAllocationLookup
{
public:
    // Cached per invoice object; a cached result is returned whatever ledger is given.
    QList<PaymentAllocation::Receipt> receipts(const Invoice& invoice, const InvoicePaymentLedger* ledger = nullptr);
    // Payment events of ordinary invoices, refund events of cancellations and credit notes, none
    // for corrections.
    QList<PaymentEvent> events(const Invoice& invoice);

    // Whether events are split over their document's VAT categories. A reader of gross amounts alone
    // leaves the split out: its events then carry no shares and must not be asked for their net.
    bool splitsByCategory = true;

    // Keyed by the invoice object: one object per row within a context.
    QHash<const Invoice*, QList<PaymentAllocation::Receipt>> receiptsByInvoice;
    QHash<const Invoice*, QList<PaymentEvent>> eventsByInvoice;
    // Original invoice id → refund document id → its events.
    QHash<QUuid, QHash<QUuid, QList<PaymentEvent>>> refundsByOriginal;
};
