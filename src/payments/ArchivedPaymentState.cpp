// The payment state inside an invoice's archive.
#include "payments/ArchivedPaymentState.h"

#include "payments/InvoicePaymentLedger.h"
#include "store/PropertyList.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"

namespace {

constexpr char paymentsKey[] = "payments";

bool isArchiveRoot(plist_t root)
{
    return PropertyList::isDictionary(root) && PropertyList::date(plist_dict_get_item(root, "createdAt"))
        && PropertyList::boolean(plist_dict_get_item(root, "isBackfilled"))
        && PropertyList::isData(plist_dict_get_item(root, "pdf"))
        && PropertyList::isDictionary(plist_dict_get_item(root, "eInvoices"));
}

} // namespace

bool ArchivedPaymentState::isArchive(const QByteArray& archiveData)
{
    const PropertyList::Node root = PropertyList::fromBinary(archiveData);
    return root && isArchiveRoot(root.get());
}

std::optional<DocumentPaymentState> ArchivedPaymentState::load(const Invoice& invoice)
{
    const std::optional<QByteArray> data = invoice.documentArchiveData();
    if (!data)
        return std::nullopt;
    const PropertyList::Node root = PropertyList::fromBinary(*data);
    if (!root || !isArchiveRoot(root.get()))
        return std::nullopt;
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
    if (!root || !isArchiveRoot(root.get()) || plist_dict_get_item(root.get(), paymentsKey))
        return false;
    const DocumentPaymentState state
        = DocumentPaymentState::fromLedger(InvoicePaymentLedger(invoice, EInvoiceAmounts::forInvoice(invoice)));
    plist_dict_set_item(root.get(), paymentsKey, state.toPropertyList());
    invoice.setDocumentArchiveData(PropertyList::toBinary(root.get()));
    return true;
}
