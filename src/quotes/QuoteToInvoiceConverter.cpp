// Invoices made from a quote: header, lines, discount, notes and totals of the new draft, and the
// marks on the quote, all under one change snapshot.
#include "quotes/QuoteToInvoiceConverter.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "invoices/LineItemRules.h"
#include "format/DateFormatting.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/DepositDeduction.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "payments/PaymentAllocation.h"
#include "pdf/render/PDFNumberFormatter.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CompanyCountry.h"
#include "tax/DeliveryAddress.h"
#include "tax/OperationNature.h"
#include "tax/TextTrimming.h"

#include <QSet>

#include <cmath>

namespace {

// Turns a quote into draft invoices of the standard, deposit and final kind. Each operation hands
// a build closure to a frame that takes a snapshot of the context, runs the closure and saves, so
// the new invoice and the marks on the quote stand or fall together. Inside a closure the order is
// header, discount, lines, then totals, because the totals are computed from what the invoice
// holds by then. Full and final invoices share one builder for the ordered lines, while partial
// and deposit invoices add their own lines to the same header.
bool readsAsAccepted(const Quote& quote)
{
    const std::optional<QuoteStatus> status = quote.status();
    return status && *status == QuoteStatus::accepted;
}

QString dateText(const Date& date, std::optional<DocumentLanguage> language)
{
    return DateFormatting::numericDate(date, language ? std::optional(language->rawValue()) : std::nullopt);
}

QString text(const char* key, std::optional<DocumentLanguage> language, const QVariantList& arguments = {})
{
    const QString k = QString::fromUtf8(key);
    return arguments.isEmpty() ? DocumentLanguage::localizedString(k, language)
                               : DocumentLanguage::localizedFormat(k, language, arguments);
}

bool isSwiss(const CompanyProfile& company)
{
    return company.companyCountry() == CompanyCountry::switzerland;
}

} // namespace

// The context is held as a plain pointer and not owned, so it must outlive the converter. The
// clock is called anew in each action, not once here.
QuoteToInvoiceConverter::QuoteToInvoiceConverter(ObjectContext& viewContext, std::function<Date()> now)
    : m_context(&viewContext), m_now(std::move(now))
{
}

Error QuoteToInvoiceConverter::partialInvoiceError(PartialInvoiceError)
{
    // The argument is unnamed because the enum has a single case; a second case would come out
    // with this same text and code 1.
    return Error::rule(QStringLiteral("Bitte mindestens eine offene Position auswählen."),
        QString::fromLatin1(partialInvoiceErrorDomain), 1);
}

// ---- Frame --------------------------------------------------------------------------------------

Result<Invoice*> QuoteToInvoiceConverter::run(Quote& quote, const std::function<Result<Invoice*>()>& build) const
{
    // Checked before the snapshot and before the closure runs, so a quote with stale lines is
    // refused with nothing to undo.
    if (const std::optional<QString> warning = QuoteAmountRules::staleLineItemsWarning(quote))
        return SaveFailure(SaveFailure::Cause::Rule, *warning).toError();
    return buildAndSave(build);
}

// The closure may insert objects and change the quote freely, since everything it does lies after
// the snapshot. It must not save on its own, or part of the work would be stored before the
// outcome of the rest is known.
Result<Invoice*> QuoteToInvoiceConverter::buildAndSave(const std::function<Result<Invoice*>()>& build) const
{
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    Result<Invoice*> built = build();
    if (!built) {
        m_context->rollBack(snapshot);
        return built.error();
    }
    const Status saved = m_context->saveIfChanged();
    if (!saved) {
        // A failed save needs the same rollback as a failed build: without it the unsaved invoice
        // and the changed quote would stay in the context and could go out with the next save.
        m_context->rollBack(snapshot);
        return saved.error();
    }
    return built;
}

// ---- Building blocks ----------------------------------------------------------------------------

Invoice* QuoteToInvoiceConverter::makeInvoiceHeader(Quote& quote, const CompanyProfile& company, DocumentType type) const
{
    auto* invoice = m_context->insert<Invoice>();
    // The clock is read once here, so invoice date, delivery date and due date start from the same
    // moment even around midnight.
    const Date now = m_now();
    Client* client = quote.client();

    invoice->setCompanyID(CompanyScope::fromCompanyID(quote.companyID()).companyID());
    invoice->setDocumentType(type);

    // The same term is stored and added to the invoice date below; with 14 days, an invoice of the
    // 1st falls due on the 15th.
    const int term = LineItemRules::defaultPaymentTermDays(client, &company);
    invoice->setPaymentTermDays(term);

    invoice->setClient(client);
    // Name, address and VAT ID are copied from the quote's snapshots, so the invoice names the
    // client as the quote did. The two IDs after them are read from the live client and stay empty
    // without one.
    invoice->setClientNameSnapshot(quote.clientNameSnapshot());
    invoice->setClientAddressSnapshot(quote.clientAddressSnapshot());
    invoice->setClientVATIDSnapshot(quote.clientVATIDSnapshot());
    invoice->setClientLeitwegIDSnapshot(client ? client->leitwegID() : std::nullopt);
    invoice->setClientSiretSnapshot(client ? client->siret() : std::nullopt);
    // The client's present language wins over the one the quote was written in; the quote's is
    // used when there is no client or the client has none set.
    invoice->setLanguageCodeSnapshot(
        client && client->languageCode() ? client->languageCode() : quote.languageCodeSnapshot());
    invoice->applyDirectDebit(client, &company);

    // The tax settings come from the quote and not from the company, so a company setting changed
    // since then does not alter how the quoted prices are taxed.
    invoice->setTaxModeRaw(quote.taxModeRaw());
    invoice->setFlatRateSchemeRaw(quote.flatRateSchemeRaw());
    // An exemption reason is stored only when the quote has exempt lines. The quote's own reason
    // goes first, the company's is the fallback.
    if (quote.hasTaxExemptLines())
        invoice->setVatExemptionRaw(quote.vatExemptionRaw() ? quote.vatExemptionRaw() : company.vatExemptionRaw());
    else
        invoice->setVatExemptionRaw(std::nullopt);
    invoice->setPricesIncludeVat(quote.pricesIncludeVat());

    invoice->setInvoiceDate(now);
    invoice->setDueDate(now.addingDays(term));
    // A deposit is billed before the delivery, so it gets neither a delivery date here nor a
    // delivery address below.
    if (type != DocumentType::deposit)
        invoice->setDeliveryDate(now);

    // This link is what makeFinalInvoice relies on when it looks up the deposits by the quote's
    // ID.
    invoice->setSourceQuoteID(quote.id());
    invoice->setQuoteReference(quote.quoteNumber().isEmpty() ? std::nullopt : std::optional(quote.quoteNumber()));
    invoice->setOrderConfirmationReference(TextTrimming::nonEmptyTrimmed(quote.orderConfirmationNumber()));
    if (const std::optional<QString> reference = TextTrimming::nonEmptyTrimmed(quote.purchaseOrderReference()))
        invoice->setPurchaseOrderReference(reference);
    if (const std::optional<QString> contract = quote.inheritedContractReference(*m_context))
        invoice->setContractReference(contract);
    if (type != DocumentType::deposit) {
        // The address is parsed and written out again instead of copied as text, so stored JSON
        // that gives no address becomes an empty field.
        const std::optional<DeliveryAddress> address = DeliveryAddress::fromJson(quote.deliveryAddressJSON());
        invoice->setDeliveryAddressJSON(address ? address->jsonString() : std::nullopt);
    }
    if (company.companyCountry() == CompanyCountry::france) {
        invoice->setOperationNature(company.defaultOperationNature());
        invoice->setVatOnDebits(company.vatOnDebits());
    }
    return invoice;
}

// Copies one quote line into a new invoice line and attaches it to the invoice. The caller chooses
// the position and, for partial invoices, marks the source line; the quote line itself is not
// changed here.
InvoiceLineItem* QuoteToInvoiceConverter::copyLine(const QuoteLineItem& line, Invoice& invoice, int position) const
{
    auto* copy = m_context->insert<InvoiceLineItem>();
    copy->setName(line.name());
    copy->setUnit(line.unit());
    copy->setQuantity(line.quantity());
    copy->setUnitPrice(line.unitPrice());
    copy->setVatRate(line.vatRate());
    copy->setVatCategoryRaw(line.vatCategoryRaw());
    copy->setItemDescription(line.itemDescription());
    copy->setCatalogItemID(line.catalogItemID());
    copy->setItemType(line.itemType());
    copy->setDiscountValue(line.discountValue());
    copy->setDiscountIsPercentage(line.discountIsPercentage());
    copy->setIsLaborCost(line.isLaborCost());
    copy->setPurchasePriceValue(line.purchasePriceValue());
    copy->setPosition(position);
    copy->setInvoice(&invoice);
    return copy;
}

namespace {

// Must run after the lines and the discount are set, as later changes to them would not reach the
// stored totals. Gross is the sum of the two stored figures, so net 100 and VAT 19 give exactly
// 119.
void applyTotals(Invoice& invoice)
{
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    const double net = amounts.taxBasisTotal();
    const double vat = amounts.taxTotal();
    invoice.setNetTotal(net);
    invoice.setVatTotal(vat);
    invoice.setGrossTotal(net + vat);
}

} // namespace

// Shared by convert and makeFinalInvoice. Lines the customer did not order are left out, which
// affects both the discount and the numbering below.
Invoice* QuoteToInvoiceConverter::makeOrderedInvoice(Quote& quote, const CompanyProfile& company, DocumentType type) const
{
    Invoice* invoice = makeInvoiceHeader(quote, company, type);
    const bool unordered = quote.hasUnorderedLines();
    // A percentage scales with the lines that remain: 10 % takes 100 off 1000 and 60 off 600. A
    // fixed amount was granted on the whole quote, so with unordered lines it is dropped to 0
    // instead of being taken in full from a smaller sum.
    if (unordered) {
        const bool percentage = quote.discountIsPercentage() && quote.discountValue() > 0;
        invoice->setDiscountValue(percentage ? quote.discountValue() : 0);
        invoice->setDiscountIsPercentage(percentage);
        invoice->setDiscountLabel(percentage ? quote.discountLabel() : std::nullopt);
    } else {
        invoice->setDiscountValue(quote.discountValue());
        invoice->setDiscountIsPercentage(quote.discountIsPercentage());
        invoice->setDiscountLabel(quote.discountLabel());
    }
    invoice->setHeaderNote(quote.headerNote());
    invoice->setFooterNote(quote.footerNote());
    int next = 1;
    // Left-out lines would leave gaps, so positions 1, 3 and 4 become 1, 2 and 3. With every line
    // ordered the quote's positions are kept as they are.
    for (const QuoteLineItem* line : quote.orderedLineItems())
        copyLine(*line, *invoice, unordered ? next++ : line->position());
    applyTotals(*invoice);
    return invoice;
}

// ---- Operations ---------------------------------------------------------------------------------

Result<Invoice*> QuoteToInvoiceConverter::convert(Quote& quote, const CompanyProfile& company) const
{
    // The marks on the quote are set inside the closure so that a failed save also takes back the
    // status and the link to the invoice.
    return run(quote, [&]() -> Result<Invoice*> {
        Invoice* invoice = makeOrderedInvoice(quote, company, DocumentType::standard);
        quote.setStatusRaw(QuoteStatus(QuoteStatus::accepted).rawValue());
        quote.setConvertedToInvoiceID(invoice->id());
        quote.setUpdatedAt(m_now());
        return invoice;
    });
}

// Works in two stages: first the selection is filtered without touching anything, then the invoice
// is built from what was kept. The list may hold duplicates or lines of another quote; both drop
// out in the filter.
Result<Invoice*> QuoteToInvoiceConverter::makePartialInvoice(
    Quote& quote, const CompanyProfile& company, const QList<QuoteLineItem*>& lines) const
{
    if (const std::optional<QString> warning = QuoteAmountRules::staleLineItemsWarning(quote))
        return SaveFailure(SaveFailure::Cause::Rule, *warning).toError();
    QSet<const QuoteLineItem*> chosen;
    for (const QuoteLineItem* line : lines)
        chosen.insert(line);
    QList<QuoteLineItem*> kept;
    bool billable = false;
    // Walks the quote's ordered lines and not the caller's list, so the invoice follows the
    // quote's order whatever order the lines were picked in.
    for (QuoteLineItem* line : quote.orderedLineItems()) {
        if (!chosen.contains(line))
            continue;
        const bool isText = line->itemType() == QLatin1String("text");
        // A standard line that already carries an invoice ID is skipped, which keeps it from being
        // billed twice. Choosing a text line, an open line and a billed one keeps the first two.
        const bool isOpenStandard = line->itemType() == QLatin1String("standard") && !line->invoicedInvoiceID();
        if (isText || isOpenStandard)
            kept.append(line);
        // Text lines have no amount to bill, so a selection of text lines alone is refused.
        billable = billable || isOpenStandard;
    }
    if (!billable)
        return partialInvoiceError(PartialInvoiceError::noBillableSelection);

    // The quote was checked for stale lines above, before the selection.
    return buildAndSave([&]() -> Result<Invoice*> {
        Invoice* invoice = makeInvoiceHeader(quote, company, DocumentType::standard);
        // Only a percentage discount is carried over. A fixed amount belongs to the whole quote
        // and would otherwise be taken off again on each partial invoice.
        if (quote.discountValue() > 0 && quote.discountIsPercentage()) {
            invoice->setDiscountValue(quote.discountValue());
            invoice->setDiscountIsPercentage(true);
            invoice->setDiscountLabel(quote.discountLabel());
        }
        invoice->setHeaderNote(quote.headerNote());
        invoice->setFooterNote(quote.footerNote());
        int position = 1;
        for (QuoteLineItem* line : kept) {
            copyLine(*line, *invoice, position++);
            // Text lines are not marked, so the same heading or remark can be chosen again for a
            // later partial invoice.
            if (line->itemType() == QLatin1String("standard"))
                line->setInvoicedInvoiceID(invoice->id());
        }
        applyTotals(*invoice);
        if (!readsAsAccepted(quote))
            quote.setStatusRaw(QuoteStatus(QuoteStatus::accepted).rawValue());
        // Asked only after the loop has set its marks, since the lines billed just now must no
        // longer count as open. While open lines remain, the quote is not linked to an invoice as
        // converted.
        if (quote.openBillableLineItems().isEmpty())
            quote.setConvertedToInvoiceID(invoice->id());
        quote.setUpdatedAt(m_now());
        return invoice;
    });
}

// Bills the ordered lines in full and records the deposits as deductions beside them. The stored
// totals are computed in makeOrderedInvoice, before the deductions are set, and are not recomputed
// here.
Result<Invoice*> QuoteToInvoiceConverter::makeFinalInvoice(Quote& quote, const CompanyProfile& company) const
{
    return run(quote, [&]() -> Result<Invoice*> {
        Invoice* invoice = makeOrderedInvoice(quote, company, DocumentType::finalInvoice);
        QList<Invoice*> kept;
        QList<DepositDeduction> deductions;
        for (Invoice* deposit : Invoice::depositsOfQuote(quote.id(), *m_context)) {
            if (!deductsDeposit(*deposit))
                continue;
            kept.append(deposit);
            deductions.append(InvoicePaymentRules::depositDeduction(*deposit));
        }
        invoice->setDepositDeductions(deductions);
        // Settling runs in a second pass, after the deductions have been read and stored, so each
        // deduction is taken from a deposit that this action has not yet changed.
        for (Invoice* deposit : kept)
            InvoicePaymentLedger::settleDeposits(*deposit, *invoice);
        quote.setStatusRaw(QuoteStatus(QuoteStatus::accepted).rawValue());
        quote.setConvertedToInvoiceID(invoice->id());
        quote.setUpdatedAt(m_now());
        return invoice;
    });
}

// Builds the lines from the allocation and not from the quote's lines. With quantity 1 and no
// discount, a line's amount is the unit price of its part. The quote becomes accepted but is not
// linked as converted, because the work itself is still to be billed.
Result<Invoice*> QuoteToInvoiceConverter::makeDepositInvoice(
    Quote& quote, const CompanyProfile& company, const QuoteDepositAllocation& allocation) const
{
    return run(quote, [&]() -> Result<Invoice*> {
        Invoice* invoice = makeInvoiceHeader(quote, company, DocumentType::deposit);
        invoice->setDiscountValue(0);
        invoice->setDiscountIsPercentage(false);
        const std::optional<DocumentLanguage> language = invoice->documentLanguage();
        const bool swiss = isSwiss(company);
        const bool exemptLines = quote.hasTaxExemptLines();
        int position = 1;
        for (const QuoteDepositAllocation::Part& part : allocation.parts) {
            // A single part can be named after the whole order. Several parts differ by tax rate,
            // so each names its rate; rates are fractions, hence 0.19 * 100 for "19".
            const QString target = allocation.parts.size() == 1
                ? depositTargetText(quote, language)
                : text("deposit.target.ratedServices", language, { depositNumberText(part.rate * 100, language, swiss) });
            // A fixed gross deposit is described as an amount, other modes by their percentage.
            // The mode's value is already in percent, unlike the rate: 30 means 30 %.
            const QString name = allocation.mode.kind == QuoteDepositAllocation::Mode::Kind::fixedGross
                ? text("deposit.line.amount", language, { target })
                : text("deposit.line.percent", language,
                      { depositNumberText(allocation.mode.value, language, swiss), target });
            auto* line = m_context->insert<InvoiceLineItem>();
            line->setPosition(position++);
            line->setName(name);
            line->setUnit(text("Pauschal", language));
            line->setQuantity(1);
            line->setUnitPrice(part.unitPrice);
            line->setVatRate(allocation.taxExempt ? 0 : part.rate);
            // "E" is the e-invoice category for exempt from tax. It is set when a zero-rate part
            // stems from a quote with exempt lines, as the rate alone does not tell exempt from
            // zero-rated.
            if (!allocation.taxExempt && part.rate == 0 && exemptLines)
                line->setVatCategoryRaw(QStringLiteral("E"));
            line->setInvoice(invoice);
        }
        invoice->setHeaderNote(depositHeaderText(quote, language));
        invoice->setFooterNote(company.invoiceFooterNote(DocumentType::deposit, quote.client()));
        applyTotals(*invoice);
        // An accepted quote keeps its stored status text; the status is written only when it does
        // not read as accepted.
        if (!readsAsAccepted(quote))
            quote.setStatusRaw(QuoteStatus(QuoteStatus::accepted).rawValue());
        quote.setUpdatedAt(m_now());
        return invoice;
    });
}

bool QuoteToInvoiceConverter::deductsDeposit(const Invoice& deposit)
{
    if (deposit.storedDocumentType() != DocumentType(DocumentType::deposit))
        return false;
    // A status that cannot be read counts as not deductible, the same as a draft.
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(deposit.statusRaw());
    if (!status
        || (*status != DocumentStatus::sent && *status != DocumentStatus::paid && *status != DocumentStatus::overdue))
        return false;
    if (deposit.isTrashed() || deposit.settledByFinalInvoiceID())
        return false;
    // Being sent is not enough: a deposit without any receipt would lower the final invoice by
    // money that never came in.
    return !PaymentAllocation::receipts(deposit).isEmpty();
}

// ---- Texts of deposit invoices --------------------------------------------------------------------

QString QuoteToInvoiceConverter::depositTargetText(const Quote& quote, std::optional<DocumentLanguage> language)
{
    // The order confirmation's number goes first, then the quote's number, and the quote's date
    // when neither exists. A number of blanks counts as none for the order confirmation.
    // depositHeaderText follows the same sequence, so both texts name the same document.
    if (const std::optional<QString> order = TextTrimming::nonEmptyTrimmed(quote.orderConfirmationNumber()))
        return text("deposit.target.orderNumbered", language, { *order });
    if (!quote.quoteNumber().isEmpty())
        return text("deposit.target.quoteNumbered", language, { quote.quoteNumber() });
    return text("deposit.target.quoteDated", language, { dateText(quote.quoteDate(), language) });
}

QString QuoteToInvoiceConverter::depositHeaderText(const Quote& quote, std::optional<DocumentLanguage> language)
{
    if (const std::optional<QString> order = TextTrimming::nonEmptyTrimmed(quote.orderConfirmationNumber())) {
        // A confirmation number may exist without a date; the quote's date then stands in.
        const Date date = quote.orderConfirmationDate().value_or(quote.quoteDate());
        return text("deposit.header.orderNumbered", language, { *order, dateText(date, language) });
    }
    if (!quote.quoteNumber().isEmpty())
        return text("deposit.header.numbered", language, { quote.quoteNumber(), dateText(quote.quoteDate(), language) });
    return text("deposit.header.dated", language, { dateText(quote.quoteDate(), language) });
}

// Whole values below a million are printed as plain digits without grouping; others go through the
// locale's formatter, with a plain two-decimal form as last resort.
QString QuoteToInvoiceConverter::depositNumberText(double value, std::optional<DocumentLanguage> language, bool swissCompany)
{
    const double whole = std::round(value);
    // The comparison is exact, so 0.07 * 100, which is 7.000000000000001 as a double, misses this
    // branch and is left to the formatter's rounding. The size limit also keeps the cast to an
    // integer in range.
    if (value == whole && std::fabs(whole) < 1'000'000)
        return QString::number(static_cast<qint64>(whole));
    // Without a document language German is assumed, and the company's country decides between
    // Swiss and German number style.
    const QString locale = language ? language->localeIdentifier(swissCompany)
                                    : (swissCompany ? QStringLiteral("de_CH") : QStringLiteral("de_DE"));
    if (const std::optional<QString> formatted = PDFNumberFormatter::decimal(locale, 0, 2).text(value))
        return *formatted;
    return QString::number(value, 'f', 2);
}
