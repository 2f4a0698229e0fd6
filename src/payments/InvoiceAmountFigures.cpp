// The amounts of one invoice as every screen shows them.
#include "payments/InvoiceAmountFigures.h"

#include "payments/InvoicePaymentLedger.h"

#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "numbering/vocabulary/DocumentType.h"
#include "tax/Money.h"

#include <algorithm>
#include <cmath>

namespace {

bool isIssued(const Invoice& invoice)
{
    return !invoice.isDeleted() && !invoice.isTrashed()
        && DocumentStatus::fromStored(invoice.statusRaw()) != DocumentStatus::draft;
}

} // namespace

InvoiceAmountFigures InvoiceAmountFigures::of(const Invoice& invoice)
{
    return of(invoice, InvoicePaymentLedger::of(invoice));
}

InvoiceAmountFigures InvoiceAmountFigures::of(const Invoice& invoice, const InvoicePaymentLedger& ledger)
{
    InvoiceAmountFigures figures;
    figures.amountDue = ledger.amountDue;
    figures.deductions
        = invoice.subtractsDepositDeductions() ? Money::roundedToCents(invoice.depositDeductionsGross()) : 0.0;
    figures.gross = Money::roundedToCents(figures.amountDue + figures.deductions);
    figures.requestsPayment = ledger.requestsPayment;
    figures.received = InvoicePaymentLedger::total(ledger.entries);
    if (ledger.requestsPayment && !ledger.isSettled())
        figures.open = std::max(0.0, Money::roundedToCents(ledger.amountDue - figures.received));
    return figures;
}

double InvoiceAmountFigures::storedAmountDue(const Invoice& invoice)
{
    const double gross = Money::roundedToCents(invoice.grossTotal());
    if (!invoice.subtractsDepositDeductions())
        return gross;
    return Money::roundedToCents(gross - Money::roundedToCents(invoice.depositDeductionsGross()));
}

bool InvoiceAmountFigures::countsAsInvoice(const Invoice& invoice)
{
    return isIssued(invoice) && invoice.documentType().isOrdinaryInvoice();
}

double InvoiceAmountFigures::clientTotalShare(const Invoice& invoice)
{
    // A cancelled invoice and its cancellation document add nothing together; leaving both out keeps
    // the total right also when the cancellation is still a draft or was never written.
    if (!isIssued(invoice) || DocumentStatus::fromStored(invoice.statusRaw()) == DocumentStatus::cancelled)
        return 0;
    switch (invoice.documentType()) {
    case DocumentType::correction:
    case DocumentType::cancellation:
        return 0;
    case DocumentType::creditNote:
        // Credited amounts are kept positive; a negative one from elsewhere still reduces.
        return -std::abs(storedAmountDue(invoice));
    case DocumentType::standard:
    case DocumentType::deposit:
    case DocumentType::finalInvoice:
        break;
    }
    return storedAmountDue(invoice);
}
