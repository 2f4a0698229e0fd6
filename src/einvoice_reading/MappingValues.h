// Readings that the CII and the UBL mapping share: indicators, identifiers with scheme, attachments.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"
#include "einvoice_reading/EInvoiceLimits.h"
#include "einvoice_reading/XMLTreeNode.h"

#include <QByteArray>

#include <optional>

class MappingValues
{
public:
    // Larger embedded documents are left without their bytes rather than decoded: the limit of the
    // file each would be on its own.
    static constexpr qint64 maxAttachmentBytes = EInvoiceLimits::maxFileBytes;

    // Lenient truth of a text: after blanks, a sign and leading zeros, T, Y or a digit 1 to 9.
    static bool isTrue(const QString& text);
    // The element's trimmed text with its "schemeID"; nothing for an absent element or empty text.
    static std::optional<EInvoiceDocument::IdentifierValue> identifier(
        const XMLTreeNode* element, QStringView schemeAttribute = u"schemeID");
    // Base64 with every character outside the alphabet skipped; absent when it does not decode or
    // would exceed the attachment limit.
    static std::optional<QByteArray> base64(const QString& text);
    // The embedded binary object's type, file name and bytes into the attachment.
    static void readEmbeddedBinary(EInvoiceDocument::Attachment& attachment, const XMLTreeNode& binary);
    // Keeps an attachment that names, holds or links a document; an empty one is dropped.
    static void addAttachment(EInvoiceDocument& document, const EInvoiceDocument::Attachment& attachment);
};
