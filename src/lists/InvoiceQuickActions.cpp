// Mark paid and mark unpaid from a list row.
#include "lists/InvoiceQuickActions.h"

#include "model/Invoice.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "payments/RemainderHandling.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

namespace {

bool isLive(const Invoice &invoice)
{
    return invoice.managedObjectContext() && !invoice.isDeleted() && invoice.isValid();
}

bool save(ObjectContext &context, const ChangeSnapshot &snapshot)
{
    const Status saved = context.saveIfChanged();
    if (saved)
        return true;
    context.rollBack(snapshot);
    reportSaveFailure(saved.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
    return false;
}

} // namespace

namespace InvoiceQuickActions {

bool canMarkUnpaid(const Invoice &invoice)
{
    return DocumentStatus::fromStored(invoice.statusRaw()) == DocumentStatus::paid
        && InvoicePaymentRules::hasPaymentEntries(invoice);
}

Outcome markPaid(Invoice &invoice)
{
    if (!isLive(invoice) || !InvoicePaymentRules::canRecordPayment(invoice))
        return Outcome::notAllowed;
    ObjectContext &context = *invoice.managedObjectContext();
    const ChangeSnapshot snapshot = context.changeSnapshot();
    const bool booked = InvoicePaymentLedger::recordPayment(invoice, 0, true, Date::now(), std::nullopt,
                                                            RemainderHandling::keepOpen());
    if (!save(context, snapshot))
        return Outcome::notSaved;
    return booked ? Outcome::done : Outcome::notAllowed;
}

bool markUnpaid(Invoice &invoice)
{
    if (!isLive(invoice) || !canMarkUnpaid(invoice))
        return false;
    ObjectContext &context = *invoice.managedObjectContext();
    const ChangeSnapshot snapshot = context.changeSnapshot();
    const bool removed = InvoicePaymentLedger::revertPayments(invoice);
    if (removed)
        invoice.setUpdatedAt(Date::now());
    if (!save(context, snapshot))
        return false;
    return removed;
}

} // namespace InvoiceQuickActions
