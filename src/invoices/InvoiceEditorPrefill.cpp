// The editor filled from stored invoices: editing one, crediting it in whole or for what is still
// open, correcting it and copying it, and the readers of the stored forms the save writes.
#include "invoices/InvoiceEditorViewModel.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "format/DateFormatting.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/SkontoTier.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/VATRate.h"

#include <cmath>

namespace {

QString orEmpty(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

} // namespace

// ---- Groups of values taken from a source ------------------------------------------------------

void InvoiceEditorViewModel::takeTaxSetting(const Invoice& source)
{
    // The tax mode, flat rate, exemption and price mode are taken together, since the amounts of
    // the copied rows depend on them.
    setTaxMode(TaxMode::fromStored(source.taxModeRaw()));
    // Only the stored value "de.24" selects a flat-rate scheme; any other value clears the one set
    // before.
    storeFlatRateScheme(source.flatRateSchemeRaw() == QStringLiteral("de.24")
            ? std::optional<FlatRateScheme>(FlatRateScheme::germanAgriculture)
            : std::nullopt);
    // A source without a readable exemption falls back to the one in the company profile, if there
    // is a profile.
    std::optional<VATExemption> exemption = VATExemption::fromStoredValue(source.vatExemptionRaw());
    if (!exemption && m_profile)
        exemption = VATExemption::fromStoredValue(m_profile->vatExemptionRaw());
    setVatExemption(exemption);
    setPricesIncludeVat(source.pricesIncludeVat());
}

void InvoiceEditorViewModel::takeDiscount(const Invoice& source)
{
    setDiscountValue(source.discountValue());
    setDiscountIsPercentage(source.discountIsPercentage());
    setDiscountLabel(orEmpty(source.discountLabel()));
}

// Dates the source does not have are set to now, so no value of an earlier prefill remains.
// Whether a date counts at all is told by the flags.
void InvoiceEditorViewModel::takeServiceDates(const Invoice& source)
{
    const Date now = Date::now();
    setDeliveryDate(source.deliveryDate().value_or(now));
    const std::optional<std::pair<Date, Date>> period = source.servicePeriod();
    setDeliveryIsPeriod(period.has_value());
    setServicePeriodStart(period ? period->first : now);
    setServicePeriodEnd(period ? period->second : now);
    setDeliveryIsMonth(period && isWholeMonth(period->first, period->second));
    // Has to follow the period and month flags, because it switches both off when the source has
    // single service days.
    loadServiceDays(source);
    // A period counts as a delivery date too, so the section stays on for a source that has only a
    // period.
    setHasDeliveryDate(source.deliveryDate().has_value() || period.has_value());
}

void InvoiceEditorViewModel::takeReferences(const Invoice& source)
{
    setPurchaseOrderReference(orEmpty(source.purchaseOrderReference()));
    setContractReference(orEmpty(source.contractReference()));
    setQuoteReference(orEmpty(source.quoteReference()));
    setOrderConfirmationReference(orEmpty(source.orderConfirmationReference()));
}

// Reads at most two tiers. For a missing tier only its switch is turned off; its percentage and
// days keep their former values.
void InvoiceEditorViewModel::takeSkontoTiers(const Invoice& source)
{
    const QList<SkontoTier> tiers = SkontoTier::tiers(source);
    setSkontoEnabled(!tiers.isEmpty());
    if (!tiers.isEmpty()) {
        setSkontoPercent(tiers.at(0).percent);
        setSkontoDays(tiers.at(0).days);
    }
    setSkonto2Enabled(tiers.size() >= 2);
    if (tiers.size() >= 2) {
        setSkonto2Percent(tiers.at(1).percent);
        setSkonto2Days(tiers.at(1).days);
    }
}

// ---- Readers of the stored forms ----------------------------------------------------------------

Invoice* InvoiceEditorViewModel::originalInvoice() const
{
    // Null as well when the editor has no context to fetch from or the document refers to no
    // original.
    if (m_viewContext == nullptr || !m_originalInvoiceID)
        return nullptr;
    return Invoice::fetch(*m_originalInvoiceID, *m_viewContext);
}

void InvoiceEditorViewModel::loadAttachments(const Invoice& invoice)
{
    const std::optional<InvoiceAttachmentList> stored = invoice.attachmentList();
    if (stored) {
        setAttachmentList(*stored);
        // Lists of version 2 and above are loaded but cannot be edited here.
        setAttachmentsAreEditable(stored->version < 2);
    } else {
        // Unreadable data stays in the store untouched: the save writes no list over it.
        setAttachmentList(InvoiceAttachmentList {});
        setAttachmentsAreEditable(false);
    }
}

// An address that cannot be read from the JSON switches the section off and empties the fields.
// The operation nature is set only when the invoice has one; otherwise the editor's current value
// stays.
void InvoiceEditorViewModel::loadDeliveryAddress(const Invoice& invoice)
{
    const std::optional<DeliveryAddress> address = DeliveryAddress::fromJson(invoice.deliveryAddressJSON());
    setHasDeliveryAddress(address.has_value());
    setDeliveryAddress(address.value_or(DeliveryAddress {}));
    if (const std::optional<OperationNature> nature = invoice.operationNature())
        setOperationNature(*nature);
}

// Each draft gets a new id, which only serves to find the row in the editor. Without stored days
// the list is emptied and the period and month flags stay as the caller set them.
void InvoiceEditorViewModel::loadServiceDays(const Invoice& invoice)
{
    const QList<ServiceDays::Entry> entries = invoice.serviceDays().value_or(QList<ServiceDays::Entry> {});
    QList<ServiceDayDraft> drafts;
    // An entry is a range only when its local days differ: 3 March 08:00 to 3 March 18:00 loads as
    // a single day, 3 to 4 March as a range.
    for (const ServiceDays::Entry& entry : entries)
        drafts.append({ QUuid::createUuid(), entry.start, entry.end, entry.start.localDay() != entry.end.localDay() });
    setServiceDayDrafts(drafts);
    setDeliveryIsDays(!drafts.isEmpty());
    if (!drafts.isEmpty()) {
        // Single days take the place of a period, so the three kinds of service date are not on at
        // the same time.
        setDeliveryIsPeriod(false);
        setDeliveryIsMonth(false);
    }
}

// Reads the document type and the original's id from the editor, so callers must set both first.
// For other types, or when the original cannot be fetched, the balance is cleared. The excluded
// invoice is the credit note being edited, or null for a new one.
void InvoiceEditorViewModel::loadCreditNoteBalance(const Invoice* excluding)
{
    Invoice* original = m_documentType == DocumentType::creditNote ? originalInvoice() : nullptr;
    if (original == nullptr) {
        setCreditNoteBalance(std::nullopt);
        return;
    }
    setCreditNoteBalance(CreditNoteBalance::of(*original, excluding, *m_viewContext));
}

// ---- The prefills -------------------------------------------------------------------------------

void InvoiceEditorViewModel::loadInvoice(Invoice& invoice)
{
    setExistingInvoice(&invoice);
    setSelectedClient(invoice.client());
    setInvoiceDate(invoice.invoiceDate());
    takeServiceDates(invoice);
    setPaymentTermDays(invoice.paymentTermDays());
    // Set for each type, though dueDate reads it only for corrections; the other types use the
    // payment term above.
    setCorrectionDueDate(invoice.dueDate());
    takeTaxSetting(invoice);
    setAmountsVersion(invoice.effectiveAmountsVersion());
    takeDiscount(invoice);

    const DocumentType type = invoice.documentType();
    QList<PaymentDraft> payments;
    // Only ordinary invoices load payments; for the other types the list is emptied.
    if (type.isOrdinaryInvoice()) {
        const InvoicePaymentLedger ledger(invoice, EInvoiceAmounts::forInvoice(invoice));
        for (const InvoicePaymentLedger::Entry& entry : ledger.entries) {
            // The ledger can hold entries that are no payments, and these must not become editable
            // payment rows.
            if (entry.isPayment())
                payments.append({ entry.id, entry.date, entry.amount, entry.method });
        }
    }
    setPayments(payments);
    setUseDirectDebit(invoice.usesDirectDebit());
    takeSkontoTiers(invoice);
    setHeaderNote(orEmpty(invoice.headerNote()));
    setFooterNote(orEmpty(invoice.footerNote()));
    setCustomInvoiceNumber(orEmpty(invoice.customInvoiceNumber()));
    takeReferences(invoice);
    loadDeliveryAddress(invoice);
    loadAttachments(invoice);
    setPreviewInvoiceNumber(invoice.invoiceNumber());
    setDocumentType(type);
    setOriginalInvoiceID(invoice.originalInvoiceID());
    setOriginalInvoiceNumberSnapshot(invoice.originalInvoiceNumberSnapshot());
    setOriginalInvoiceDateSnapshot(invoice.originalInvoiceDateSnapshot());
    // Types that refer to an original carry its VAT setting along; for the others nothing is
    // carried.
    setCarriedVATOnDebits(
        type.referencesOriginalInvoice() ? std::optional<bool>(invoice.vatOnDebits()) : std::nullopt);
    // The type and the original's id are set by now. The invoice passes itself, as a saved credit
    // note is not to be counted against its own balance.
    loadCreditNoteBalance(&invoice);

    const QList<DepositDeduction> deductions = invoice.depositDeductions();
    // The ids mark the deposits as selected, while the stored deductions are kept beside them as
    // carried values.
    QSet<QUuid> depositIDs;
    for (const DepositDeduction& deduction : deductions)
        depositIDs.insert(deduction.id);
    setSelectedDepositIDs(depositIDs);
    setCarriedDeductions(deductions);
    refreshAvailableDeposits();

    QList<LineItemFormData> rows;
    QSet<QUuid> known;
    const bool credit = type == DocumentType::cancellation || type == DocumentType::creditNote;
    for (const InvoiceLineItem* item : invoice.sortedLineItems()) {
        LineItemFormData row = LineItemFormData::fromLineItem(*item);
        // Cancellations and credit notes are edited with positive quantities: a stored -3 is shown
        // as 3, and a stored 3 stays 3.
        if (credit)
            row.quantity = std::abs(row.quantity);
        known.insert(row.id);
        rows.append(row);
    }
    // Remembers which rows came from the store, as opposed to rows added while editing.
    setKnownLineItemIDs(known);
    // The rows still in the editor are passed along, so this has to read m_lineItems before the
    // setter replaces them.
    setLineItems(LineItemFormData::reloaded(rows, m_lineItems));
}

void InvoiceEditorViewModel::prefillCreditNote(Invoice& source)
{
    // The type and the original's id come first, because loadCreditNoteBalance at the end depends
    // on them.
    setDocumentType(DocumentType::creditNote);
    setOriginalInvoiceID(source.id());
    setOriginalInvoiceNumberSnapshot(source.invoiceNumber());
    setOriginalInvoiceDateSnapshot(source.invoiceDate());
    setSelectedClient(source.client());
    takeTaxSetting(source);
    setAmountsVersion(source.effectiveAmountsVersion());
    takeDiscount(source);
    // The credit note is dated today, but the service dates stay those of the credited invoice.
    setInvoiceDate(Date::now());
    takeServiceDates(source);
    // Nothing is to be paid on a credit note, so it gets no payment term and no early-payment
    // discount.
    setPaymentTermDays(0);
    setSkontoEnabled(false);
    setSkonto2Enabled(false);
    setFooterNote(orEmpty(source.footerNote()));
    takeReferences(source);
    loadDeliveryAddress(source);
    setCarriedVATOnDebits(source.vatOnDebits());
    setHeaderNote(LocalizedStrings::format(QStringLiteral("Gutschrift zu Rechnung %@ vom %@"),
        { source.invoiceNumber(), DateFormatting::mediumDate(source.invoiceDate()) }));

    QList<LineItemFormData> rows;
    const QList<InvoiceLineItem*> items = source.sortedLineItems();
    // The index gives each row its place. The source goes along because a credited row depends on
    // its invoice as well as on its line.
    for (qsizetype index = 0; index < items.size(); ++index)
        rows.append(LineItemFormData::creditOf(*items.at(index), int(index), source));
    setLineItems(rows);
    // A new credit note is not stored yet, so there is nothing to exclude.
    loadCreditNoteBalance(nullptr);
}

void InvoiceEditorViewModel::prefillRemainderCreditNote(Invoice& source)
{
    // Fills in the whole credit first and then replaces its discount, price mode and rows. If no
    // balance can be formed, the whole credit stays as it is.
    prefillCreditNote(source);
    if (!m_creditNoteBalance)
        return;
    // A copy, so the parts stay fixed while the setters below change the editor.
    const CreditNoteBalance balance = *m_creditNoteBalance;
    // The parts are already the amounts left to credit, so the source's discount would lower them
    // a second time.
    setDiscountValue(0);
    setDiscountIsPercentage(false);
    setDiscountLabel(QString());
    // Must agree with the choice of gross or net unit price in the rows below; otherwise VAT would
    // be added to gross prices or taken out of net ones.
    setPricesIncludeVat(balance.comparesGross);

    const std::optional<DocumentLanguage> language = source.documentLanguage();
    // Without a document language the rate in the row's name is written with a decimal comma.
    const QString separator = language ? language->decimalSeparator() : QStringLiteral(",");
    const QString title = DocumentLanguage::localizedString(QStringLiteral("Gutschrift des Restbetrags"), language);
    QList<LineItemFormData> rows;
    for (const CreditNoteBalance::Part& part : balance.parts) {
        LineItemFormData row = LineItemFormData::blank(QStringLiteral("standard"));
        row.position = int(rows.size()) + 1;
        // One part needs no rate in its name. With parts at 19 % and 7 %, each name ends with its
        // own rate in brackets, so the rows can be told apart.
        row.name = balance.parts.size() == 1
            ? title
            : title + QStringLiteral(" (") + VATRate::percentNumber(part.rate, separator) + QStringLiteral(" %)");
        row.itemDescription.clear();
        row.unit = LocalizedStrings::text(QStringLiteral("Pauschal"));
        row.quantity = 1;
        // Quantity 1 and no row discount make the row's total equal to the part's open amount.
        row.unitPrice = balance.comparesGross ? part.gross : part.net;
        row.vatRate = part.rate;
        row.discountValue = 0;
        row.discountIsPercentage = true;
        row.isLaborCost = false;
        row.catalogItemID.reset();
        row.invoicedInvoiceID.reset();
        row.purchasePrice.reset();
        row.notOrdered = false;
        row.vatCategoryRaw.reset();
        // A rate of 0 does not tell exempt from zero-rated, so in the regular mode the row also
        // stores a category. E stays E and any other code becomes Z; for other rates or modes it
        // stays unset.
        if (m_taxMode == TaxMode::regular && part.rate == 0)
            row.vatCategoryRaw = part.categoryCode == QStringLiteral("E") ? QStringLiteral("E") : QStringLiteral("Z");
        rows.append(row);
    }
    setLineItems(rows);
}

void InvoiceEditorViewModel::prefillCorrection(Invoice& original, Invoice& basis)
{
    // The original supplies what the correction refers to and must not change: number, date, due
    // date, term and VAT setting. The basis supplies the content to be corrected, such as client,
    // tax, discount, service dates and rows.
    setDocumentType(DocumentType::correction);
    setOriginalInvoiceID(original.id());
    setOriginalInvoiceNumberSnapshot(original.invoiceNumber());
    setOriginalInvoiceDateSnapshot(original.invoiceDate());
    setSelectedClient(basis.client());
    takeTaxSetting(basis);
    setAmountsVersion(basis.effectiveAmountsVersion());
    takeDiscount(basis);
    setInvoiceDate(Date::now());
    takeServiceDates(basis);
    // The due date stays the original's although the correction is dated today, in line with the
    // header note, which says that the duty to pay is unchanged.
    setCorrectionDueDate(original.dueDate());
    setPaymentTermDays(original.paymentTermDays());
    setSkontoEnabled(false);
    setSkonto2Enabled(false);
    setPayments({});
    setUseDirectDebit(false);
    takeReferences(basis);
    loadDeliveryAddress(basis);
    setCarriedVATOnDebits(original.vatOnDebits());

    QList<InvoiceAttachment> attachments;
    // The attachments in the archive of the basis come before its stored list. With neither, the
    // correction starts without attachments.
    if (const std::optional<InvoiceArchive> archive = InvoiceArchive::load(basis))
        attachments = InvoiceArchive::attachmentList(basis, *archive);
    else if (const std::optional<InvoiceAttachmentList> stored = basis.attachmentList())
        attachments = stored->items;
    InvoiceAttachmentList list;
    // Below version 2, from which loadAttachments no longer allows editing.
    list.version = 1;
    list.items = attachments;
    setAttachmentList(list);

    setFooterNote(orEmpty(basis.footerNote()));
    setCarriedDeductions(basis.depositDeductions());

    const std::optional<DocumentLanguage> language = original.documentLanguage();
    // The citation is the issuing company's country's law: a German company's alone has one.
    const bool german = CompanyCountry::fromStored(m_profile ? m_profile->country().trimmed() : QString())
                            .citesGermanCorrectionRule();
    // The German sentence is also the key for its translation, so a change of wording has to be
    // made there too. Both variants need the two placeholders in the same order, first the number
    // and then the date.
    const QString key = german
        ? QStringLiteral("Rechnungsberichtigung zur Rechnung %@ vom %@ nach § 31 Abs. 5 UStDV. Rechnungsbetrag und "
                         "Zahlungspflicht bleiben unverändert.")
        : QStringLiteral("Rechnungsberichtigung zur Rechnung %@ vom %@. Rechnungsbetrag und Zahlungspflicht bleiben "
                         "unverändert.");
    // The date is formatted for the original's document language, like the sentence around it.
    const std::optional<QString> languageCode = language ? std::optional<QString>(language->rawValue()) : std::nullopt;
    setHeaderNote(DocumentLanguage::localizedFormat(key, language,
        { original.invoiceNumber(), DateFormatting::numericDate(original.invoiceDate(), languageCode) }));

    QList<LineItemFormData> rows;
    const QList<InvoiceLineItem*> items = basis.sortedLineItems();
    for (qsizetype index = 0; index < items.size(); ++index)
        rows.append(LineItemFormData::copyOf(*items.at(index), int(index)));
    setLineItems(rows);
}

void InvoiceEditorViewModel::prefillDuplicate(Invoice& source)
{
    // A duplicate is a new document of the same type, so the link to an original is cleared, along
    // with any left by an earlier prefill.
    setDocumentType(source.documentType());
    setOriginalInvoiceID(std::nullopt);
    setOriginalInvoiceNumberSnapshot(std::nullopt);
    setOriginalInvoiceDateSnapshot(std::nullopt);
    setSelectedClient(source.client());
    takeTaxSetting(source);
    takeDiscount(source);
    setPaymentTermDays(source.paymentTermDays());
    setHeaderNote(orEmpty(source.headerNote()));
    setFooterNote(orEmpty(source.footerNote()));
    loadDeliveryAddress(source);
    setUseDirectDebit(source.usesDirectDebit());
    takeSkontoTiers(source);

    const Date now = Date::now();
    // The duplicate keeps the kind of service date (day, period, month or single days) but not the
    // dates themselves, which start at today.
    setInvoiceDate(now);
    setHasDeliveryDate(true);
    const std::optional<std::pair<Date, Date>> period = source.servicePeriod();
    setDeliveryIsPeriod(period.has_value());
    setDeliveryIsMonth(period && isWholeMonth(period->first, period->second));
    // Goes by the presence of stored day data without decoding it, and as in loadServiceDays
    // single days override period and month.
    setDeliveryIsDays(source.serviceDaysData().has_value());
    if (m_deliveryIsDays) {
        setDeliveryIsPeriod(false);
        setDeliveryIsMonth(false);
    }
    // The days of the source are not copied; the list starts empty and the user adds new ones.
    setServiceDayDrafts({});
    setDeliveryDate(now);
    setServicePeriodStart(now);
    setServicePeriodEnd(now);
    // A source that covered a whole month gets the current one: an invoice for March duplicated on
    // 14 June is given June. This has to come after the period was set to today, which would
    // otherwise overwrite the month.
    if (m_deliveryIsPeriod && m_deliveryIsMonth) {
        const QDate today = now.localDay();
        applyServiceMonth(today.year(), today.month());
    }
    // What was paid or deducted on the source does not belong to the copy. The selection is
    // emptied before the available deposits are read again.
    setPayments({});
    setSelectedDepositIDs({});
    refreshAvailableDeposits();

    QList<LineItemFormData> rows;
    const QList<InvoiceLineItem*> items = source.sortedLineItems();
    for (qsizetype index = 0; index < items.size(); ++index)
        rows.append(LineItemFormData::copyOf(*items.at(index), int(index)));
    setLineItems(rows);
}
