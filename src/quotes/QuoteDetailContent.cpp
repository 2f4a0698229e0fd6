// The read-only content of the quote detail.
#include "quotes/QuoteDetailContent.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "format/DateFormatting.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "numbering/DocumentPlaceholders.h"
#include "payments/MarginScheme.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/DocumentTotals.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"
#include "tax/TaxRegion.h"

namespace {

using LocalizedStrings::text;

// Builds the rows and texts of the quote detail as finished strings. Line rows, discount and
// margin rows, the legal note and the header and footer texts come from InvoiceDocumentBody; the
// code here supplies the quote's values and adds the rows of its own. Details, totals and texts
// all take the country from one helper, so a missing profile is treated alike in each. Rows appear
// in the order they are appended.
QuoteDetailContent::SummaryRow quoteContentSecondary(const QString& label, double value)
{
    return { .label = label, .value = CurrencyStore::format(value), .isSecondary = true };
}

} // namespace

QString QuoteDetailContent::dateText(const Date& date)
{
    return DateFormatting::germanDate(date);
}

CompanyCountry QuoteDetailContent::country(const CompanyProfile* company)
{
    return company ? CompanyCountry::fromStored(company->country()) : CompanyCountry(CompanyCountry::germany);
}

QList<QuoteDetailContent::InfoRow> QuoteDetailContent::detailRows(const Quote& quote, const CompanyProfile* company)
{
    QList<InfoRow> rows;
    rows.append({ .label = text("Angebotsnr."), .value = quote.displayNumber(), .isMono = true });
    rows.append(InfoRow::divider());
    rows.append({ .label = text("Angebotsdatum"), .value = dateText(quote.quoteDate()) });
    rows.append({ .label = text("Gültig bis"), .value = dateText(quote.validUntilDate()) });
    // An absent reference adds no row at all, so no label stands without a value.
    if (const std::optional<QString> reference = quote.purchaseOrderReferenceText())
        rows.append({ .label = text("Bestellnummer"), .value = *reference });
    if (const std::optional<QString> contract = quote.contractReferenceText())
        rows.append({ .label = text("Vertragsnummer"), .value = *contract });
    rows.append(InfoRow::divider());
    rows.append({ .label = text("Besteuerung"), .value = TaxMode::fromStored(quote.taxModeRaw()).displayName(country(company)) });
    return rows;
}

QList<QuoteDetailContent::LineRow> QuoteDetailContent::lineRows(const Quote& quote)
{
    return InvoiceDocumentBody::lineRows(quote.sortedLineItems(), [](const QuoteLineItem& item) {
        // Trimming only tests for blanks: a description of spaces becomes a null string, while "
        // Holz " keeps its spaces.
        const QString description = item.itemDescription().value_or(QString());
        return LineRow { .name = item.name(),
            .description = description.trimmed().isEmpty() ? QString() : description,
            .quantity = InvoiceDocumentBody::quantityText(item.quantity(), item.unit()),
            .price = CurrencyStore::format(item.unitPrice()),
            .total = CurrencyStore::format(item.displayAmount()),
            .notOrdered = item.notOrdered() };
    });
}

int QuoteDetailContent::positionCount(const Quote& quote)
{
    return InvoiceDocumentBody::positionCount(quote.sortedLineItems());
}

QuoteDetailContent::Totals QuoteDetailContent::totals(const Quote& quote, const CompanyProfile* company)
{
    Totals totals;
    const EInvoiceAmounts amounts = EInvoiceAmounts::forQuote(quote);
    const CompanyCountry companyCountry = country(company);
    const TaxMode mode = TaxMode::fromStored(quote.taxModeRaw());
    // The discount rows come from freshly computed amounts, while net, VAT and gross below are the
    // values stored on the quote. They agree only as long as each save writes the totals along
    // with the lines.
    totals.rows.append(InvoiceDocumentBody::discountRows(amounts, quote.discountLabel()));
    // Net is hidden under a margin scheme, VAT in every mode but regular. An exempt quote outside
    // the scheme therefore shows net and gross with no tax row between them.
    if (!mode.isMarginScheme())
        totals.rows.append({ .label = text("Netto"), .value = CurrencyStore::format(quote.netTotal()) });
    if (mode == TaxMode::regular) {
        // The region's own word for the tax: "MWST" for a Swiss company, as on its invoices.
        const TaxRegion region = company ? company->taxRegion() : TaxRegion(TaxRegion::germany);
        totals.rows.append(
            quoteContentSecondary(region.taxWord(DocumentLanguage::interfaceLanguage()), quote.vatTotal()));
    }
    totals.rows.append(SummaryRow::divider());
    totals.rows.append({ .label = text("Gesamtbetrag"), .value = CurrencyStore::format(quote.grossTotal()), .isTotal = true });
    // With lines left out of the order two total rows appear: the gross of the whole quote, then
    // that of the ordered lines.
    if (quote.hasUnorderedLines()) {
        // The gross of the ordered lines: what an order confirmation of this quote would carry.
        totals.rows.append({ .label = text("Auftragssumme"),
            .value = CurrencyStore::format(QuoteAmountRules::orderedGross(quote)),
            .isTotal = true });
    }
    totals.rows.append(InvoiceDocumentBody::marginRows(MarginScheme::forQuote(quote, companyCountry)));
    if (std::optional<QString> note = InvoiceDocumentBody::legalNote(mode, companyCountry, quote.exemptionNoteText(std::nullopt)))
        totals.notes.append(*note);
    // An empty flat-rate note is dropped as well as a missing one, so no blank entry joins the
    // notes.
    if (std::optional<QString> flat = quote.flatRateNotes(companyCountry, std::nullopt); flat && !flat->isEmpty())
        totals.notes.append(*flat);
    return totals;
}

QuoteDetailContent::Deposits QuoteDetailContent::deposits(const Quote& quote, const QList<Invoice*>& depositInvoices)
{
    Deposits result;
    for (const Invoice* deposit : depositInvoices) {
        // The list may contain cancelled deposits; they are skipped here, so callers need not
        // filter first.
        if (deposit->statusRaw() != QLatin1String("cancelled"))
            result.sum += deposit->grossTotal();
    }
    const bool unordered = quote.hasUnorderedLines();
    const double reference = QuoteAmountRules::referenceGross(quote);
    // The margin absorbs rounding noise in the summed doubles. Against a reference of 1190.00,
    // deposits of 1190.00 give no warning and 1190.01 do.
    if (result.sum - reference > 0.005)
        result.warning = unordered ? text("Die Abschläge übersteigen die Auftragssumme.")
                                   : text("Die Abschläge übersteigen die Angebotssumme.");
    return result;
}

QuoteDetailContent::Billed QuoteDetailContent::billed(const Quote& quote)
{
    Billed result;
    const qlonglong invoiced = quote.invoicedBillableLineItems().size();
    // The first number selects the plural form, the list fills the placeholders: three billed
    // lines out of five read "3 von 5".
    result.billedLines = LocalizedStrings::plural(
        QStringLiteral("%lld von %lld"), double(invoiced), { invoiced, qlonglong(quote.billableLineItems().size()) });
    const QList<QuoteLineItem*> open = quote.openBillableLineItems();
    // With nothing open the row stays unset, which differs from a row showing zero.
    if (!open.isEmpty()) {
        // The totals are those of the whole quote, and only the nets of the open lines are put
        // through them. The open amount thus follows the quote's own reductions and tax treatment
        // instead of adding up bare line prices.
        const DocumentTotals totals = quote.computedTotals();
        const double amount
            = Money::roundedToCents(totals.totalAfterRateReductions(Quote::rateNets(open), totals.taxExempt));
        // Only regular taxation gets the label with "brutto"; the amount in the other modes
        // carries no VAT.
        const bool regular = TaxMode::fromStored(quote.taxModeRaw()) == TaxMode::regular;
        result.open = quoteContentSecondary(text(regular ? "Noch offen (brutto)" : "Noch offen"), amount);
    }
    return result;
}

QList<QuoteDetailContent::TextBlock> QuoteDetailContent::texts(const Quote& quote, const CompanyProfile* company)
{
    // The notes are passed on unfilled, together with the client, the language stored on the quote
    // and the values for the placeholders. The Swiss flag comes from the company's country, so it
    // is false without a profile.
    return InvoiceDocumentBody::texts(quote.headerNote(), quote.footerNote(), quote.client(), quote.languageCodeSnapshot(),
        DocumentPlaceholders::quoteContext(quote, country(company) == CompanyCountry::switzerland));
}
