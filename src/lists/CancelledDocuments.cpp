// Which documents belong to a hidden cancelled case.
#include "lists/CancelledDocuments.h"

#include "model/Invoice.h"

namespace {

bool isIssuedStatus(const Invoice &invoice)
{
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    return status && status->isIssued();
}

std::optional<DocumentType> typeOf(const Invoice &invoice)
{
    return invoice.storedDocumentType();
}

} // namespace

namespace CancelledDocuments {

Hidden hiddenIDs(const QList<Invoice *> &invoices)
{
    QSet<QUuid> cancellationIDs;
    for (const Invoice *invoice : invoices) {
        if (typeOf(*invoice) == DocumentType::cancellation && !invoice->isTrashed())
            cancellationIDs.insert(invoice->id());
    }
    Hidden hidden;
    QSet<QUuid> caseKeys;
    for (const Invoice *invoice : invoices) {
        if (invoice->isTrashed())
            continue;
        if (typeOf(*invoice) == DocumentType::cancellation) {
            if (isIssuedStatus(*invoice)) {
                hidden.ids.insert(invoice->id());
                caseKeys.insert(invoice->originalInvoiceID().value_or(invoice->id()));
            }
            continue;
        }
        const std::optional<QUuid> cancelledBy = invoice->cancelledByInvoiceID();
        if (invoice->statusRaw() == QLatin1String("cancelled") && cancelledBy && cancellationIDs.contains(*cancelledBy)) {
            hidden.ids.insert(invoice->id());
            caseKeys.insert(invoice->id());
        }
    }
    if (!hidden.ids.isEmpty()) {
        const QSet<QUuid> originals = hidden.ids;
        for (const Invoice *invoice : invoices) {
            if (typeOf(*invoice) != DocumentType::correction || invoice->isTrashed() || !isIssuedStatus(*invoice))
                continue;
            const std::optional<QUuid> original = invoice->originalInvoiceID();
            if (original && originals.contains(*original))
                hidden.ids.insert(invoice->id());
        }
    }
    hidden.caseCount = int(caseKeys.size());
    return hidden;
}

int hiddenCaseCount(const QList<Invoice *> &invoices, const QSet<QUuid> &hidden)
{
    if (hidden.isEmpty())
        return 0;
    QSet<QUuid> keys;
    for (const Invoice *invoice : invoices) {
        const QUuid id = invoice->id();
        if (!hidden.contains(id))
            continue;
        const std::optional<DocumentType> type = typeOf(*invoice);
        const bool refersToOriginal = type == DocumentType::cancellation || type == DocumentType::correction;
        keys.insert(refersToOriginal ? invoice->originalInvoiceID().value_or(id) : id);
    }
    return int(keys.size());
}

} // namespace CancelledDocuments
