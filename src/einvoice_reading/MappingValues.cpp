// Shared readings of the two mappings.
#include "einvoice_reading/MappingValues.h"

// Interprets single texts and elements for the mappings: truth values, identifiers and embedded
// attachments. Unusable input gives false or an absent value instead of an error. For attachments,
// readEmbeddedBinary() fills type, name and bytes, with base64() doing the decoding, and
// addAttachment() then decides whether the record is worth keeping. Only the first character that
// remains after the skipped prefix decides a truth value: "+001" is true, while "-0", "0.5" and
// "false" are not.
bool MappingValues::isTrue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    // Empty texts and texts of nothing but zeros end here.
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == u'T' || c == u't' || c == u'Y' || c == u'y' || (c >= u'1' && c <= u'9');
}

std::optional<EInvoiceDocument::IdentifierValue> MappingValues::identifier(
    const XMLTreeNode* element, QStringView schemeAttribute)
{
    if (!element)
        return std::nullopt;
    const auto value = element->text();
    if (!value)
        return std::nullopt;
    // The text alone decides whether there is an identifier; the scheme attribute is not checked.
    return EInvoiceDocument::IdentifierValue { *value, element->attribute(schemeAttribute) };
}

std::optional<QByteArray> MappingValues::base64(const QString& text)
{
    QByteArray alphabet;
    alphabet.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'+' || u == u'/'
            || u == u'=')
            alphabet.append(static_cast<char>(u));
    }
    // Whole groups of four, padded at the end only, as standard Base64 writes them.
    const qsizetype padding = alphabet.endsWith("==") ? 2 : alphabet.endsWith('=') ? 1 : 0;
    // The length must be a multiple of four and no "=" may stand before the final padding: "QUI="
    // passes, "QUI" and "Q=I=" do not.
    if (alphabet.size() % 4 != 0 || alphabet.left(alphabet.size() - padding).contains('='))
        return std::nullopt;
    // Four characters carry three bytes; far beyond the limit is not decoded at all.
    if (alphabet.size() / 4 * 3 > maxAttachmentBytes + 3)
        return std::nullopt;
    // The estimate above ignores padding and so may be up to two bytes too high, hence its slack
    // of three. The exact size is checked only now, on the decoded bytes.
    auto decoded = QByteArray::fromBase64Encoding(alphabet, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() > maxAttachmentBytes)
        return std::nullopt;
    return decoded.decoded;
}

void MappingValues::readEmbeddedBinary(EInvoiceDocument::Attachment& attachment, const XMLTreeNode& binary)
{
    attachment.mimeCode = binary.attribute(u"mimeCode");
    attachment.fileName = binary.attribute(u"filename");
    attachment.data = base64(binary.rawText().trimmed());
}

void MappingValues::addAttachment(EInvoiceDocument& document, const EInvoiceDocument::Attachment& attachment)
{
    // A type or file name alone does not count: without an ID, bytes or a link there is nothing to
    // refer to.
    if (attachment.documentID || attachment.data || attachment.externalURL)
        document.attachments.append(attachment);
}
