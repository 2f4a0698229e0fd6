// The entry to PDF rendering: a generator made with a company's page layout, style, design and
// letterhead draws its documents. This holds the steps every document shares (the renderer, amount
// texts) and one entry per document kind: invoices and their relatives here, quotes, order
// confirmations, reminders and the catalog price list in documents/. Delivery notes and receipts
// are put together by their services, which hand in their own values, from these shared steps.
#pragma once

#include "pdf/design/PDFLetterhead.h"
#include "pdf/blocks/SwissQRBillData.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFDocumentBody.h"
#include "pdf/render/PDFTemplateRenderer.h"
#include "pdf/settings/DesignSettings.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/Date.h"
#include "store/Result.h"
#include "tax/CompanyCountry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CatalogItem;
class CompanyProfile;
class Invoice;
class Quote;
class Reminder;
struct DocumentPaymentState;

class PDFGenerator
{
public:
    PDFGenerator(PDFPageLayout layout, PDFStyleConfiguration style, const CompanyProfile* company,
        DesignSettings design, std::optional<PDFLetterhead> letterhead = std::nullopt);

    // The generator every caller of a company builds: the page layout of its design (with the Swiss
    // QR-bill zone for a company in Switzerland), its style, its rasterised letterhead when the
    // design enables one, and the letterhead's continuation rule applied to the layout.
    static PDFGenerator forCompany(const CompanyProfile& company);
    // The same for a design and letterhead being edited: an accent text that is a colour replaces
    // the profile's, letterhead bytes replace the stored ones.
    static PDFGenerator forCompany(const CompanyProfile& company, const DesignSettings& design,
        const std::optional<QString>& accentColorHex, const std::optional<QByteArray>& letterheadData);
    // The same with the letterhead already rasterised (none: drawn without one).
    static PDFGenerator forCompanyOnLetterhead(const CompanyProfile& company, const DesignSettings& design,
        const std::optional<QString>& accentColorHex, std::optional<PDFLetterhead> letterhead);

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

    // ---- Further document kinds (documents/) -----------------------------------------------------
    // The quote with all its lines, its validity date and its texts.
    Result<QByteArray> makeQuotePDF(const Quote& quote) const;
    PDFDocumentBody quoteBody(const Quote& quote) const;
    // The order confirmation of a quote: only the ordered lines, their totals, the quote as source.
    Result<QByteArray> makeOrderConfirmationPDF(const Quote& quote) const;
    PDFDocumentBody orderConfirmationBody(const Quote& quote) const;
    // The flat-rate note of a quote's lines; quotes and order confirmations print no other extras.
    PDFDocumentExtras quoteExtras(const Quote& quote, std::optional<DocumentLanguage> language) const;
    // The reminder letter from the stored reminder's values; nothing is recomputed.
    Result<QByteArray> makeReminderPDF(const Reminder& reminder) const;
    PDFDocumentBody reminderBody(const Reminder& reminder) const;
    // The Dutch fourteen-day notice of a reminder that must carry it; none otherwise.
    std::optional<QString> fourteenDayNotice(const Reminder& reminder, std::optional<DocumentLanguage> language) const;
    // The price list of the items valid on the date, grouped by catalog group. It draws its head and
    // its table itself, without the document flow.
    Result<QByteArray> makeCatalogPDF(const QList<CatalogItem*>& items, const Date& date) const;
    QList<PDFLineItemData> catalogRows(const QList<CatalogItem*>& items) const;

    // The recipient's head of a document: the company's logo and sender line unless the letterhead
    // carries them.
    PDFHeaderComponent documentHeader(const QString& clientName, const QString& clientAddress) const;
    // The priced line-item table of invoices, quotes and order confirmations in the design's columns,
    // with the document locale's amount, unit-price (up to 4 decimals) and quantity formats.
    PDFLineItemTable pricedTable(QList<PDFLineItemData> rows, bool showsVAT, bool grossPrices,
        std::optional<DocumentLanguage> language) const;
    // Quantities in the locale of the document's amounts ("de_CH" for a Swiss company, so that "2.5"
    // stands beside "1’234.50"), "de_DE" without a language elsewhere; 0 to 4 decimals.
    static PDFNumberFormatter quantityFormatter(std::optional<DocumentLanguage> language, CompanyCountry country);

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
    SwissQRBillDrawer swissQRBill(const Reminder& reminder) const;

private:
    SwissQRBillDrawer swissQRBill(const Result<std::optional<SwissQRBillData>, SwissQRBillData::Failure>& data,
        std::optional<DocumentLanguage> language) const;
};
