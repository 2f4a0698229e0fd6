// The payment state inside an invoice's archive.
#include "payments/ArchivedPaymentState.h"

#include "payments/InvoicePaymentLedger.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/DocumentArchive.h"
#include "model/Invoice.h"
#include "store/PropertyList.h"

namespace {

// Reads and writes one payment state inside an invoice's binary archive. load decodes it on each
// call, while refresh adds a state computed from the ledger only where the key is absent. A caller
// about to change payment rows must therefore call refresh first.
constexpr char paymentsKey[] = "payments";

} // namespace

std::optional<DocumentPaymentState> ArchivedPaymentState::load(const Invoice& invoice)
{
    const std::optional<QByteArray> data = invoice.documentArchiveData();
    if (!data)
        return std::nullopt;
    const PropertyList::Node root = PropertyList::fromBinary(*data);
    if (!root || !DocumentArchive::isArchiveRoot(root.get()))
        return std::nullopt;
    // The looked-up node still belongs to root, so it is decoded into a value of its own before
    // root goes out of scope.
    return DocumentPaymentState::fromPropertyList(plist_dict_get_item(root.get(), paymentsKey));
}

bool ArchivedPaymentState::refresh(Invoice& invoice)
{
    if (!invoice.isIssued() || !invoice.documentType().isOrdinaryInvoice())
        return false;
    const std::optional<QByteArray> data = invoice.documentArchiveData();
    if (!data)
        return false;
    const PropertyList::Node root = PropertyList::fromBinary(*data);
    if (!root || !DocumentArchive::isArchiveRoot(root.get()) || plist_dict_get_item(root.get(), paymentsKey))
        return false;
    const DocumentPaymentState state
        = DocumentPaymentState::fromLedger(InvoicePaymentLedger(invoice, EInvoiceAmounts::forInvoice(invoice)));
    // The dictionary takes ownership of the new node, which is released together with root.
    plist_dict_set_item(root.get(), paymentsKey, state.toPropertyList());
    invoice.setDocumentArchiveData(PropertyList::toBinary(root.get()));
    return true;
}
