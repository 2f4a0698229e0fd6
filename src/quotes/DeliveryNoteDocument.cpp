// The delivery note: what was delivered, in quantities and units, without prices.
#include "quotes/DeliveryNoteDocument.h"

#include "pdf/render/PDFDocumentFlow.h"
#include "pdf/render/PDFGenerator.h"
#include "pdf/render/PDFNumberFormat.h"

#include "model/CompanyProfile.h"
#include "numbering/DocumentPlaceholders.h"

namespace DeliveryNoteDocument {

// Translates a delivery note's content, together with the generator's company and design, into the
// general document body, and draws that body as a PDF. body only assembles: it fills the header,
// metadata, line table, delivery address, texts and signature in the document's language. pdf
// calls it, asks the generator for a renderer in the same language and returns the drawing's
// result, error included.
PDFDocumentBody body(const PDFGenerator& generator, const DeliveryNoteContent& content)
{
    const std::optional<DocumentLanguage> language = content.language;
    const CompanyCountry country = generator.companyCountry();
    // The number formats depend on both the document's language and the company's country, so the
    // two are settled before the table is built.
    const QString localeIdentifier = PDFNumberFormat::localeIdentifier(language, country);

    PDFDocumentBody body;
    body.header = generator.documentHeader(content.clientName, content.clientAddress);

    PDFMetadataBlock& metadata = body.metadata;
    metadata.title = DocumentLanguage::localizedString(QStringLiteral("LIEFERSCHEIN"), language);
    metadata.numberKind = PDFMetadataBlock::NumberKind::deliveryNote;
    metadata.documentNumber = content.number;
    metadata.documentDate = content.date;
    metadata.customerNumber = content.customerNumber;
    metadata.purchaseOrderReference = content.purchaseOrderReference;
    metadata.contractReference = content.contractReference;
    metadata.orderReference = content.orderReference;
    metadata.source = content.source;
    // A delivery on the document's own day needs no row of its own.
    if (content.deliveryDate.localDay() != content.date.localDay())
        metadata.goodsDelivery = PDFMetadataBlock::GoodsDelivery { true, content.deliveryDate };
    metadata.country = country;
    metadata.language = language;

    PDFLineItemTable table;
    for (const DeliveryNoteContent::Row& row : content.rows) {
        PDFLineItemData item;
        item.position = row.position;
        item.name = row.name;
        item.description = row.description;
        item.quantity = row.quantity;
        item.unit = row.unit;
        // The table tells text rows from goods by this string; the row's flag has no field of its
        // own in the item.
        item.itemType = row.isText ? QStringLiteral("text") : QStringLiteral("standard");
        table.items.append(item);
    }
    table.showVATColumn = false;
    table.country = country;
    table.pricesIncludeVat = false;
    table.language = language;
    // The design's position column and column order carry over, but quantity and unit are switched
    // on afterwards. A design that hides quantities on other documents still prints them here,
    // since they are what the note states.
    table.visibleColumns = generator.design.tableColumns;
    table.visibleColumns.showQuantity = true;
    table.visibleColumns.showUnit = true;
    table.showsPrices = false;
    table.showsTotal = true;
    table.numberFormatter = PDFNumberFormatter::decimal(localeIdentifier, 2, 2);
    table.unitPriceFormatter = PDFNumberFormatter::decimal(localeIdentifier, 2, 2);
    table.unitPriceMaximumFractionDigits = 2;
    table.quantityFormatter = PDFGenerator::quantityFormatter(language, country);
    body.lineItemTable = std::move(table);

    // An address object with nothing in it counts as no address, so no label is printed without
    // text behind it. The generator may have no company; the line is then formed without a home
    // country.
    if (content.deliveryAddress && !content.deliveryAddress->isEmpty())
        body.extras.deliveryAddressLine = std::pair {
            DocumentLanguage::localizedString(QStringLiteral("pdf.deliveryNote.deliveryAddress"), language),
            content.deliveryAddress->printedLine(
                generator.company ? std::optional(generator.company->country()) : std::nullopt, language)
        };

    // Placeholders are resolved here, so the body carries finished text. Both notes share one
    // context, built from the delivery note's own number and date and not from those of the quote
    // or invoice. The client pointer must still be valid at this point.
    const std::optional<DocumentPlaceholders::Recipient> recipient = DocumentPlaceholders::recipient(content.client);
    const DocumentPlaceholderContext context
        = DocumentPlaceholders::deliveryNoteContext(content.number, content.date, language);
    if (content.headerNote)
        body.headerText = DocumentPlaceholderContext::apply(*content.headerNote, recipient, language, context);
    if (content.footerNote)
        body.closingText = DocumentPlaceholderContext::apply(*content.footerNote, recipient, language, context);

    // Without the design's consent the body's signature stays as it was constructed.
    if (generator.design.deliveryNoteSignature) {
        PDFSignatureBlock signature;
        signature.leadText = DocumentLanguage::localizedString(QStringLiteral("pdf.signature.goodsReceived"), language);
        signature.language = language;
        signature.showsSignatureFields = true;
        body.signature = signature;
    }
    return body;
}

Result<QByteArray> pdf(const PDFGenerator& generator, const DeliveryNoteContent& content)
{
    const PDFDocumentBody printed = body(generator, content);
    // The renderer takes the language of the content, the same one the body's labels were looked
    // up in; a different one here would mix languages on the page.
    const std::unique_ptr<PDFTemplateRenderer> renderer = generator.makeRenderer(content.language);
    return PDFDocumentFlow::drawBody(*renderer, printed);
}

} // namespace DeliveryNoteDocument
