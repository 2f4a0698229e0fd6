// The quote and the order confirmation: one quote read in two ways. The quote prints every line with
// the quote's own totals and validity; the order confirmation only the ordered lines, with their
// recomputed totals, the quote as source and the expected delivery.
#include "pdf/render/PDFGenerator.h"

#include "pdf/render/PDFDocumentFlow.h"
#include "pdf/render/PDFNumberFormat.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Quote.h"
#include "numbering/DocumentPlaceholders.h"
#include "tax/DeliveryAddress.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"

namespace {

// Turns a stored quote into the PDF of either a quote or an order confirmation. Both kinds share
// one builder, which fills a document body from the quote's data, and the public methods only
// choose the kind. The make methods then pass that body to the document flow, with a renderer in
// the quote's language. The kind decides which lines, amounts, discount, labour costs and notes
// are read, and these have to change together so that the printed figures agree.
enum class QuoteDocument { quote, orderConfirmation };

// Builds the body without drawing anything, so the body methods can return it without a renderer.
PDFDocumentBody quoteDocumentBody(const PDFGenerator& generator, const Quote& quote, QuoteDocument kind)
{
    const bool confirmation = kind == QuoteDocument::orderConfirmation;
    const std::optional<DocumentLanguage> language = DocumentPlaceholders::language(quote.languageCodeSnapshot());
    const CompanyCountry country = generator.companyCountry();
    const bool swiss = country == CompanyCountry::switzerland;
    // A tax mode that cannot be read counts as regular, which also decides on gross prices just
    // below.
    const TaxMode taxMode = TaxMode::fromRawValue(quote.taxModeRaw()).value_or(TaxMode::regular);
    const bool regular = taxMode == TaxMode::regular;
    // Gross prices hold only under regular taxation; in another mode the stored flag is ignored.
    const bool grossPrices = quote.pricesIncludeVat() && regular;

    PDFDocumentBody body;
    body.header = generator.documentHeader(quote.clientNameSnapshot(), quote.clientAddressSnapshot());

    PDFMetadataBlock& metadata = body.metadata;
    // The name and address come from the quote's snapshots, but the customer number is read from
    // the linked client. Without a client it stays unset.
    if (const Client* client = quote.client())
        metadata.customerNumber = client->customerNumber();
    metadata.customerVATID = quote.clientVATIDSnapshot();
    metadata.country = country;
    metadata.language = language;
    if (confirmation) {
        metadata.title = DocumentLanguage::localizedString(QStringLiteral("AUFTRAGSBESTÄTIGUNG"), language);
        metadata.numberKind = PDFMetadataBlock::NumberKind::orderConfirmation;
        metadata.documentNumber = quote.orderConfirmationNumber().value_or(QString());
        // A confirmation without a date of its own takes the quote's date.
        metadata.documentDate = quote.orderConfirmationDate().value_or(quote.quoteDate());
        // A stored empty reference stays empty; only a missing one is none.
        if (const std::optional<QString> reference = quote.purchaseOrderReference())
            metadata.purchaseOrderReference = reference->trimmed();
        metadata.contractReference = quote.contractReferenceText();
        // The source line is built around the quote's number, so a quote without one names no
        // source.
        if (!quote.quoteNumber().isEmpty())
            metadata.source = PDFMetadataBlock::Source { PDFMetadataBlock::SourceKind::quote,
                PDFMetadataBlock::correctedInvoiceLine(quote.quoteNumber(), quote.quoteDate(), language) };
        if (const std::optional<Date> delivery = quote.deliveryDate())
            metadata.goodsDelivery = PDFMetadataBlock::GoodsDelivery { false, *delivery };
    } else {
        metadata.title = DocumentLanguage::localizedString(QStringLiteral("ANGEBOT"), language);
        metadata.numberKind = PDFMetadataBlock::NumberKind::quote;
        metadata.documentNumber = quote.quoteNumber();
        metadata.documentDate = quote.quoteDate();
        metadata.validUntil = quote.validUntilDate();
    }

    // The confirmation lists the ordered lines only. The amounts and the discount below follow the
    // same flag, or the table would not add up to the totals.
    body.lineItemTable = generator.pricedTable(confirmation ? PDFLineItemData::rows(quote.orderedLineItems(), grossPrices)
                                                            : PDFLineItemData::rows(quote, grossPrices),
        regular, grossPrices, language);

    const EInvoiceAmounts amounts
        = confirmation ? QuoteAmountRules::orderConfirmationTotals(quote) : EInvoiceAmounts::forQuote(quote);
    const Quote::Discount discount = confirmation
        ? quote.orderConfirmationDiscount()
        : Quote::Discount { quote.discountIsPercentage(), quote.discountValue() };
    // The sums are taken over from the amounts; the assignments that follow add how they are
    // labelled, taxed and formatted.
    PDFTotalsBlock totals = PDFTotalsBlock::fromAmounts(amounts);
    totals.taxMode = taxMode;
    totals.exemptionNote = quote.exemptionNoteText(language);
    totals.country = country;
    totals.pricesIncludeVat = grossPrices;
    totals.discountIsPercentage = discount.isPercentage;
    totals.discountValue = discount.value;
    totals.discountLabel = quote.discountLabel();
    totals.language = language;
    // The locale depends on language and country together, so it cannot be derived from the
    // language alone.
    totals.numberFormatter = PDFNumberFormatter::decimal(PDFNumberFormat::localeIdentifier(language, country), 2, 2);
    body.totals = totals;

    // The labour-cost share for the German tax deduction of household services.
    if (country == CompanyCountry::germany) {
        // Stays empty unless the document has labour costs in the lines it prints. Quote and
        // confirmation are asked separately, since a quote may have such lines of which none was
        // ordered.
        std::optional<double> laborCost;
        if (confirmation && quote.hasOrderedLaborCostLines()) {
            laborCost = quote.orderConfirmationLaborCost();
        } else if (!confirmation && quote.hasLaborCostLines()) {
            const DocumentTotals computed = quote.computedTotals();
            // The share is reduced along with the document's totals, starting from the net labour
            // costs per VAT rate, and rounded to cents once at the end. Rounding each rate first
            // could shift the sum by a cent.
            laborCost = Money::roundedToCents(
                computed.totalAfterRateReductions(quote.laborCostNetByRate(), computed.taxExempt));
        }
        // Tests whether there is a value, not whether it is above zero: a share of 0.00 would
        // still be printed.
        if (laborCost)
            body.laborCostNote = DocumentLanguage::localizedFormat(QStringLiteral("pdf.laborCostIncludedQuote"),
                language, { generator.formatAmount(*laborCost, language) });
    }

    // Has to come before the delivery address, because the assignment replaces the extras as a
    // whole.
    body.extras = generator.quoteExtras(quote, language);
    if (confirmation) {
        // The address is stored as JSON; one that cannot be read or is empty prints no line. The
        // company's country goes along for the wording of the line, or none without a company.
        if (const std::optional<DeliveryAddress> address = DeliveryAddress::fromJson(quote.deliveryAddressJSON());
            address && !address->isEmpty())
            body.extras.deliveryAddressLine
                = std::pair { DocumentLanguage::localizedString(QStringLiteral("pdf.deliveryAddress"), language),
                      address->printedLine(generator.company ? std::optional(generator.company->country()) : std::nullopt,
                          language) };
    }

    const std::optional<DocumentPlaceholders::Recipient> recipient = DocumentPlaceholders::recipient(quote.client());
    // The placeholders in the notes are filled from the context of the same kind of document, so a
    // confirmation's note is not filled from the quote's context.
    const DocumentPlaceholderContext context = confirmation ? DocumentPlaceholders::orderConfirmationContext(quote, swiss)
                                                            : DocumentPlaceholders::quoteContext(quote, swiss);
    const std::optional<QString> headerNote = confirmation ? quote.orderConfirmationHeaderNote() : quote.headerNote();
    const std::optional<QString> footerNote = confirmation ? quote.orderConfirmationFooterNote() : quote.footerNote();
    // A missing note leaves the body's text at its default, while a note that is present but empty
    // still goes through the replacement.
    if (headerNote)
        body.headerText = DocumentPlaceholderContext::apply(*headerNote, recipient, language, context);
    if (footerNote)
        body.closingText = DocumentPlaceholderContext::apply(*footerNote, recipient, language, context);
    return body;
}

} // namespace

// Used for both kinds of document. The flat-rate note depends on the company's country, and
// without one the extras stay empty.
PDFDocumentExtras PDFGenerator::quoteExtras(const Quote& quote, std::optional<DocumentLanguage> language) const
{
    PDFDocumentExtras extras;
    if (const std::optional<QString> note = quote.flatRateNotes(companyCountry(), language))
        extras.notesAfterPayments.append(*note);
    return extras;
}

PDFDocumentBody PDFGenerator::quoteBody(const Quote& quote) const
{
    return quoteDocumentBody(*this, quote, QuoteDocument::quote);
}

PDFDocumentBody PDFGenerator::orderConfirmationBody(const Quote& quote) const
{
    return quoteDocumentBody(*this, quote, QuoteDocument::orderConfirmation);
}

Result<QByteArray> PDFGenerator::makeQuotePDF(const Quote& quote) const
{
    const PDFDocumentBody body = quoteBody(quote);
    // The renderer gets its language from the same snapshot as the body, so that the texts it
    // draws itself match those already in the body.
    const std::unique_ptr<PDFTemplateRenderer> renderer
        = makeRenderer(DocumentPlaceholders::language(quote.languageCodeSnapshot()));
    return PDFDocumentFlow::drawBody(*renderer, body);
}

Result<QByteArray> PDFGenerator::makeOrderConfirmationPDF(const Quote& quote) const
{
    // The quote is only read here: a missing confirmation number is printed as an empty text and
    // is not assigned.
    const PDFDocumentBody body = orderConfirmationBody(quote);
    const std::unique_ptr<PDFTemplateRenderer> renderer
        = makeRenderer(DocumentPlaceholders::language(quote.languageCodeSnapshot()));
    return PDFDocumentFlow::drawBody(*renderer, body);
}
