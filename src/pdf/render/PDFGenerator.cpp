// The entry to PDF rendering and the invoice PDF.
#include "pdf/render/PDFGenerator.h"

#include "pdf/design/HexColor.h"
#include "pdf/design/LetterheadRasterizer.h"
#include "pdf/render/PDFDocumentFlow.h"
#include "pdf/render/PDFNumberFormat.h"
#include "pdf/blocks/SwissQRBillComponent.h"
#include "pdf/blocks/SwissQRBillData.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/qr/EPCQRPayload.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Reminder.h"
#include "numbering/DocumentPlaceholders.h"
#include "numbering/vocabulary/DocumentType.h"
#include "payments/DocumentPaymentState.h"
#include "payments/InvoicePaymentRules.h"
#include "payments/SkontoTier.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/DeliveryAddress.h"
#include "tax/Money.h"
#include "tax/OperationNature.h"
#include "tax/Siren.h"
#include "tax/TaxMode.h"

namespace {

// Lets the fixed keys below be written as plain literals; a missing language is passed on as it
// is.
QString keyText(const char* key, std::optional<DocumentLanguage> language)
{
    return DocumentLanguage::localizedString(QString::fromUtf8(key), language);
}

} // namespace

// The company is kept as a bare pointer: it may be null, and otherwise must outlive the generator.
// The other arguments are held by value.
PDFGenerator::PDFGenerator(PDFPageLayout layout_, PDFStyleConfiguration style_, const CompanyProfile* company_,
    DesignSettings design_, std::optional<PDFLetterhead> letterhead_)
    : layout(layout_)
    , style(std::move(style_))
    , company(company_)
    , design(std::move(design_))
    , letterhead(std::move(letterhead_))
{ }

// Uses the design stored with the company and overrides neither the accent colour nor the
// letterhead.
PDFGenerator PDFGenerator::forCompany(const CompanyProfile& company)
{
    return forCompany(company, company.designSettings(), std::nullopt, std::nullopt);
}

PDFGenerator PDFGenerator::forCompany(const CompanyProfile& company, const DesignSettings& design,
    const std::optional<QString>& accentColorHex, const std::optional<QByteArray>& letterheadData)
{
    std::optional<PDFLetterhead> letterhead;
    if (design.letterhead.enabled) {
        // Given bytes win over the company's stored letterhead, even when they are empty: empty
        // data then means no letterhead, not a return to the stored one. With the letterhead
        // switched off in the design, nothing is loaded or rasterized at all.
        const QByteArray data = letterheadData ? *letterheadData : company.letterheadPDFData().value_or(QByteArray());
        if (!data.isEmpty())
            letterhead = LetterheadRasterizer::shared().letterhead(data);
    }
    return forCompanyOnLetterhead(company, design, accentColorHex, std::move(letterhead));
}

PDFGenerator PDFGenerator::forCompanyOnLetterhead(const CompanyProfile& company, const DesignSettings& design,
    const std::optional<QString>& accentColorHex, std::optional<PDFLetterhead> letterhead)
{
    PDFStyleConfiguration style = PDFStyleConfiguration::make(company, design);
    if (accentColorHex) {
        // A text that is not a readable colour leaves the style's own primary colour in place.
        if (const std::optional<PDFColor> accent = HexColor::makeColor(*accentColorHex))
            style.primaryColor = *accent;
    }
    // A caller can hand in a letterhead although the design has it switched off. It has to go
    // before the layout is adapted below, or the pages would be laid out for artwork that the
    // design does not want.
    if (!design.letterhead.enabled)
        letterhead.reset();
    PDFPageLayout layout = PDFPageLayout::make(design, company.companyCountry() == CompanyCountry::switzerland);
    layout.applyLetterheadContinuation(letterhead, design);
    return PDFGenerator(layout, style, &company, design, letterhead);
}

// Without a company the German rules and number formats apply.
CompanyCountry PDFGenerator::companyCountry() const
{
    return company ? CompanyCountry::fromStored(company->country()) : CompanyCountry(CompanyCountry::germany);
}

// Builds a fresh renderer for one document. The footer depends on the language and can need more
// height than the layout plans, so the extra goes into a copy of the layout and the generator's
// own stays as it was for the next document.
std::unique_ptr<PDFTemplateRenderer> PDFGenerator::makeRenderer(std::optional<DocumentLanguage> language) const
{
    const PDFTemplateRenderer::FooterMode mode = PDFTemplateRenderer::footerModeFor(design);
    PDFFooterComponent footer(company, language);
    PDFPageLayout documentLayout = layout;
    if (mode == PDFTemplateRenderer::FooterMode::full && company) {
        const double extra = footer.extraZoneHeight(documentLayout, style);
        if (extra > 0) {
            documentLayout.footerZoneHeight += extra;
            // A fixed content limit must not end up inside the grown footer, so it is raised where
            // needed and never lowered. With a bottom margin of 40 pt and a footer zone of 70 pt
            // the footer reaches 110 pt, about 38.8 mm: a limit of 35 mm becomes 38.8, one of 45
            // mm stays.
            if (documentLayout.contentBottomMM)
                documentLayout.contentBottomMM = std::max(*documentLayout.contentBottomMM,
                    (documentLayout.marginBottom + documentLayout.footerZoneHeight) / PDFPageLayout::pointsPerMM);
        }
    }
    return std::make_unique<PDFTemplateRenderer>(documentLayout, style, footer, letterhead, mode);
}

QString PDFGenerator::formatAmount(double amount, std::optional<DocumentLanguage> language) const
{
    return PDFNumberFormat::formatAmount(amount, language, companyCountry());
}

// Returns a key for the localized strings, not the printed title; invoiceMetadata looks it up in
// the document's language. A standard invoice leaves the switch and gets the key at the end.
QString PDFGenerator::titleKey(const Invoice& invoice)
{
    switch (DocumentType::fromStored(invoice.documentTypeRaw())) {
    case DocumentType::cancellation:
        return QStringLiteral("STORNORECHNUNG");
    case DocumentType::creditNote:
        return QStringLiteral("GUTSCHRIFT");
    case DocumentType::deposit:
        return QStringLiteral("ABSCHLAGSRECHNUNG");
    case DocumentType::finalInvoice:
        return QStringLiteral("SCHLUSSRECHNUNG");
    case DocumentType::correction:
        return QStringLiteral("RECHNUNGSBERICHTIGUNG");
    case DocumentType::standard:
        break;
    }
    return QStringLiteral("RECHNUNG");
}

// Only cancellations, credit notes and corrections refer to another invoice. The number comes from
// the snapshot on the invoice itself; if it is missing or empty there is no reference, as a line
// without a number would point nowhere.
std::optional<PDFMetadataBlock::OriginalInvoice> PDFGenerator::originalInvoiceReference(
    const Invoice& invoice, std::optional<DocumentLanguage> language)
{
    PDFMetadataBlock::OriginalInvoiceKind kind;
    switch (DocumentType::fromStored(invoice.documentTypeRaw())) {
    case DocumentType::cancellation:
        kind = PDFMetadataBlock::OriginalInvoiceKind::cancelled;
        break;
    case DocumentType::creditNote:
        kind = PDFMetadataBlock::OriginalInvoiceKind::credited;
        break;
    case DocumentType::correction:
        kind = PDFMetadataBlock::OriginalInvoiceKind::corrected;
        break;
    default:
        return std::nullopt;
    }
    const std::optional<QString> number = invoice.originalInvoiceNumberSnapshot();
    if (!number || number->isEmpty())
        return std::nullopt;
    return PDFMetadataBlock::OriginalInvoice { kind,
        PDFMetadataBlock::correctedInvoiceLine(*number, invoice.originalInvoiceDateSnapshot(), language) };
}

// Gives the direct debit wording, or nothing for a Swiss company, a settled invoice or one not
// paid by direct debit. The presence of a text matters beyond its words: invoicePaymentInfo passes
// it on when it asks for the EPC QR payload.
std::optional<QString> PDFGenerator::directDebitText(const DocumentPaymentState& state, const Invoice& invoice,
    const std::optional<QString>& remainingText, std::optional<DocumentLanguage> language) const
{
    if (companyCountry() == CompanyCountry::switzerland || state.isSettled || !invoice.usesDirectDebit())
        return std::nullopt;
    // A text of nothing but spaces counts as none, so the default wording steps in.
    const QString own = invoice.directDebitTextSnapshot().value_or(QString()).trimmed();
    // No remaining amount means that nothing has been paid yet, and the text can speak of the
    // whole invoice.
    if (!remainingText)
        return own.isEmpty() ? keyText("directDebit.defaultText", language) : own;
    if (own.isEmpty())
        return DocumentLanguage::localizedFormat(
            QStringLiteral("directDebit.defaultTextRest"), language, { *remainingText });
    // The user's own text cannot know the open amount, so a second line with it is added. The
    // default wording above has the amount built in and stays a single text.
    return own + QLatin1Char('\n')
        + DocumentLanguage::localizedFormat(QStringLiteral("directDebit.restNote"), language, { *remainingText });
}

// The base is the amount the discounts are worked out on; invoicePaymentInfo passes what is still
// open, not the invoice total. An unset language is replaced by that of the interface before the
// tiers are turned into lines.
QStringList PDFGenerator::skontoLines(
    const Invoice& invoice, double base, std::optional<DocumentLanguage> language) const
{
    const bool swiss = companyCountry() == CompanyCountry::switzerland;
    return SkontoTier::pdfLines(SkontoTier::applicableTiers(invoice), invoice.invoiceDate(),
        language ? language : std::optional(DocumentLanguage::interfaceLanguage()), swiss,
        swiss ? QStringLiteral(" CHF") : QStringLiteral(" €"), base);
}

// Gives one line with all names, such as "plan.pdf, photo.jpg" put into the localized text. No
// data, an unavailable list and an empty list all give no line, so the flow prints nothing.
std::optional<QString> PDFGenerator::attachmentsLine(const Invoice& invoice, std::optional<DocumentLanguage> language)
{
    if (!invoice.hasAttachmentData())
        return std::nullopt;
    const std::optional<InvoiceAttachmentList> list = invoice.attachmentList();
    if (!list || list->items.isEmpty())
        return std::nullopt;
    QStringList names;
    for (const InvoiceAttachment& item : list->items)
        names.append(item.name);
    return DocumentLanguage::localizedFormat(
        QStringLiteral("pdf.attachments %@"), language, { names.join(QStringLiteral(", ")) });
}

// Collects the notes that depend on country and tax mode. The list a note is put in decides its
// place on paper: notesAfterPayments prints before the payment terms, notesAfterPaymentInfo after
// them. The flow joins each list with line breaks, so the order of the appends is the printed
// order.
PDFDocumentExtras PDFGenerator::documentExtras(const Invoice& invoice, std::optional<DocumentLanguage> language) const
{
    PDFDocumentExtras extras;
    const CompanyCountry country = companyCountry();
    // The company's country goes along for the printed address; without a company there is none to
    // pass.
    if (const std::optional<DeliveryAddress> address = invoice.deliveryAddress(); address && !address->isEmpty())
        extras.deliveryAddressLine = std::pair { keyText("pdf.deliveryAddress", language),
            address->printedLine(company ? std::optional(company->country()) : std::nullopt, language) };

    const TaxMode mode = TaxMode::fromStored(invoice.taxModeRaw());
    const bool ordinary = invoice.documentType().isOrdinaryInvoice();
    if (invoice.appliesAgriculturalFlatRate(country)) {
        if (const std::optional<QString> note = AgriculturalFlatRates::lineNotes(invoice.flatRateLineRates(), language))
            extras.notesAfterPayments.append(*note);
    }
    if (country == CompanyCountry::luxembourg) {
        // Only the regular mode and the margin schemes carry this note; under the other tax modes
        // it is left out even if the company uses cash accounting.
        if (company && company->cashAccounting() && (mode == TaxMode::regular || mode.isMarginScheme()))
            extras.notesAfterPayments.append(keyText("pdf.lu.cashAccounting", language));
        // The payment state is worked out last in the condition, so it is computed only for
        // ordinary invoices to consumers. Once the invoice is settled, a note on late interest has
        // no purpose.
        if (ordinary && !invoice.clientIsBusiness()
            && !DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice)).isSettled)
            extras.notesAfterPaymentInfo.append(keyText("pdf.lu.consumerLateInterest", language));
    }
    if (country == CompanyCountry::france) {
        // The invoice's own entry comes first, then the company's default, then services. One of
        // the three notes is therefore printed on every French document that passes here, credit
        // notes and cancellations included.
        const OperationNature nature = invoice.operationNature().value_or(
            company ? company->defaultOperationNature() : OperationNature(OperationNature::services));
        extras.notesAfterPayments.append(keyText(nature == OperationNature::goods ? "pdf.operationNature.goods"
                : nature == OperationNature::mixed                                ? "pdf.operationNature.mixed"
                                                                                  : "pdf.operationNature.services",
            language));
        // Left out for pure goods; a mixed operation still gets it, because part of it is
        // services.
        if (invoice.vatOnDebits() && mode == TaxMode::regular && nature != OperationNature::goods)
            extras.notesAfterPayments.append(keyText("pdf.fr.vatOnDebits", language));
        if (ordinary && invoice.clientIsBusiness()) {
            extras.notesAfterPaymentInfo.append(keyText("pdf.fr.latePayment", language));
            extras.notesAfterPaymentInfo.append(keyText("pdf.fr.recoveryIndemnity", language));
            // The statement that there is no early-payment discount would contradict the discount
            // lines from skontoLines, so it depends on the same tiers.
            if (SkontoTier::applicableTiers(invoice).isEmpty())
                extras.notesAfterPaymentInfo.append(keyText("pdf.fr.noEarlyPaymentDiscount", language));
        }
    }
    return extras;
}

// Without a company there is no creditor to name. The empty function returned here tests as false
// in the flow, which then draws the normal footer instead of a bill.
SwissQRBillDrawer PDFGenerator::swissQRBill(const Invoice& invoice) const
{
    if (!company)
        return {};
    return swissQRBill(SwissQRBillData::forInvoice(invoice, *company), invoice.documentLanguage());
}

SwissQRBillDrawer PDFGenerator::swissQRBill(const Reminder& reminder) const
{
    if (!company)
        return {};
    // A reminder can be without its invoice; the language is then left unset.
    const Invoice* invoice = reminder.invoice();
    return swissQRBill(SwissQRBillData::forReminder(reminder, *company),
        invoice ? invoice->documentLanguage() : std::nullopt);
}

// Turns the bill data into a drawer with three outcomes: a failure prints its reason where the
// bill would be, absent data gives an empty function, and valid data draws the bill. For a failure
// the flow still reserves the full area, as it sees only that a drawer is set.
SwissQRBillDrawer PDFGenerator::swissQRBill(
    const Result<std::optional<SwissQRBillData>, SwissQRBillData::Failure>& data,
    std::optional<DocumentLanguage> language) const
{
    if (!data.ok()) {
        const QString text = SwissQRBillData::description(data.error(), language);
        const PDFFont font = style.bold(style.bodyFontSize);
        const PDFColor color = style.textColor;
        const double left = layout.marginLeft;
        const double width = layout.contentWidth();
        const double step = style.bodyFontSize + style.lineSpacing;
        // Everything is captured by value, because the drawer runs later, in the flow, when these
        // locals are gone. It may run twice, once for each pass.
        return [text, font, color, left, width, step](PDFCanvas& canvas, double) {
            const double top = SwissQRBillComponent::billHeightMM * SwissQRBillComponent::mm;
            // The text starts 20 pt below the upper edge of the bill area.
            canvas.drawParagraphs(text, font, color, left, top - 20, width, step);
        };
    }
    // The result is fine but holds no bill: this invoice or reminder simply gets none.
    if (!data.value())
        return {};
    const SwissQRBillComponent bill(data.value()->payload, data.value()->language);
    // The component is copied into the drawer, which therefore depends on neither the data nor
    // this generator.
    return [bill](PDFCanvas& canvas, double pageWidth) {
        bill.drawSeparation(canvas, pageWidth);
        bill.drawReceipt(canvas);
        bill.drawPaymentPart(canvas);
    };
}

// Without a company the header carries just the client's name and address, and its other fields
// keep their defaults.
PDFHeaderComponent PDFGenerator::documentHeader(const QString& clientName, const QString& clientAddress) const
{
    if (company)
        return PDFHeaderComponent::forDocument(*company, design, clientName, clientAddress);
    PDFHeaderComponent header;
    header.clientName = clientName;
    header.clientAddress = clientAddress;
    return header;
}

// Sets up the table for rows that are already computed; grossPrices must be the value the rows
// were built with, as it tells the table how to present them and converts nothing here.
PDFLineItemTable PDFGenerator::pricedTable(QList<PDFLineItemData> rows, bool showsVAT, bool grossPrices,
    std::optional<DocumentLanguage> language) const
{
    const CompanyCountry country = companyCountry();
    const QString localeIdentifier = PDFNumberFormat::localeIdentifier(language, country);
    PDFLineItemTable table;
    table.items = std::move(rows);
    table.showVATColumn = showsVAT;
    table.country = country;
    table.pricesIncludeVat = grossPrices;
    table.language = language;
    table.visibleColumns = design.tableColumns;
    table.numberFormatter = PDFNumberFormatter::decimal(localeIdentifier, 2, 2);
    // Unit prices show two to four decimals, so that 0.1234 is not cut to 0.12 while 5 still
    // prints with two zeros. The maximum of 4 is also given to the table on the next line, and the
    // two must stay equal.
    table.unitPriceFormatter = PDFNumberFormatter::decimal(localeIdentifier, 2, 4);
    table.unitPriceMaximumFractionDigits = 4;
    table.quantityFormatter = quantityFormatter(language, country);
    return table;
}

// Quantities show decimals only where they have them: 3 stays 3 and 2.5 keeps its one digit, up to
// four.
PDFNumberFormatter PDFGenerator::quantityFormatter(std::optional<DocumentLanguage> language, CompanyCountry country)
{
    return PDFNumberFormatter::decimal(PDFNumberFormat::localeIdentifier(language, country), 0, 4);
}

// ---- The invoice body, step by step ------------------------------------------------------------

namespace {

// The head of an invoice: its title, number, dates, references and the parties' identifiers.
PDFMetadataBlock invoiceMetadata(const PDFGenerator& generator, const Invoice& invoice,
    std::optional<DocumentLanguage> language, CompanyCountry country, bool ordinary)
{
    PDFMetadataBlock metadata;
    metadata.title = DocumentLanguage::localizedString(PDFGenerator::titleKey(invoice), language);
    metadata.numberKind = PDFMetadataBlock::NumberKind::invoice;
    metadata.documentNumber = invoice.invoiceNumber();
    metadata.documentDate = invoice.invoiceDate();
    metadata.deliveryDate = invoice.deliveryDate();
    if (const auto period = invoice.servicePeriod())
        metadata.servicePeriod = PDFMetadataBlock::Period { period->first, period->second };
    // A list without days is treated like no list, so the field stays unset.
    if (const auto days = invoice.serviceDays(); days && !days->isEmpty())
        metadata.serviceDays = ServiceDays::text(*days, language);
    // The customer number is read from the live client, which may be gone; the VAT ID and the
    // SIRET come from the snapshots on the invoice and do not need it.
    if (const Client* client = invoice.client())
        metadata.customerNumber = client->customerNumber();
    metadata.customerVATID = invoice.clientVATIDSnapshot();
    // A SIRET begins with the nine-digit SIREN of the business, so the one can be had from the
    // other. If none can be read from the stored value, the field stays unset.
    if (country == CompanyCountry::france && invoice.clientSiretSnapshot()) {
        if (const std::optional<QString> siren = sirenFromIdentifier(*invoice.clientSiretSnapshot()))
            metadata.customerSIREN = formattedSIREN(*siren);
    }
    metadata.purchaseOrderReference = invoice.purchaseOrderReference();
    metadata.contractReference = invoice.contractReference();
    metadata.quoteReference = invoice.quoteReference();
    metadata.orderReference = invoice.orderConfirmationReference();
    metadata.originalInvoice = PDFGenerator::originalInvoiceReference(invoice, language);
    // Other types, such as cancellations, are not there to be paid and get no due date.
    if (ordinary)
        metadata.dueDate = invoice.dueDate();
    if (generator.company)
        metadata.sellerTaxID = PDFMetadataBlock::swissSellerTaxID(*generator.company, language);
    metadata.country = country;
    metadata.language = language;
    return metadata;
}

struct InvoiceTotals
{
    PDFTotalsBlock block;
    // The gross total before it is rounded to the cent amount that is owed.
    double unroundedGross = 0;
};

// Fills the totals block and also hands back the gross before rounding, which depositDeductions
// needs later and the block no longer holds.
InvoiceTotals invoiceTotals(const Invoice& invoice, const EInvoiceAmounts& amounts, TaxMode taxMode, bool grossPrices,
    std::optional<DocumentLanguage> language, CompanyCountry country, const PDFNumberFormatter& amountFormatter)
{
    PDFTotalsBlock totals = PDFTotalsBlock::fromAmounts(amounts);
    // The invoice's gross is the cent amount that is owed.
    const double unroundedGross = totals.grossTotal;
    const double grossTotal = Money::roundedToCents(unroundedGross);
    totals.grossTotal = grossTotal;
    // What rounding takes from the gross is moved to the discount, so that their sum stays the
    // same. With 119.996 the gross becomes 120.00 and the discount changes by -0.004.
    totals.discountGross += unroundedGross - grossTotal;
    totals.taxMode = taxMode;
    totals.exemptionNote = invoice.exemptionNoteText(language);
    totals.country = country;
    totals.pricesIncludeVat = grossPrices;
    totals.discountIsPercentage = invoice.discountIsPercentage();
    totals.discountValue = invoice.discountValue();
    totals.discountLabel = invoice.discountLabel();
    totals.language = language;
    totals.numberFormatter = amountFormatter;
    return { totals, unroundedGross };
}

// How and when an ordinary invoice is to be paid: the EPC QR code, the terms, the direct debit and
// the early-payment discounts on the open amount.
PDFPaymentInfo invoicePaymentInfo(const PDFGenerator& generator, const Invoice& invoice,
    const DocumentPaymentState& state, const std::optional<QString>& debitText,
    const std::optional<QString>& remainingText, double open, std::optional<DocumentLanguage> language,
    CompanyCountry country)
{
    PDFPaymentInfo info;
    if (generator.company) {
        // The code appears only when there is both a payload and an image for it; if either is
        // missing, epcQR stays unset and the flow skips it.
        if (const auto payload = EPCQRPayload::forInvoice(invoice, *generator.company, debitText.has_value())) {
            if (const std::optional<QImage> image = EPCQRPayload::image(payload->text()))
                info.epcQR = PDFPaymentInfo::EPCQRDisplay { *image, keyText("pdf.qr.title", language),
                    keyText("pdf.qr.hint", language) };
        }
    }
    info.dueDate = invoice.dueDate();
    info.paymentTermDays = invoice.paymentTermDays();
    info.notes = invoice.paymentNotes();
    info.country = country;
    info.isPaid = state.isSettled;
    info.paidDate = state.settledDate;
    info.paidInCash = InvoicePaymentRules::isPaidInCash(invoice);
    info.dueImmediately = invoice.isDueImmediately();
    info.directDebitText = debitText;
    info.skontoLines = generator.skontoLines(invoice, open, language);
    info.language = language;
    info.showsPaymentTerms = generator.design.showPaymentTerms;
    info.remainingAmountText = remainingText;
    return info;
}

// The deposits a cancellation, final invoice or correction deducts; none for other types or
// without deductions.
std::optional<PDFPaymentsBlock::Deductions> depositDeductions(const Invoice& invoice, DocumentType type,
    double unroundedGross, bool showsRemaining, std::optional<DocumentLanguage> language, bool swiss,
    const PDFNumberFormatter& amountFormatter)
{
    const bool deducting
        = type == DocumentType::cancellation || type == DocumentType::finalInvoice || type == DocumentType::correction;
    const QList<DepositDeduction> deductions = invoice.depositDeductions();
    if (!deducting || deductions.isEmpty())
        return std::nullopt;
    double deducted = 0;
    for (const DepositDeduction& deduction : deductions)
        deducted += deduction.grossTotal;
    PDFPaymentsBlock::Deductions input;
    input.deductions = deductions;
    // The deposits are summed first and rounded once, not one by one: three of 33.333 make 99.999,
    // deducted as 100.00. The gross is used unrounded, so an invoice of 500.00 leaves 400.00.
    input.remaining = unroundedGross - Money::roundedToCents(deducted);
    input.language = language;
    input.currency = swiss ? PDFPaymentsBlock::Currency::chf : PDFPaymentsBlock::Currency::eur;
    input.showsRemaining = showsRemaining;
    input.formatter = amountFormatter;
    return input;
}

} // namespace

// Gathers all that is printed on an invoice; nothing is drawn yet. The steps build on each other:
// the totals give the open amount, that gives the remaining text, that shapes the direct debit
// text, and the payment info takes all three.
PDFDocumentBody PDFGenerator::invoiceBody(const Invoice& invoice) const
{
    const std::optional<DocumentLanguage> language = invoice.documentLanguage();
    const CompanyCountry country = companyCountry();
    const bool swiss = country == CompanyCountry::switzerland;
    const DocumentType type = DocumentType::fromStored(invoice.documentTypeRaw());
    const bool ordinary = type.isOrdinaryInvoice();
    const QString localeIdentifier = PDFNumberFormat::localeIdentifier(language, country);
    const PDFNumberFormatter amountFormatter = PDFNumberFormatter::decimal(localeIdentifier, 2, 2);

    PDFDocumentBody body;
    body.header = documentHeader(invoice.clientNameSnapshot(), invoice.clientAddressSnapshot());
    body.metadata = invoiceMetadata(*this, invoice, language, country, ordinary);

    // Tax treatment: an unreadable mode counts as regular.
    const std::optional<TaxMode> storedMode = TaxMode::fromRawValue(invoice.taxModeRaw());
    const TaxMode taxMode = storedMode.value_or(TaxMode::regular);
    const bool regular = taxMode == TaxMode::regular;
    // Gross prices make sense only where VAT is shown, so in the other tax modes the invoice's
    // setting is ignored.
    const bool grossPrices = invoice.pricesIncludeVat() && regular;

    body.lineItemTable = pricedTable(PDFLineItemData::rows(invoice, grossPrices), regular, grossPrices, language);

    // Every amount from the amount engine with the document's payment state.
    const EInvoiceAmounts amounts = DocumentPaymentState::amountsWithPayments(invoice);
    // The state is worked out from the plain amounts, not from those above that already take the
    // payments into account.
    const DocumentPaymentState state = DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice));
    const InvoiceTotals totals = invoiceTotals(invoice, amounts, taxMode, grossPrices, language, country, amountFormatter);
    const double grossTotal = totals.block.grossTotal;
    const double settled = amounts.prepaidAmount();
    // The open amount starts from the rounded gross, so it matches the total in print: 120.00 with
    // 50.00 settled leaves 70.00.
    const double amountDue = grossTotal - settled;
    body.totals = totals.block;

    std::optional<QString> remainingText;
    // A remaining amount is named only after a partial payment. Comparing whole cents keeps a tiny
    // floating-point residue from counting as one.
    if (ordinary && !state.isSettled && Money::wholeCents(state.paidTotal()) > 0)
        remainingText = formatAmount(amountDue, language);
    const std::optional<QString> debitText = directDebitText(state, invoice, remainingText, language);

    if (ordinary) {
        body.paymentInfo = invoicePaymentInfo(
            *this, invoice, state, debitText, remainingText, grossTotal - settled, language, country);
        // The payment list is kept for invoices whose state asks for it. A settled one shows
        // exactly 0 as remaining, even if the subtraction leaves a small difference.
        if (state.showsList)
            body.payments = PDFPaymentsBlock(state, swiss, language, state.isSettled ? 0 : grossTotal - settled);
    }
    // Has to follow the payments: when their list is printed it already ends with the remaining
    // amount, so the deductions leave theirs out.
    body.depositDeductions = depositDeductions(
        invoice, type, totals.unroundedGross, !body.payments.has_value(), language, swiss, amountFormatter);

    // A bill is offered only while something is left to pay. The amount is rounded first, so that
    // 0.004 counts as nothing due.
    if (swiss && ordinary && !state.isSettled && Money::roundedToCents(amountDue) > 0)
        body.swissQRBill = swissQRBill(invoice);

    body.laborCostNote = InvoicePaymentRules::laborCostNote(invoice, language, country);

    const std::optional<DocumentPlaceholders::Recipient> recipient = DocumentPlaceholders::recipient(invoice.client());
    const DocumentPlaceholderContext context = DocumentPlaceholders::invoiceContext(invoice, swiss);
    // The placeholders in the note are replaced with values of the client and the invoice. Without
    // a note the text stays empty and the flow leaves it out, with its spacing.
    if (const std::optional<QString> note = invoice.headerNote())
        body.headerText = DocumentPlaceholderContext::apply(*note, recipient, language, context);
    if (const std::optional<QString> note = invoice.footerNote())
        body.closingText = DocumentPlaceholderContext::apply(*note, recipient, language, context);
    body.attachmentsNote = attachmentsLine(invoice, language);
    body.extras = documentExtras(invoice, language);
    return body;
}

// The body is complete before drawing starts and must live until drawBody returns, as the passes
// hold it by reference. The renderer is made anew for each call because the flow writes the
// repeated head and the page count into it.
Result<QByteArray> PDFGenerator::makeInvoicePDF(const Invoice& invoice) const
{
    const PDFDocumentBody body = invoiceBody(invoice);
    const std::unique_ptr<PDFTemplateRenderer> renderer = makeRenderer(invoice.documentLanguage());
    return PDFDocumentFlow::drawBody(*renderer, body);
}
