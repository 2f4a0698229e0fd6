// Mark paid and mark unpaid from a list row; the payment takes the one booking path.
#include "lists/InvoiceQuickActions.h"

#include "model/Invoice.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "payments/PaymentBooking.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

namespace {

bool isLive(const Invoice &invoice)
{
    // The context comes first: markUnpaid dereferences it once this check has passed.
    return invoice.managedObjectContext() && !invoice.isDeleted() && invoice.isValid();
}

} // namespace

namespace InvoiceQuickActions {

bool canMarkUnpaid(const Invoice &invoice)
{
    // The stored status counts here, not the effective one. An invoice marked paid without ledger
    // entries has nothing to take back.
    return DocumentStatus::fromStored(invoice.statusRaw()) == DocumentStatus::paid
        && InvoicePaymentRules::hasPaymentEntries(invoice);
}

Outcome markPaid(Invoice &invoice)
{
    if (!isLive(invoice) || !InvoicePaymentRules::canRecordPayment(invoice))
        return Outcome::notAllowed;
    // Only a failed save becomes notSaved. A refusal by the booking looks to the caller just like
    // one by the check above.
    switch (PaymentBooking::recordOpenAmount(invoice, Date::now())) {
    case PaymentBooking::Outcome::recorded: return Outcome::done;
    case PaymentBooking::Outcome::refused: return Outcome::notAllowed;
    case PaymentBooking::Outcome::saveFailed: return Outcome::notSaved;
    }
    return Outcome::notAllowed;
}

bool markUnpaid(Invoice &invoice)
{
    if (!isLive(invoice) || !canMarkUnpaid(invoice))
        return false;
    ObjectContext &context = *invoice.managedObjectContext();
    // Taken before the payments are removed, so that a failed save has the earlier state to roll
    // back to.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    const bool removed = InvoicePaymentLedger::revertPayments(invoice);
    if (removed)
        invoice.setUpdatedAt(Date::now());
    // The save runs even if nothing was removed; true therefore needs both a removal and a
    // successful save.
    if (!saveOrRollBack(context, snapshot, QStringLiteral("Aktion")))
        return false;
    return removed;
}

} // namespace InvoiceQuickActions
