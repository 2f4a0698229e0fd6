// The entry to PDF rendering: a generator made with a company's page layout, style, design and
// letterhead draws its documents. This holds the steps every document shares (the renderer, amount
// texts) and the invoice entry for invoices and their relatives.
#pragma once

#include "pdf/design/PDFLetterhead.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFDocumentBody.h"
#include "pdf/render/PDFTemplateRenderer.h"
#include "pdf/settings/DesignSettings.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/Result.h"
#include "tax/CompanyCountry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CompanyProfile;
class Invoice;
struct DocumentPaymentState;

class PDFGenerator
{
public:
    PDFGenerator(PDFPageLayout layout, PDFStyleConfiguration style, const CompanyProfile* company,
        DesignSettings design, std::optional<PDFLetterhead> letterhead = std::nullopt);

    PDFPageLayout layout;
    PDFStyleConfiguration style;
    const CompanyProfile* company;
    DesignSettings design;
    std::optional<PDFLetterhead> letterhead;

    // The invoice, deposit, final, cancellation, credit-note or correction PDF. Reads the invoice
    // and its company, changes nothing.
    Result<QByteArray> makeInvoicePDF(const Invoice& invoice) const;
    // Everything the invoice PDF draws, before the flow places it.
    PDFDocumentBody invoiceBody(const Invoice& invoice) const;

    // A renderer for one document, with the footer zone grown for long footer columns.
    std::unique_ptr<PDFTemplateRenderer> makeRenderer(std::optional<DocumentLanguage> language) const;
    // "1.234,56 €", "1’234.56 CHF": rounded to cents, in the document's locale, with the currency
    // sign of the company's country whatever the language.
    QString formatAmount(double amount, std::optional<DocumentLanguage> language) const;
    CompanyCountry companyCountry() const;

    // The reference to the invoice a cancellation, credit note or correction refers to.
    static std::optional<PDFMetadataBlock::OriginalInvoice> originalInvoiceReference(
        const Invoice& invoice, std::optional<DocumentLanguage> language);
    // The direct-debit notice, with the remaining amount when only a rest is collected.
    std::optional<QString> directDebitText(const DocumentPaymentState& state, const Invoice& invoice,
        const std::optional<QString>& remainingText, std::optional<DocumentLanguage> language) const;
    // The early-payment discount sentences of the applicable tiers on the open amount.
    QStringList skontoLines(const Invoice& invoice, double base, std::optional<DocumentLanguage> language) const;
    PDFDocumentExtras documentExtras(const Invoice& invoice, std::optional<DocumentLanguage> language) const;
    // "Anlagen: Plan.pdf, Foto.jpg"; none without attachments.
    static std::optional<QString> attachmentsLine(const Invoice& invoice, std::optional<DocumentLanguage> language);
    // The title key of the invoice's document type ("RECHNUNG", "GUTSCHRIFT", …).
    static QString titleKey(const Invoice& invoice);

    // The Swiss QR bill of an invoice that is due one. When the company's account or address does
    // not allow a bill, the bill's zone says why instead of staying silently empty.
    SwissQRBillDrawer swissQRBill(const Invoice& invoice) const;
};
