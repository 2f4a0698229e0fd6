// The context-menu entries an invoice row offers.
#include "lists/InvoiceRowMenu.h"

#include "lists/InvoiceQuickActions.h"
#include "model/Invoice.h"
#include "numbering/issuing/InvoiceCorrectionService.h"
#include "payments/InvoicePaymentRules.h"
#include "store/LocalizedStrings.h"

namespace {

InvoiceRowMenuEntry entry(InvoiceRowMenuEntry::Kind kind, const char *title, const char *symbol, bool destructive = false)
{
    // Titles are read as UTF-8 because some hold umlauts; the symbol names are plain ASCII. The
    // action stays empty, as only documentAction entries carry one.
    return {kind, LocalizedStrings::text(QString::fromUtf8(title)), QString::fromLatin1(symbol), destructive, std::nullopt};
}

} // namespace

namespace InvoiceRowMenu {

bool offersCancellation(const Invoice &invoice)
{
    ObjectContext *context = invoice.managedObjectContext();
    // The context must be checked first, since both lookups below dereference it.
    if (!context || !invoice.isIssued() || !invoice.isCancellable())
        return false;
    return InvoiceCorrectionService::issuedCreditNotes(invoice, *context).isEmpty()
        && !InvoiceCorrectionService::latestIssuedCorrection(invoice, *context);
}

// Builds up to three groups in order: payment, document actions, and a tail of duplicate, cancel
// and delete.
QList<InvoiceRowMenuEntry> entries(const Invoice &invoice, bool canMail)
{
    using Kind = InvoiceRowMenuEntry::Kind;
    QList<InvoiceRowMenuEntry> menu;
    if (invoice.isDeleted() || !invoice.managedObjectContext() || !invoice.isValid())
        return menu;
    if (InvoicePaymentRules::canRecordPayment(invoice))
        menu.append(entry(Kind::markPaid, "Als bezahlt markieren", "checkmark.circle"));
    if (InvoiceQuickActions::canMarkUnpaid(invoice))
        menu.append(entry(Kind::markUnpaid, "Als unbezahlt markieren", "arrow.uturn.backward.circle"));
    // Added only after a payment entry, so the menu does not open with a divider.
    if (!menu.isEmpty())
        menu.append({Kind::divider, {}, {}, false, std::nullopt});
    for (DocumentMenuAction action : DocumentMenuActions::invoiceActions(invoice, canMail)) {
        menu.append({Kind::documentAction, DocumentMenuActions::title(action), DocumentMenuActions::symbol(action), false,
                     action});
    }
    // Collected apart, so that its divider is added only when an entry follows. An issued ordinary
    // invoice that already has a credit note, for example, gets the divider and duplicate alone.
    QList<InvoiceRowMenuEntry> tail;
    if (invoice.documentType().isOrdinaryInvoice())
        tail.append(entry(Kind::duplicate, "Duplizieren", "plus.square.on.square"));
    if (offersCancellation(invoice))
        tail.append(entry(Kind::cancel, "invoiceList.cancel.menu", "xmark.circle", true));
    // Delete and cancel exclude each other: this one needs an invoice not yet issued,
    // offersCancellation an issued one.
    if (!invoice.isIssued())
        tail.append(entry(Kind::remove, "Löschen", "trash", true));
    if (!tail.isEmpty()) {
        menu.append({Kind::divider, {}, {}, false, std::nullopt});
        menu.append(tail);
    }
    return menu;
}

} // namespace InvoiceRowMenu
