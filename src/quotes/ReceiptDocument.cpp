// The payment receipt: who paid how much for which invoice, when and how, with the place and date
// of the receipt and, when the design asks for them, signature lines.
#include "quotes/ReceiptDocument.h"

#include "pdf/render/PDFDocumentFlow.h"
#include "pdf/render/PDFGenerator.h"

#include "format/DateFormatting.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentKind.h"
#include "numbering/vocabulary/DocumentType.h"

namespace ReceiptDocument {

// Assembles the content of a payment receipt and renders it to PDF. The body function gathers
// texts and values from the invoice, the payment and the generator into a plain structure; the PDF
// function passes that structure to a renderer made for the same document language. Nothing is
// stored on the invoice. The caller supplies the receipt date, which may differ from the payment
// days.
PDFDocumentBody body(
    const PDFGenerator& generator, const Invoice& invoice, const ReceiptPayment& payment, const Date& receiptDate)
{
    const std::optional<DocumentLanguage> language = invoice.documentLanguage();
    const auto text = [language](const char* key) {
        return DocumentLanguage::localizedString(QString::fromUtf8(key), language);
    };

    PDFDocumentBody body;
    body.header = generator.documentHeader(invoice.clientNameSnapshot(), invoice.clientAddressSnapshot());

    // One reference to the invoice serves the metadata block, the purpose row and the note, so the
    // three cannot disagree.
    const QString reference
        = PDFMetadataBlock::correctedInvoiceLine(invoice.invoiceNumber(), invoice.invoiceDate(), language);
    PDFMetadataBlock& metadata = body.metadata;
    metadata.title = text("QUITTUNG");
    metadata.numberKind = PDFMetadataBlock::NumberKind::receipt;
    metadata.documentDate = receiptDate;
    // The customer number is read from the live client, while name and address come from the
    // invoice's snapshots; without a client it stays unset.
    if (const Client* client = invoice.client())
        metadata.customerNumber = client->customerNumber();
    metadata.source = PDFMetadataBlock::Source { PDFMetadataBlock::SourceKind::invoice, reference };
    metadata.country = generator.companyCountry();
    metadata.language = language;

    // The invoice's kind supplies the wording and takes the reference as its argument. The result
    // is itself an argument of the note below, so it must be built first.
    const QString purpose = DocumentLanguage::localizedFormat(
        DocumentKind::of(DocumentType::fromStored(invoice.documentTypeRaw())).kindKey(), language, { reference });
    PDFReceiptBox box;
    box.title = text("pdf.receipt.amount");
    box.amountText = generator.formatAmount(payment.amount, language);
    // The test for fewer than two dates is the one datesText uses, so a singular label stands
    // beside one date and a plural label beside a list.
    box.rows = {
        { text("pdf.receipt.receivedFrom"), invoice.clientNameSnapshot() },
        { text("pdf.receipt.purpose"), purpose },
        { text(payment.dates.size() < 2 ? "pdf.receipt.paymentDate" : "pdf.receipt.paymentDates"),
            payment.datesText(language) },
        { text("pdf.receipt.paymentMethod"), ReceiptPayment::methodText(payment.method, language) },
    };
    box.note = DocumentLanguage::localizedFormat(QStringLiteral("pdf.receipt.note"), language, { purpose });
    body.receiptBox = box;

    // The generator may have no company; place and date then shrink to the date alone, without a
    // leading comma.
    const QString city = generator.company ? generator.company->city().trimmed() : QString();
    const QString date
        = DateFormatting::numericDate(receiptDate, language ? std::optional(language->rawValue()) : std::nullopt);
    PDFSignatureBlock signature;
    signature.leadText = text("pdf.receipt.received");
    signature.placeDateText = city.isEmpty() ? date : city + QStringLiteral(", ") + date;
    signature.language = language;
    signature.showsSignatureFields = generator.design.receiptSignature;
    body.signature = signature;
    return body;
}

Result<QByteArray> pdf(
    const PDFGenerator& generator, const Invoice& invoice, const ReceiptPayment& payment, const Date& receiptDate)
{
    // Kept in a local variable so that the body lives until the drawing is done.
    const PDFDocumentBody printed = body(generator, invoice, payment, receiptDate);
    const std::unique_ptr<PDFTemplateRenderer> renderer = generator.makeRenderer(invoice.documentLanguage());
    return PDFDocumentFlow::drawBody(*renderer, printed);
}

} // namespace ReceiptDocument
