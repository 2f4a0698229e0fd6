// The attachments of an invoice as its detail screen shows them.
#include "invoices/InvoiceAttachmentsDisplay.h"

#include "einvoice/archive/InvoiceArchive.h"
#include "model/Invoice.h"
#include "model/InvoiceAttachmentList.h"
#include "store/LocalizedStrings.h"

namespace {

// Works through the cases from no data to a matching archive, each fixing the files and their
// caption key together; display() looks up the text from that key, so the two cannot drift apart.
// The archive's own list is used only once the digests agree.
InvoiceAttachmentsDisplay display(QList<InvoiceAttachment> attachments, const QString& key)
{
    return { std::move(attachments), key, LocalizedStrings::text(key) };
}

} // namespace

std::optional<InvoiceAttachmentsDisplay> InvoiceAttachmentsDisplay::of(const Invoice& invoice)
{
    if (!invoice.hasAttachmentData())
        return std::nullopt;
    const QList<InvoiceAttachment> items = invoice.attachmentList().value_or(InvoiceAttachmentList {}).items;
    if (items.isEmpty())
        return std::nullopt;
    if (!invoice.isIssued())
        return display(items, QStringLiteral("attachment.caption"));
    const std::optional<InvoiceArchive> archive = InvoiceArchive::load(invoice);
    if (!archive)
        return display(items, QStringLiteral("attachment.detail.issued"));
    QStringList digests;
    for (const InvoiceAttachment& item : items)
        digests.append(item.sha256);
    // Lists are compared, so order counts: a, b against an archived b, a differs. An archive
    // without recorded digests stands for an empty list and differs too, as items is not empty
    // here.
    if (digests != archive->attachmentDigests.value_or(QStringList {}))
        return display(items, QStringLiteral("attachment.detail.differs"));
    return display(InvoiceArchive::attachmentList(invoice, *archive),
        archive->eInvoices.contains(QStringLiteral("cii")) ? QStringLiteral("attachment.detail.inEInvoice")
                                                           : QStringLiteral("attachment.detail.issued"));
}
