// The entity Quote.
#include "model/Quote.h"

#include "model/Client.h"
#include "model/DocumentExemptionNote.h"
#include "model/DocumentLine.h"
#include "model/DuplicateNumbers.h"
#include "model/Invoice.h"
#include "model/QuoteLineItem.h"

#include "company/scope/CompanyScope.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "numbering/vocabulary/DocumentType.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/FlatRateScheme.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"
#include "tax/TextTrimming.h"

#include <QDateTime>

#include <algorithm>

// Narrows a quote's lines step by step, computes totals from the selections, and derives the
// quote's state from its stored fields and linked invoices. Lines go from sorted to ordered to
// billable, and the billable ones split into open and invoiced by their invoice id. Both document
// totals run a selection through rateNets into DocumentTotals, once for the quote as offered and
// once for what was ordered. Locking and manual status changes share the order-confirmation and
// linked-invoice checks.
#define TW_CLASS Quote
TALLWICK_DEFINE_ENTITY(Quote, TALLWICK_QUOTE_PROPERTIES,
    .index({QStringLiteral("companyID"), QStringLiteral("quoteDate")})
    .index({QStringLiteral("quoteNumber")})
    .index({QStringLiteral("companyID"), QStringLiteral("trashedAt IS NOT NULL")})
    .index({QStringLiteral("numberNeedsConfirmation")})
    .index({QStringLiteral("orderConfirmationNeedsConfirmation")})
    .index({QStringLiteral("deliveryNotesNeedConfirmation")})
    .recordName(QStringLiteral("Das Angebot"))
    .dateOnly({QStringLiteral("quoteDate"), QStringLiteral("validUntilDate"),
               QStringLiteral("orderConfirmationDate"), QStringLiteral("deliveryDate")}))
#undef TW_CLASS

void Quote::awakeFromInsert()
{
    setQuoteNumber(QString());
    setStatusRaw(QStringLiteral("draft"));
    setQuoteDate(Date::now());
    // Reads the quote date just set, so it must come after setQuoteDate. A quote created on 1 June
    // is valid until 1 July.
    setValidUntilDate(quoteDate().addingDays(30));
    setClientNameSnapshot(QString());
    setClientAddressSnapshot(QString());
    setTaxModeRaw(QStringLiteral("regular"));
    setPricesIncludeVat(false);
    setDiscountValue(0);
    setDiscountIsPercentage(false);
    setNetTotal(0);
    setVatTotal(0);
    setGrossTotal(0);
    setNumberNeedsConfirmation(false);
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}

bool Quote::appliesAgriculturalFlatRate(CompanyCountry companyCountry) const
{
    return !FlatRateScheme::isExcluded(flatRateSchemeRaw(), TaxMode::fromStored(taxModeRaw()), companyCountry);
}

std::optional<QString> Quote::flatRateNotes(CompanyCountry companyCountry,
                                            std::optional<DocumentLanguage> language) const
{
    if (!appliesAgriculturalFlatRate(companyCountry))
        return std::nullopt;
    // All lines are passed on, including those the client did not order, because the note belongs
    // to the quote as offered.
    return AgriculturalFlatRates::lineNotes(AgriculturalFlatRates::lineRates(lineItems()), language);
}

namespace {

bool isStandardLine(const QuoteLineItem* line)
{
    return DocumentLine::isStandard(line->itemType());
}

// Keeps the incoming order, so a selection made from sorted lines needs no second sort. The result
// holds the same line objects, not copies.
template <typename Condition> QList<QuoteLineItem*> filtered(const QList<QuoteLineItem*>& lines, Condition condition)
{
    QList<QuoteLineItem*> result;
    for (QuoteLineItem* line : lines) {
        if (condition(line))
            result.append(line);
    }
    return result;
}

} // namespace

// ---- Lines and raw values -----------------------------------------------------------------------

QList<QuoteLineItem*> Quote::sortedLineItems() const
{
    return DocumentLine::sortedByPosition(lineItems());
}

std::optional<QuoteStatus> Quote::status() const
{
    return QuoteStatus::fromRawValue(statusRaw());
}

void Quote::setTaxMode(TaxMode mode)
{
    setTaxModeRaw(mode.rawValue());
}

// ---- State --------------------------------------------------------------------------------------

QString Quote::displayNumber() const
{
    const QString number = quoteNumber();
    if (!number.isEmpty())
        return number;
    return LocalizedStrings::text(QStringLiteral("Nr. folgt"));
}

bool Quote::isExpired(const Date& on) const
{
    // A missing or unreadable status is an empty optional, which differs from "sent", so such a
    // quote does not expire.
    if (status() != QuoteStatus::sent)
        return false;
    // Compares days, not moments: a quote valid until 30 June is still open late that evening and
    // expires with 1 July.
    return validUntilDate().localDay() < on.localDay();
}

bool Quote::hasOrderConfirmation() const
{
    // An empty stored number counts like a missing one; the archived data then decides alone.
    const std::optional<QString> number = orderConfirmationNumber();
    if (number && !number->isEmpty())
        return true;
    return orderConfirmationArchiveData().has_value();
}

// ---- Texts and references -----------------------------------------------------------------------

bool Quote::hasTaxExemptLines() const
{
    return hasTaxExemptStandardLines(taxModeRaw(), sortedLineItems());
}

std::optional<QString> Quote::exemptionNoteText(std::optional<DocumentLanguage> language) const
{
    if (!hasTaxExemptLines())
        return std::nullopt;
    return storedExemptionNote(vatExemptionRaw(), language);
}

std::optional<QString> Quote::purchaseOrderReferenceText() const
{
    return TextTrimming::nonEmptyTrimmed(purchaseOrderReference());
}

std::optional<QString> Quote::contractReferenceText() const
{
    return TextTrimming::nonEmptyTrimmed(contractReference());
}

// The quote's own reference wins without a query. Otherwise the invoices that name this quote as
// their source are searched from newest to oldest, and a failed fetch gives none.
std::optional<QString> Quote::inheritedContractReference(ObjectContext& context) const
{
    if (std::optional<QString> own = contractReferenceText())
        return own;
    // A null QVariant stands for a missing value: the invoice must not be trashed and must have
    // some contract reference stored.
    const Predicate madeFromQuote = Predicate::equal(QStringLiteral("sourceQuoteID"), id())
        && Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        && Predicate::notEqual(QStringLiteral("contractReference"), QVariant());
    Result<QList<Invoice*>> found = context.fetch<Invoice>(Invoice::fetchRequest().where(madeFromQuote));
    if (!found)
        return std::nullopt;
    QList<Invoice*> invoices = std::move(found).value();
    std::stable_sort(invoices.begin(), invoices.end(),
        [](const Invoice* a, const Invoice* b) { return a->createdAt() > b->createdAt(); });
    for (const Invoice* invoice : invoices) {
        // The query only rules out missing references. One made of blanks passes it and is skipped
        // here, so an older invoice can still supply the text.
        if (std::optional<QString> reference = invoice->contractReferenceText())
            return reference;
    }
    return std::nullopt;
}

bool Quote::adoptContractReference(const Invoice& invoice)
{
    // The id is wrapped in an optional so that an invoice without a source quote compares as
    // different and is refused.
    if (invoice.sourceQuoteID() != std::optional<QUuid>(id()))
        return false;
    const DocumentType type = invoice.documentType();
    if (type != DocumentType::standard && type != DocumentType::deposit && type != DocumentType::finalInvoice)
        return false;
    // Tests the trimmed text, so a stored reference of blanks counts as none and may be replaced,
    // while a real one is kept.
    if (contractReferenceText())
        return false;
    const std::optional<QString> reference = invoice.contractReferenceText();
    if (!reference)
        return false;
    // Stores the trimmed text, not the invoice's raw value. The change date moves only here, after
    // every refusal has been ruled out.
    setContractReference(*reference);
    setUpdatedAt(Date::now());
    return true;
}

// ---- Line selections ----------------------------------------------------------------------------

QList<QuoteLineItem*> Quote::orderedLineItems() const
{
    return filtered(sortedLineItems(), [](const QuoteLineItem* line) { return !line->notOrdered(); });
}

QList<QuoteLineItem*> Quote::billableLineItems() const
{
    return filtered(orderedLineItems(), isStandardLine);
}

// Together with invoicedBillableLineItems this splits the billable lines without overlap: a line
// is open until it carries an invoice id.
QList<QuoteLineItem*> Quote::openBillableLineItems() const
{
    return filtered(billableLineItems(), [](const QuoteLineItem* line) { return !line->invoicedInvoiceID(); });
}

QList<QuoteLineItem*> Quote::invoicedBillableLineItems() const
{
    return filtered(
        billableLineItems(), [](const QuoteLineItem* line) { return line->invoicedInvoiceID().has_value(); });
}

// Only standard lines count. A line of another type marked as not ordered leaves this false, and
// so leaves a fixed discount in place.
bool Quote::hasUnorderedLines() const
{
    const QList<QuoteLineItem*> lines = sortedLineItems();
    return std::any_of(lines.cbegin(), lines.cend(),
        [](const QuoteLineItem* line) { return isStandardLine(line) && line->notOrdered(); });
}

bool Quote::hasLaborCostLines() const
{
    const QList<QuoteLineItem*> lines = sortedLineItems();
    return std::any_of(lines.cbegin(), lines.cend(),
        [](const QuoteLineItem* line) { return isStandardLine(line) && line->isLaborCost(); });
}

// Starts from the billable lines, so unlike hasLaborCostLines it ignores labour the client did not
// order.
bool Quote::hasOrderedLaborCostLines() const
{
    const QList<QuoteLineItem*> lines = billableLineItems();
    return std::any_of(lines.cbegin(), lines.cend(), [](const QuoteLineItem* line) { return line->isLaborCost(); });
}

// ---- Totals -------------------------------------------------------------------------------------

QList<DocumentTotals::RateAmount> Quote::rateNets(const QList<QuoteLineItem*>& lines)
{
    return unroundedNetsByRate(lines);
}

// Covers every line, ordered or not, and returns the result without writing the stored net, VAT
// and gross totals.
DocumentTotals Quote::computedTotals() const
{
    return DocumentTotals::build(rateNets(sortedLineItems()), discountValue(), discountIsPercentage(),
        pricesIncludeVat(), TaxMode::fromStored(taxModeRaw()));
}

Quote::Discount Quote::orderConfirmationDiscount() const
{
    // With every standard line ordered, the quote's discount applies unchanged, whether fixed or a
    // percentage.
    if (!hasUnorderedLines())
        return { discountIsPercentage(), discountValue() };
    // A percentage scales with the smaller order: 10 percent takes 100 off 1000 and 60 off 600. A
    // fixed 100 has no such share and falls to 0. A percentage that is not positive also ends as
    // the plain "no discount" value, so comparisons treat the two alike.
    if (discountIsPercentage() && discountValue() > 0)
        return { true, discountValue() };
    return { false, 0 };
}

// Differs from computedTotals in two inputs that belong together, the ordered lines and the
// discount adjusted to them. Using only one of them would mix the offer with the order.
DocumentTotals Quote::orderConfirmationDocumentTotals() const
{
    const Discount discount = orderConfirmationDiscount();
    return DocumentTotals::build(rateNets(orderedLineItems()), discount.value, discount.isPercentage,
        pricesIncludeVat(), TaxMode::fromStored(taxModeRaw()));
}

// Labour of all standard lines, ordered or not, before the document discount.
// orderConfirmationLaborCost is the counterpart for the ordered lines.
QList<DocumentTotals::RateAmount> Quote::laborCostNetByRate() const
{
    return rateNets(filtered(
        sortedLineItems(), [](const QuoteLineItem* line) { return isStandardLine(line) && line->isLaborCost(); }));
}

double Quote::orderConfirmationLaborCost() const
{
    const QList<DocumentTotals::RateAmount> laborCost
        = rateNets(filtered(billableLineItems(), [](const QuoteLineItem* line) { return line->isLaborCost(); }));
    // The labour nets are reduced through the totals of the whole confirmation, so the labour
    // carries the same discount and tax exemption as the other ordered lines. Rounding comes last,
    // on the finished sum, to avoid adding up rounding differences per rate.
    const DocumentTotals totals = orderConfirmationDocumentTotals();
    return Money::roundedToCents(totals.totalAfterRateReductions(laborCost, totals.taxExempt));
}

// ---- Lookups and links --------------------------------------------------------------------------

Quote* Quote::fetch(const QUuid& id, ObjectContext& context)
{
    return context.fetchFirst<Quote>(fetchRequest().where(Predicate::equal(QStringLiteral("id"), id)));
}

bool Quote::numberExists(const QString& number, const CompanyScope& company, ObjectContext& context)
{
    // The company scope wraps the number condition, so the same number in another company is no
    // match.
    const Result<int> count = context.count(fetchRequest().where(
        company.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("quoteNumber"), number))));
    // A failed count gives false, the same answer as an unused number.
    return count && count.value() > 0;
}

QStringList Quote::duplicateNumbers(const CompanyScope& company, ObjectContext& context)
{
    // Drafts are left out, and so are empty numbers, since several quotes without a number would
    // otherwise be reported as sharing one.
    const Predicate issued
        = Predicate::notEqual(QStringLiteral("statusRaw"), QuoteStatus(QuoteStatus::draft).rawValue())
        && Predicate::notEqual(QStringLiteral("quoteNumber"), QString());
    return numbersUsedMoreThanOnce(fetchRequest().where(company.predicate(QStringLiteral("companyID"), issued)),
        QStringLiteral("quoteNumber"), context);
}

QList<Invoice*> Quote::partialInvoices(ObjectContext& context) const
{
    // Several lines can be billed by one invoice, so each id is kept once: lines billed by A, A
    // and B give A and B. Reading the id directly is valid because the selection holds only lines
    // that have one.
    QList<QUuid> ids;
    for (const QuoteLineItem* line : invoicedBillableLineItems()) {
        if (!ids.contains(*line->invoicedInvoiceID()))
            ids.append(*line->invoicedInvoiceID());
    }
    QList<Invoice*> invoices;
    for (const QUuid& invoiceID : ids) {
        // An id whose invoice cannot be fetched is skipped, so the result can be shorter than the
        // list of ids.
        if (Invoice* invoice = Invoice::fetch(invoiceID, context))
            invoices.append(invoice);
    }
    std::stable_sort(invoices.begin(), invoices.end(),
        [](const Invoice* a, const Invoice* b) { return a->createdAt() < b->createdAt(); });
    return invoices;
}

namespace {

// Compares the raw text, so an invoice with an unreadable status counts as not cancelled.
bool isCancelled(const Invoice* invoice)
{
    return invoice->statusRaw() == DocumentStatus(DocumentStatus::cancelled).rawValue();
}

} // namespace

bool Quote::hasLinkedInvoices(ObjectContext& context) const
{
    // The quote's own fields answer first and spare the query. A conversion or a billed line
    // counts by its stored id alone, without looking at the invoice's status; only deposits are
    // tested for cancellation.
    if (isConverted() || !invoicedBillableLineItems().isEmpty())
        return true;
    const QList<Invoice*> deposits = Invoice::depositsOfQuote(id(), context);
    return std::any_of(
        deposits.cbegin(), deposits.cend(), [](const Invoice* deposit) { return !isCancelled(deposit); });
}

QList<Invoice*> Quote::depositInvoices(ObjectContext& context) const
{
    QList<Invoice*> deposits = Invoice::depositsOfQuote(id(), context);
    deposits.removeIf(isCancelled);
    return deposits;
}

// Adds the stored gross totals of the deposits that are not cancelled, without further rounding;
// no deposits give 0.
double Quote::depositGrossTotal(ObjectContext& context) const
{
    double sum = 0;
    for (const Invoice* deposit : depositInvoices(context))
        sum += deposit->grossTotal();
    return sum;
}

bool Quote::isLocked(ObjectContext& context) const
{
    // Acceptance alone locks the quote, so the invoice query is skipped in that case.
    if (status() == QuoteStatus::accepted)
        return true;
    return hasOrderConfirmation() || hasLinkedInvoices(context);
}

bool Quote::setStatus(QuoteStatus target, ObjectContext& context)
{
    // A missing or unreadable status is treated as draft, which can be changed by hand only to
    // accepted, and only when the quote is linked.
    const QuoteStatus current = status().value_or(QuoteStatus::draft);
    // isLocked would not do here: it is true for every accepted quote, so an accepted quote
    // without links could no longer go back to sent or rejected.
    const bool linked = hasOrderConfirmation() || hasLinkedInvoices(context);
    // No status lists itself as a target, so setting the current status again returns false and
    // leaves the change date alone.
    if (!current.allowedTransitions(linked).contains(target))
        return false;
    setStatusRaw(target.rawValue());
    setUpdatedAt(Date::now());
    return true;
}
