// What an invoice's state, notes and payment buttons read from its payment ledger: the status the
// lists show, whether payments can be booked, how it was paid, the net revenue, and the deposits a
// final invoice deducts or releases. Each takes the invoice; none saves.
#pragma once

#include "model/DepositDeduction.h"
#include "model/EInvoicePaymentMeans.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "tax/CompanyCountry.h"

#include <QString>

#include <optional>

class Invoice;
class ObjectContext;

namespace InvoicePaymentRules {

// The status lists show: an issued cancellation is cancelled, an issued correction takes the
// outcome of its original; otherwise the stored status (unreadable: draft).
DocumentStatus effectiveStatus(const Invoice& invoice);
// Whether an issued ordinary invoice (not a settled deposit) has payment-ledger entries.
bool hasPaymentEntries(const Invoice& invoice);
// Not locked, sent or overdue, and the ledger not settled.
bool canRecordPayment(const Invoice& invoice);
// As `canRecordPayment`, or a paid invoice whose legacy paid mark can be taken over.
bool acceptsPayment(const Invoice& invoice);

// The means of payment the e-invoices state: the settling method of a settled invoice, else direct
// debit or credit transfer; "other" for cancellations and credit notes.
EInvoicePaymentMeans paymentMeans(const Invoice& invoice);
bool isPaidInCash(const Invoice& invoice);

// The net revenue: after deductions, plus the VAT a flat-rate farmer keeps, or less the VAT in
// the margin of a margin-scheme document.
double netAfterDeductions(const Invoice& invoice, std::optional<CompanyCountry> companyCountry);
// The labour cost a German company's invoice states (§ 35a EStG); none otherwise and when paid in cash.
std::optional<QString> laborCostNote(
    const Invoice& invoice, std::optional<DocumentLanguage> language, std::optional<CompanyCountry> companyCountry);

// An issued deposit invoice, neither cancelled nor in the trash, on which money was received: one
// that a final invoice may deduct.
bool hasDepositReceipts(const Invoice& invoice);
// The money received on the invoice, rounded to cents.
double receivedAmount(const Invoice& invoice);

// The money received on a deposit invoice, split over its VAT categories and rounded to cents.
DepositDeduction depositDeduction(const Invoice& depositInvoice);
// For a final invoice being cancelled or deleted for good: its deposits are no longer settled by it.
// A failed fetch counts as nothing found.
void releaseSettledDeposits(Invoice& invoice, ObjectContext& context);

} // namespace InvoicePaymentRules
