// Cancellations, credit notes and corrections of issued invoices.
#include "numbering/issuing/InvoiceCorrectionService.h"

#include "numbering/issuing/CreditNoteBalance.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "format/DateFormatting.h"
#include "model/Entities.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"

namespace {

// A status that does not read counts as not issued; a cancelled invoice counts as issued.
bool isIssuedStatus(const Invoice& invoice)
{
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    return status && *status != DocumentStatus::draft;
}

std::optional<DocumentType> typeOf(const Invoice& invoice)
{
    return invoice.storedDocumentType();
}

// A document without a stored type matches no type.
bool isOfType(const Invoice& invoice, DocumentType type)
{
    const std::optional<DocumentType> stored = typeOf(invoice);
    return stored && *stored == type;
}

// The frozen totals of a document, as issuing stores them.
void storeTotals(Invoice& invoice)
{
    // Computed from the document's present content, so lines and deductions must be in place
    // first. Net -100 and tax -19 are stored with a gross total of -119.
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    invoice.setNetTotal(amounts.taxBasisTotal());
    invoice.setVatTotal(amounts.taxTotal());
    invoice.setGrossTotal(amounts.taxBasisTotal() + amounts.taxTotal());
}

} // namespace

QString InvoiceCorrectionService::CorrectionError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::creditExceedsInvoice:
        // Less than half a cent left counts as nothing: 0.004 gives the text for a fully credited
        // invoice, 0.01 the one that names the amount.
        if (m_remaining < 0.005)
            return LocalizedStrings::text(QStringLiteral("Die Rechnung ist bereits vollständig gutgeschrieben."));
        return LocalizedStrings::format(
            QStringLiteral("Gutschriften dürfen den Rechnungsbetrag nicht übersteigen. Zu dieser Rechnung sind noch %@ offen."),
            { CurrencyStore::format(m_remaining) });
    case Kind::alreadyCancelled:
        return LocalizedStrings::text(QStringLiteral("Diese Rechnung wurde bereits storniert."));
    case Kind::unsupportedSource:
        return LocalizedStrings::text(QStringLiteral("Storno- und Gutschrift-Dokumente können nicht selbst storniert werden."));
    case Kind::draftSource:
        return LocalizedStrings::text(QStringLiteral("correction.draftSource"));
    // Leaves the switch for the text below, which also serves as the answer for a value outside
    // the cases.
    case Kind::creditNoteIssued:
        break;
    }
    return LocalizedStrings::text(QStringLiteral("Zu dieser Rechnung gibt es schon eine Gutschrift. Statt eines Stornos "
                                                 "bitte eine Gutschrift über den offenen Rest erstellen."));
}

Error InvoiceCorrectionService::CorrectionError::toError() const
{
    // The code is the kind's value plus one, so moving the kinds around would change the codes.
    return Error(QString::fromLatin1(errorDomain), qint64(m_kind) + 1, localizedDescription());
}

// The rules an invoice must meet to be cancelled, judged by its own fields without a fetch. The
// first one broken decides the message, so the draft of a credit note is refused as a draft, not
// for its type.
std::optional<InvoiceCorrectionService::CorrectionError> InvoiceCorrectionService::validateSource(const Invoice& invoice)
{
    if (!isIssuedStatus(invoice))
        return CorrectionError(CorrectionError::Kind::draftSource);
    if (!DocumentType::isOrdinaryInvoice(typeOf(invoice)))
        return CorrectionError(CorrectionError::Kind::unsupportedSource);
    // `applyIssuedCancellation` sets this link, so a second cancellation is refused from then on.
    if (invoice.cancelledByInvoiceID())
        return CorrectionError(CorrectionError::Kind::alreadyCancelled);
    // A deposit settled by its final invoice shares the kind, and so the text, of a type that
    // cannot be cancelled.
    if (invoice.isSettledByFinalInvoice())
        return CorrectionError(CorrectionError::Kind::unsupportedSource);
    return std::nullopt;
}

bool InvoiceCorrectionService::canCancel(const Invoice& invoice)
{
    // Never offered where the cancellation would be refused (a deposit its final invoice settled).
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    // `validateSource` looks at the link to the cancellation, not at the status, so an invoice
    // that is marked cancelled but has no link is excluded here.
    return !validateSource(invoice) && status && *status != DocumentStatus::cancelled;
}

// Builds the cancellation as an unsaved draft in `m_context`, without a number. The original stays
// as it is until `applyIssuedCancellation` marks it. Callers roll back if the draft is not to
// stay.
Result<Invoice*> InvoiceCorrectionService::makeCancellation(Invoice& original) const
{
    // Both checks come before the first insert, so a refusal leaves no half-built document in the
    // context.
    if (const std::optional<CorrectionError> refusal = validateSource(original))
        return refusal->toError();
    if (original.managedObjectContext() && !issuedCreditNotes(original, *original.managedObjectContext()).isEmpty())
        return CorrectionError(CorrectionError::Kind::creditNoteIssued).toError();

    auto* cancellation = m_context.insert<Invoice>();
    cancellation->setCompanyID(original.companyID());
    cancellation->setDocumentType(DocumentType::cancellation);
    // The link by which `originalInvoice` and `applyIssuedCancellation` find the original. Its
    // number and date are copied beside it, so the document can name them without a fetch.
    cancellation->setOriginalInvoiceID(original.id());
    cancellation->setOriginalInvoiceNumberSnapshot(original.invoiceNumber());
    cancellation->setOriginalInvoiceDateSnapshot(original.invoiceDate());
    cancellation->setClient(original.client());
    // From the snapshots of the original, not the client's present data, so that the cancellation
    // names the recipient just as the invoice did.
    cancellation->setClientNameSnapshot(original.clientNameSnapshot());
    cancellation->setClientAddressSnapshot(original.clientAddressSnapshot());
    cancellation->setClientVATIDSnapshot(original.clientVATIDSnapshot());
    cancellation->setClientLeitwegIDSnapshot(original.clientLeitwegIDSnapshot());
    cancellation->setClientSiretSnapshot(original.clientSiretSnapshot());
    cancellation->setLanguageCodeSnapshot(original.languageCodeSnapshot());
    // One reading for both dates: the cancellation is due on the day it is made, which matches the
    // term of 0 days.
    const Date now = Date::now();
    cancellation->setInvoiceDate(now);
    cancellation->setDueDate(now);
    cancellation->setPaymentTermDays(0);
    cancellation->setDeliveryDate(original.deliveryDate());
    cancellation->setServicePeriodStart(original.servicePeriodStart());
    cancellation->setServicePeriodEnd(original.servicePeriodEnd());
    cancellation->setServiceDaysData(original.serviceDaysData());
    cancellation->setPurchaseOrderReference(original.purchaseOrderReference());
    cancellation->setContractReference(original.contractReference());
    cancellation->setQuoteReference(original.quoteReference());
    cancellation->setOrderConfirmationReference(original.orderConfirmationReference());
    cancellation->setDeliveryAddressJSON(original.deliveryAddressJSON());
    cancellation->setOperationNatureRaw(original.operationNatureRaw());
    cancellation->setVatOnDebits(original.vatOnDebits());
    // A tax mode that does not read becomes the regular one.
    cancellation->setTaxMode(TaxMode::fromRawValue(original.taxModeRaw()).value_or(TaxMode::regular));
    cancellation->setFlatRateSchemeRaw(original.flatRateSchemeRaw());
    cancellation->setPricesIncludeVat(original.pricesIncludeVat());
    cancellation->setAmountsVersion(original.amountsVersion());
    cancellation->setDiscountValue(original.discountValue());
    cancellation->setDiscountIsPercentage(original.discountIsPercentage());
    cancellation->setDiscountLabel(original.discountLabel());
    cancellation->setVatExemptionRaw(original.vatExemptionRaw());
    // The note is written in the language of the original, and its date is formatted for that
    // language too; without one, both calls get none.
    const std::optional<DocumentLanguage> language = original.documentLanguage();
    cancellation->setHeaderNote(DocumentLanguage::localizedFormat(QStringLiteral("Stornorechnung zu Rechnung %@ vom %@"),
        language,
        { original.invoiceNumber(),
            DateFormatting::numericDate(original.invoiceDate(),
                language ? std::optional<QString>(language->rawValue()) : std::nullopt) }));
    cancellation->setFooterNote(original.footerNote());
    // The list is a copy, so the original keeps its deductions. They turn sign like the lines:
    // 1000 less a deduction of 200 leaves 800, and -1000 less -200 leaves -800. With the lines
    // alone turned, the two documents would not cancel out.
    QList<DepositDeduction> deductions = original.depositDeductions();
    for (DepositDeduction& deduction : deductions) {
        deduction.netTotal = -deduction.netTotal;
        deduction.grossTotal = -deduction.grossTotal;
        // The VAT lines turn with their totals, so that the breakdown still adds up: 100 and 19
        // become -100 and -19.
        for (DepositDeduction::VatLine& line : deduction.vatBreakdown) {
            line.net = -line.net;
            line.vat = -line.vat;
        }
    }
    cancellation->setDepositDeductions(deductions);

    // Read once from the original, since the answer is the same for all its lines.
    const bool paidInCash = InvoicePaymentRules::isPaidInCash(original);
    for (const InvoiceLineItem* line : original.sortedLineItems()) {
        auto* copy = m_context.insert<InvoiceLineItem>();
        copy->setPosition(line->position());
        copy->setName(line->name());
        copy->setItemDescription(line->itemDescription());
        copy->setUnit(line->unit());
        // The quantity carries the sign and the unit price stays: 3 at 50 becomes -3 at 50, so
        // -150. Turning both would give a positive amount again.
        copy->setQuantity(-line->quantity());
        copy->setUnitPrice(line->unitPrice());
        copy->setVatRate(line->vatRate());
        copy->setVatCategoryRaw(line->vatCategoryRaw());
        copy->setCatalogItemID(line->catalogItemID());
        copy->setItemType(line->itemType());
        copy->setDiscountValue(line->discountValue());
        copy->setDiscountIsPercentage(line->discountIsPercentage());
        // The labour cost mark is dropped when the original was paid in cash.
        copy->setIsLaborCost(line->isLaborCost() && !paidInCash);
        copy->setPurchasePriceValue(line->purchasePriceValue());
        // Ties the copy to the cancellation; without it the line would belong to no document and
        // be missing from the totals below.
        copy->setInvoice(cancellation);
    }
    // Must follow the lines, deductions and tax settings, as the totals are computed from them.
    storeTotals(*cancellation);
    // Still a draft, so `isIssuedStatus` does not count it until it has really been issued.
    cancellation->setStatusRaw(DocumentStatus(DocumentStatus::draft).rawValue());
    return cancellation;
}

// Checks a cancellation or credit note against its original once more at issue, because other
// documents may have been issued since the draft was made. Other types pass, and so does a
// document without a context or whose original is not found, since there is nothing to compare
// with.
std::optional<InvoiceCorrectionService::CorrectionError> InvoiceCorrectionService::validateBeforeIssue(
    const Invoice& document) const
{
    const bool isCancellation = isOfType(document, DocumentType::cancellation);
    const bool isCreditNote = isOfType(document, DocumentType::creditNote);
    if (!isCancellation && !isCreditNote)
        return std::nullopt;
    ObjectContext* context = document.managedObjectContext();
    if (!context)
        return std::nullopt;
    Invoice* original = originalInvoice(document, *context);
    if (!original)
        return std::nullopt;
    if (isCancellation) {
        if (!issuedCreditNotes(*original, *context).isEmpty())
            return CorrectionError(CorrectionError::Kind::creditNoteIssued);
        return std::nullopt;
    }
    // An original that is cancelled has been given back in full, so no credit note may follow.
    if (original->cancelledByInvoiceID())
        return CorrectionError(CorrectionError::Kind::alreadyCancelled);
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(document);
    const CreditNoteBalance balance = CreditNoteBalance::of(*original, &document, *context);
    // The amount must be on the same basis as the balance, gross or net, or the comparison below
    // would be off by the tax.
    const double amount = balance.comparesGross ? amounts.taxBasisTotal() + amounts.taxTotal() : amounts.taxBasisTotal();
    // Credit notes are negative, so the sign is turned first. With 50 left, a credit of 50.004
    // passes as rounding, while 50.01 is over by 0.01 and refused.
    if (-amount - balance.remaining() > 0.005) {
        // The message names the gross rest whichever basis was compared, rounded to cents: a limit
        // of 119 with 59.50 credited shows 59.50.
        return CorrectionError(CorrectionError::Kind::creditExceedsInvoice,
            Money::roundedToCents(balance.limitGross - balance.creditedGross));
    }
    return std::nullopt;
}

// Marks the original of an issued cancellation. It changes objects without saving, so that the
// mark goes into the same save as the cancellation, or is rolled back with it. Other documents,
// and those without a context or original, are left alone.
void InvoiceCorrectionService::applyIssuedCancellation(const Invoice& document) const
{
    if (!isOfType(document, DocumentType::cancellation) || !document.managedObjectContext()
        || !document.originalInvoiceID())
        return;
    ObjectContext& context = *document.managedObjectContext();
    Invoice* original = Invoice::fetch(*document.originalInvoiceID(), context);
    if (!original)
        return;
    // Set whatever the status says, since `validateSource` and `cancellingInvoice` go by this
    // link.
    original->setCancelledByInvoiceID(document.id());
    // An original that already has the status keeps its archive state and change date.
    if (original->statusRaw() != DocumentStatus(DocumentStatus::cancelled).rawValue()) {
        // Comes before the new status, so the refresh still sees the original with its old one.
        // The function may be left uninstalled.
        if (m_archiving.refreshPaymentState)
            m_archiving.refreshPaymentState(*original);
        original->setStatusRaw(DocumentStatus(DocumentStatus::cancelled).rawValue());
        original->setUpdatedAt(Date::now());
    }
    // Outside the condition above, so deposits and quote links are released even for an original
    // that already had the status.
    InvoicePaymentRules::releaseSettledDeposits(*original, context);
    Invoice::releaseQuoteLinks(*original, context);
}

// Books an issued credit note as a settlement at its original, without saving. An original whose
// payments are locked is left as it is.
void InvoiceCorrectionService::applyIssuedCreditNote(const Invoice& document) const
{
    if (!isOfType(document, DocumentType::creditNote) || !document.managedObjectContext() || !document.originalInvoiceID())
        return;
    Invoice* original = Invoice::fetch(*document.originalInvoiceID(), *document.managedObjectContext());
    if (!original || original->paymentsLocked())
        return;
    // Credit notes carry negative amounts.
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(document);
    // The ledger gets a positive amount: net -100 and tax -19 are booked as 119, on the date of
    // the credit note.
    InvoicePaymentLedger::bookCreditNoteSettlement(*original, -(amounts.taxBasisTotal() + amounts.taxTotal()), document.invoiceDate());
}

// Books at each original what its issued credit notes amount to beyond what is already booked for
// them, and returns how many originals changed. What an earlier run booked is subtracted, so it
// can be repeated. A failed fetch or save gives 0, like a run with nothing to do.
int InvoiceCorrectionService::settleCreditedOriginals(ObjectContext& context)
{
    FetchRequest request = Invoice::fetchRequest();
    // Leaving out credit notes without an original is what allows the identifier to be read below
    // without a test.
    request.where(Predicate::equal(QStringLiteral("documentTypeRaw"), DocumentType(DocumentType::creditNote).rawValue())
        && Predicate::notEqual(QStringLiteral("originalInvoiceID"), QVariant())
        && Predicate::equal(QStringLiteral("trashedAt"), QVariant()));
    const Result<QList<Invoice*>> found = context.fetch<Invoice>(request);
    if (!found)
        return 0;
    struct Credited
    {
        double gross = 0;
        Date latest;
    };
    QHash<QUuid, Credited> credited;
    for (const Invoice* credit : found.value()) {
        // Drafts have given nothing back yet, and a deletion may still be waiting for its save.
        if (!isIssuedStatus(*credit) || credit->isDeleted())
            continue;
        const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*credit);
        // The first credit note of an original creates its entry at 0; subtracting negative totals
        // then adds up, so -119 and -59.50 give 178.50.
        Credited& sum = credited[*credit->originalInvoiceID()];
        sum.gross -= amounts.taxBasisTotal() + amounts.taxTotal();
        sum.latest = std::max(sum.latest, credit->invoiceDate());
    }
    int changed = 0;
    // Taken before the first booking: all originals are saved together, so a failed save takes
    // back every booking.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    for (auto it = credited.cbegin(); it != credited.cend(); ++it) {
        Invoice* original = Invoice::fetch(it.key(), context);
        if (!original || original->paymentsLocked())
            continue;
        // Counts the rows booked for credit notes alone; ordinary payments must not reduce what is
        // still to be booked.
        double booked = 0;
        for (const InvoicePayment* row : original->paymentRows()) {
            if (row->reasonRaw() == SettlementReason(SettlementReason::creditNote).rawValue())
                booked += row->amount();
        }
        const qsizetype rows = original->paymentRows().size();
        // Books the difference: 178.50 credited and 119 booked leaves 59.50. Rounding to cents
        // removes the tiny remainders of adding doubles, which would otherwise look like an open
        // amount.
        InvoicePaymentLedger::bookCreditNoteSettlement(*original, Money::roundedToCents(it->gross - booked), it->latest);
        // Whether something was booked shows in the number of rows, so an original counts once if
        // that number changed.
        changed += int(original->paymentRows().size() != rows);
    }
    // Without a booking there is no save, so other unsaved changes in the context stay untouched.
    if (changed == 0)
        return 0;
    if (const Status saved = context.saveIfChanged(); !saved.ok()) {
        context.rollBack(snapshot);
        logSaveFailure(saved.error(), QStringLiteral("Gutschriften verrechnen"));
        return 0;
    }
    return changed;
}

namespace {

// The documents of one type that point to the invoice, drafts and trashed ones included; callers
// filter them. A failed fetch gives an empty list.
QList<Invoice*> fetchReferring(const Invoice& invoice, DocumentType type, ObjectContext& context, bool byDate)
{
    FetchRequest request = Invoice::fetchRequest();
    request.where(Predicate::equal(QStringLiteral("originalInvoiceID"), invoice.id())
        && Predicate::equal(QStringLiteral("documentTypeRaw"), type.rawValue()));
    // With `byDate` the invoice date leads and the creation date decides between documents of the
    // same day; otherwise the creation date orders alone.
    if (byDate)
        request.sortedBy(QStringLiteral("invoiceDate"));
    request.sortedBy(QStringLiteral("createdAt"));
    const Result<QList<Invoice*>> found = context.fetch<Invoice>(request);
    return found ? found.value() : QList<Invoice*>();
}

} // namespace

// The credit notes that count against the invoice, oldest first. Drafts, trashed and deleted ones
// are left out, so they do not stand in the way of a cancellation.
QList<Invoice*> InvoiceCorrectionService::issuedCreditNotes(const Invoice& invoice, ObjectContext& context)
{
    QList<Invoice*> issued;
    for (Invoice* credit : fetchReferring(invoice, DocumentType::creditNote, context, true)) {
        if (isIssuedStatus(*credit) && !credit->isTrashed() && !credit->isDeleted() && credit->isValid())
            issued.append(credit);
    }
    return issued;
}

// In order of creation, drafts included, which `latestIssuedCorrection` relies on.
QList<Invoice*> InvoiceCorrectionService::corrections(const Invoice& invoice, ObjectContext& context)
{
    return fetchReferring(invoice, DocumentType::correction, context, false);
}

Invoice* InvoiceCorrectionService::latestIssuedCorrection(const Invoice& invoice, ObjectContext& context)
{
    const QList<Invoice*> all = corrections(invoice, context);
    // From the end, so the first issued one met is the one created last; a newer draft is passed
    // over.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (isIssuedStatus(**it))
            return *it;
    }
    return nullptr;
}

// Null when the document names no original.
Invoice* InvoiceCorrectionService::originalInvoice(const Invoice& document, ObjectContext& context)
{
    return document.originalInvoiceID() ? Invoice::fetch(*document.originalInvoiceID(), context) : nullptr;
}

// The opposite direction, along the link `applyIssuedCancellation` sets; null while the invoice
// has not been cancelled.
Invoice* InvoiceCorrectionService::cancellingInvoice(const Invoice& document, ObjectContext& context)
{
    return document.cancelledByInvoiceID() ? Invoice::fetch(*document.cancelledByInvoiceID(), context) : nullptr;
}
