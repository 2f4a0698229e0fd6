// What the detail screen shows of an invoice's attachments: the files in the order to list them
// and one note saying whether they are part of the issued document, checked against the digests
// the archive recorded at issue.
#pragma once

#include "model/InvoiceAttachment.h"

#include <QList>
#include <QString>

#include <optional>

class Invoice;

struct InvoiceAttachmentsDisplay
{
    QList<InvoiceAttachment> attachments;
    // The caption's string-table key ("attachment.caption", "attachment.detail.issued",
    // "attachment.detail.differs", "attachment.detail.inEInvoice").
    QString captionKey;
    // The caption's text.
    QString caption;

    // None without stored attachment data or when it holds no items (unreadable data counts as none).
    static std::optional<InvoiceAttachmentsDisplay> of(const Invoice& invoice);
};
