// The payment receipt: who paid how much for which invoice, when and how, with the place and date
// of the receipt and, when the design asks for them, signature lines.
#include "pdf/render/PDFGenerator.h"

#include "pdf/render/PDFDocumentFlow.h"

#include "format/DateFormatting.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentKind.h"
#include "numbering/vocabulary/DocumentType.h"

PDFDocumentBody PDFGenerator::receiptBody(
    const Invoice& invoice, const ReceiptPayment& payment, const Date& receiptDate) const
{
    const std::optional<DocumentLanguage> language = invoice.documentLanguage();
    const auto text = [language](const char* key) {
        return DocumentLanguage::localizedString(QString::fromUtf8(key), language);
    };

    PDFDocumentBody body;
    body.header = documentHeader(invoice.clientNameSnapshot(), invoice.clientAddressSnapshot());

    const QString reference
        = PDFMetadataBlock::correctedInvoiceLine(invoice.invoiceNumber(), invoice.invoiceDate(), language);
    PDFMetadataBlock& metadata = body.metadata;
    metadata.title = text("QUITTUNG");
    metadata.numberKind = PDFMetadataBlock::NumberKind::receipt;
    metadata.documentDate = receiptDate;
    if (const Client* client = invoice.client())
        metadata.customerNumber = client->customerNumber();
    metadata.source = PDFMetadataBlock::Source { PDFMetadataBlock::SourceKind::invoice, reference };
    metadata.country = companyCountry();
    metadata.language = language;

    const QString purpose = DocumentLanguage::localizedFormat(
        DocumentKind::of(DocumentType::fromStored(invoice.documentTypeRaw())).kindKey(), language, { reference });
    PDFReceiptBox box;
    box.title = text("pdf.receipt.amount");
    box.amountText = formatAmount(payment.amount, language);
    box.rows = {
        { text("pdf.receipt.receivedFrom"), invoice.clientNameSnapshot() },
        { text("pdf.receipt.purpose"), purpose },
        { text(payment.dates.size() < 2 ? "pdf.receipt.paymentDate" : "pdf.receipt.paymentDates"),
            payment.datesText(language) },
        { text("pdf.receipt.paymentMethod"), ReceiptPayment::methodText(payment.method, language) },
    };
    box.note = DocumentLanguage::localizedFormat(QStringLiteral("pdf.receipt.note"), language, { purpose });
    body.receiptBox = box;

    const QString city = company ? company->city().trimmed() : QString();
    const QString date
        = DateFormatting::numericDate(receiptDate, language ? std::optional(language->rawValue()) : std::nullopt);
    PDFSignatureBlock signature;
    signature.leadText = text("pdf.receipt.received");
    signature.placeDateText = city.isEmpty() ? date : city + QStringLiteral(", ") + date;
    signature.language = language;
    signature.showsSignatureFields = design.receiptSignature;
    body.signature = signature;
    return body;
}

Result<QByteArray> PDFGenerator::makeReceiptPDF(
    const Invoice& invoice, const ReceiptPayment& payment, const Date& receiptDate) const
{
    const PDFDocumentBody body = receiptBody(invoice, payment, receiptDate);
    const std::unique_ptr<PDFTemplateRenderer> renderer = makeRenderer(invoice.documentLanguage());
    return PDFDocumentFlow::drawBody(*renderer, body);
}
