// Which documents belong to a hidden cancelled case.
#include "lists/CancelledDocuments.h"

#include "model/Invoice.h"

#include <vector>

namespace {

// Finds the documents of cancelled cases that are to be hidden and counts the cases behind them.
// hiddenIDs first collects the cancellations outside the trash, then hides issued cancellations
// and the invoices linked to a collected one, and finally adds the issued corrections of those.
// Cases are counted by the original's id, so several documents of one case count once.
// hiddenCaseCount does this count for a given list and set of hidden ids. Both functions expect
// lists without null pointers.
bool isIssuedStatus(const Invoice &invoice)
{
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    // An unknown stored status counts as not issued.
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
    // Each invoice's type and trash state are read once; the passes below look at them again.
    struct Read
    {
        std::optional<DocumentType> type;
        bool trashed;
    };
    std::vector<Read> read;
    read.reserve(size_t(invoices.size()));
    QSet<QUuid> cancellationIDs;
    for (const Invoice *invoice : invoices) {
        read.push_back({ typeOf(*invoice), invoice->isTrashed() });
        if (read.back().type == DocumentType::cancellation && !read.back().trashed)
            cancellationIDs.insert(invoice->id());
    }
    Hidden hidden;
    QSet<QUuid> caseKeys;
    for (qsizetype i = 0; i < invoices.size(); ++i) {
        const Invoice *invoice = invoices[i];
        if (read[size_t(i)].trashed)
            continue;
        if (read[size_t(i)].type == DocumentType::cancellation) {
            if (isIssuedStatus(*invoice)) {
                hidden.ids.insert(invoice->id());
                // Cancellation S of invoice A and A itself both add key A, which makes one case.
                // Without a link to its original, S is a case of its own.
                caseKeys.insert(invoice->originalInvoiceID().value_or(invoice->id()));
            }
            continue;
        }
        if (cancellationIDs.isEmpty())
            continue;
        const std::optional<QUuid> cancelledBy = invoice->cancelledByInvoiceID();
        // If the cancellation is in the trash or not in this list, the invoice stays visible
        // despite its stored status.
        if (cancelledBy && cancellationIDs.contains(*cancelledBy) && invoice->statusRaw() == QLatin1String("cancelled")) {
            hidden.ids.insert(invoice->id());
            caseKeys.insert(invoice->id());
        }
    }
    if (!hidden.ids.isEmpty()) {
        // Checking against a copy keeps corrections added in this loop from counting as originals
        // themselves, which would make the result depend on the list's order.
        const QSet<QUuid> originals = hidden.ids;
        for (qsizetype i = 0; i < invoices.size(); ++i) {
            const Invoice *invoice = invoices[i];
            if (read[size_t(i)].type != DocumentType::correction || read[size_t(i)].trashed || !isIssuedStatus(*invoice))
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
        // A correction whose original is not in the list still counts under that original's id.
        keys.insert(refersToOriginal ? invoice->originalInvoiceID().value_or(id) : id);
    }
    return int(keys.size());
}

} // namespace CancelledDocuments
