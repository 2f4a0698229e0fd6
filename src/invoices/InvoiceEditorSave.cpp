// The save of the editor: the draft invoice with its rows, snapshots, totals, deductions and
// payments, written in one change of the context and rolled back as a whole when it fails.
#include "invoices/InvoiceEditorViewModel.h"

#include "company/CompanyDirectory.h"
#include "invoices/DocumentSaveWrites.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "numbering/issuing/InvoiceCorrectionService.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "store/StoredRecordWatch.h"
#include "tax/Money.h"
#include "tax/TextTrimming.h"

#include <algorithm>
#include <cmath>

namespace {

// A percentage to two decimals, half away from zero.
double roundedPercent(double percent)
{
    return std::round(percent * 100) / 100;
}

} // namespace

Error InvoiceEditorViewModel::saveError(SaveError kind)
{
    const QString domain = QString::fromLatin1(saveErrorDomain);
    switch (kind) {
    case SaveError::noContext:
        return Error::rule(LocalizedStrings::text(QStringLiteral("Kein Datenbank-Kontext verfügbar")), domain, 1);
    case SaveError::issuedInvoiceImmutable:
        return Error::rule(
            LocalizedStrings::text(QStringLiteral("Ausgestellte Belege können nicht mehr bearbeitet werden. Nutzen Sie "
                                                  "Storno, Gutschrift oder Rechnungsberichtigung.")),
            domain, 2);
    case SaveError::originalInvoiceMissing:
        return Error::rule(LocalizedStrings::text(QStringLiteral("invoiceEditor.originalMissing")), domain, 3);
    case SaveError::deletedElsewhere:
        return Error::rule(LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.invoice")), domain, 4);
    }
    return Error::rule(QString(), domain, 0);
}

QString InvoiceEditorViewModel::saveFailureMessage(const Error& error)
{
    return ::saveFailureMessage(error, AfterSaveFailure::InputKept);
}

QHash<QUuid, InvoiceLineItem*> InvoiceEditorViewModel::existingLineItemsByID(Invoice& invoice, ObjectContext& context)
{
    return DocumentSaveWrites::storedLineItemsByID(invoice, invoice.lineItems(), QStringLiteral("invoice"), context);
}

QList<Invoice*> InvoiceEditorViewModel::deductibleDeposits(const QList<Invoice*>& deposits)
{
    QList<Invoice*> result;
    for (Invoice* deposit : deposits) {
        if (isIssuedDeposit(*deposit) && InvoicePaymentRules::hasDepositReceipts(*deposit))
            result.append(deposit);
    }
    return result;
}

Result<Invoice*> InvoiceEditorViewModel::save(CompanyProfile* company)
{
    if (m_viewContext == nullptr)
        return saveError(SaveError::noContext);
    ObjectContext& context = *m_viewContext;
    // A box of a position holds a text it refuses: nothing of the draft is written.
    if (const std::optional<QString> refused = LineItemFormData::refusedSaveText(m_lineItems, m_discountRefusedText))
        return Error::rule(*refused, QString::fromLatin1(saveErrorDomain));
    Invoice* original = originalInvoice();
    const EInvoiceAmounts computed = amounts();
    if (std::optional<Error> refusal = saveRefusal(original, computed))
        return *refusal;

    const ChangeSnapshot snapshot = context.changeSnapshot();
    const bool isNew = m_existingInvoice == nullptr;
    Invoice* invoice = draftToWrite(context, original, company);
    writeClientAndDates(*invoice, company);
    writeTaxAndTexts(*invoice, company);
    writeSkontoTiers(*invoice);
    invoice->setVatExemption(needsExemptionReason() ? m_vatExemption : std::nullopt);
    invoice->setUpdatedAt(Date::now());
    if (m_attachmentsAreEditable) {
        const std::optional<InvoiceAttachmentList> stored = invoice->attachmentList();
        if (!stored || stored->version != m_attachmentList.version || stored->items != m_attachmentList.items)
            invoice->setAttachmentList(m_attachmentList);
    }

    const bool creditDocument
        = m_documentType == DocumentType::cancellation || m_documentType == DocumentType::creditNote;
    const double sign = creditDocument ? -1 : 1;
    writeLineItems(*invoice, context, isNew, sign);
    invoice->setNetTotal(computed.taxBasisTotal() * sign);
    invoice->setVatTotal(computed.taxTotal() * sign);
    invoice->setGrossTotal((computed.taxBasisTotal() + computed.taxTotal()) * sign);
    writeDepositDeductions(*invoice, context);
    context.processPendingChanges();

    InvoicePaymentLedger::bookDrafts(isOrdinaryInvoiceType() ? m_payments : QList<PaymentDraft> {}, *invoice);
    if (const std::optional<QUuid> quoteID = invoice->sourceQuoteID()) {
        if (Quote* quote = Quote::fetch(*quoteID, context))
            quote->adoptContractReference(*invoice);
    }

    const StoredRecordWatch::OwnSave own(*m_storedRecord);
    const Status saved = context.saveIfChanged();
    if (!saved) {
        context.rollBack(snapshot);
        return saved.error();
    }
    adoptSavedInvoice(*invoice);
    return invoice;
}

std::optional<Error> InvoiceEditorViewModel::saveRefusal(const Invoice* original, const EInvoiceAmounts& computed) const
{
    // Writing into a draft deleted elsewhere would write nothing; the input waits for the user's word.
    if (m_existingInvoice != nullptr && m_storedRecord->isDeletedElsewhere())
        return saveError(SaveError::deletedElsewhere);

    // Only a draft may change; a status this version cannot read is treated as issued.
    if (m_existingInvoice != nullptr
        && m_existingInvoice->statusRaw() != DocumentStatus(DocumentStatus::draft).rawValue())
        return saveError(SaveError::issuedInvoiceImmutable);

    if (m_documentType != DocumentType::creditNote)
        return std::nullopt;
    // A credit note whose original is gone cannot be checked against what is still open.
    if (original == nullptr)
        return saveError(SaveError::originalInvoiceMissing);
    if (m_existingInvoice == nullptr) {
        if (const auto refusal = InvoiceCorrectionService::validateSource(*original))
            return Error::rule(refusal->localizedDescription(),
                QString::fromLatin1(InvoiceCorrectionService::CorrectionError::errorDomain), qint64(refusal->kind()) + 1);
    }
    const CreditNoteBalance balance = CreditNoteBalance::of(*original, m_existingInvoice, *m_viewContext);
    const double compared = balance.comparesGross ? computed.grandTotal() : computed.taxBasisTotal();
    if (compared - balance.remaining() > 0.005)
        return Error::rule(creditExceededMessage(balance),
            QString::fromLatin1(InvoiceCorrectionService::CorrectionError::errorDomain),
            qint64(InvoiceCorrectionService::CorrectionError::Kind::creditExceedsInvoice) + 1);
    return std::nullopt;
}

Invoice* InvoiceEditorViewModel::draftToWrite(ObjectContext& context, const Invoice* original, const CompanyProfile* company)
{
    if (m_existingInvoice != nullptr)
        return m_existingInvoice;
    auto* invoice = context.insert<Invoice>();
    std::optional<QUuid> companyID;
    if (original != nullptr)
        companyID = original->companyID();
    else if (m_selectedClient != nullptr)
        companyID = m_selectedClient->companyID();
    else if (company != nullptr)
        companyID = CompanyDirectory::scope(*company).companyID();
    invoice->setCompanyID(companyID);
    invoice->setDocumentType(m_documentType);
    if (m_documentType.referencesOriginalInvoice()) {
        invoice->setOriginalInvoiceID(m_originalInvoiceID);
        invoice->setOriginalInvoiceNumberSnapshot(m_originalInvoiceNumberSnapshot);
        invoice->setOriginalInvoiceDateSnapshot(m_originalInvoiceDateSnapshot);
    }
    return invoice;
}

void InvoiceEditorViewModel::writeClientAndDates(Invoice& invoice, CompanyProfile* company) const
{
    // Client and its frozen values.
    Client* client = m_selectedClient;
    invoice.setClient(client);
    DocumentSaveWrites::writeClientSnapshots(invoice, client, homeCountryCode(company));
    invoice.setClientLeitwegIDSnapshot(client != nullptr ? client->leitwegID() : std::nullopt);
    invoice.setClientSiretSnapshot(client != nullptr ? client->siret() : std::nullopt);
    invoice.applyDirectDebit(isOrdinaryInvoiceType() && m_useDirectDebit ? client : nullptr, company);
    invoice.setInvoiceDate(m_invoiceDate);
    writeTimeOfSupply(invoice);

    const Date due = dueDate();
    invoice.setDueDate(due);
    if (m_documentType == DocumentType::correction) {
        const QDate from = m_originalInvoiceDateSnapshot.value_or(m_invoiceDate).localDay();
        const QDate to = due.localDay();
        const qint64 days = from.isValid() && to.isValid() ? from.daysTo(to) : 0;
        invoice.setPaymentTermDays(days < 1 ? 0 : qint32(std::min<qint64>(days, std::numeric_limits<qint32>::max())));
    } else {
        invoice.setPaymentTermDays(m_paymentTermDays);
    }
}

void InvoiceEditorViewModel::writeTimeOfSupply(Invoice& invoice) const
{
    // By the editor's mode; a month is stored as its period.
    if (m_hasDeliveryDate && m_deliveryIsDays) {
        const QList<ServiceDays::Entry> ranges = serviceDayRanges();
        invoice.setDeliveryDate(std::nullopt);
        invoice.setServicePeriodStart(ranges.isEmpty() ? std::nullopt : std::optional<Date>(ranges.first().start));
        invoice.setServicePeriodEnd(ranges.isEmpty() ? std::nullopt : std::optional<Date>(ranges.last().end));
        invoice.setServiceDaysData(ServiceDays::storedText(ranges));
    } else if (m_hasDeliveryDate && m_deliveryIsPeriod) {
        invoice.setDeliveryDate(std::nullopt);
        invoice.setServicePeriodStart(std::min(m_servicePeriodStart, m_servicePeriodEnd));
        invoice.setServicePeriodEnd(std::max(m_servicePeriodStart, m_servicePeriodEnd));
        invoice.setServiceDaysData(std::nullopt);
    } else {
        invoice.setDeliveryDate(m_hasDeliveryDate ? std::optional<Date>(m_deliveryDate) : std::nullopt);
        invoice.setServicePeriodStart(std::nullopt);
        invoice.setServicePeriodEnd(std::nullopt);
        invoice.setServiceDaysData(std::nullopt);
    }
}

void InvoiceEditorViewModel::writeTaxAndTexts(Invoice& invoice, const CompanyProfile* company) const
{
    invoice.setTaxMode(m_taxMode);
    invoice.setFlatRateSchemeRaw(appliesFlatRate() && m_flatRateScheme == FlatRateScheme::germanAgriculture
            ? std::optional<QString>(QStringLiteral("de.24"))
            : std::nullopt);
    invoice.setPricesIncludeVat(m_pricesIncludeVat);
    if (m_documentType.referencesOriginalInvoice())
        invoice.setAmountsVersion(m_amountsVersion);

    invoice.setDiscountValue(m_discountValue);
    invoice.setDiscountIsPercentage(m_discountIsPercentage);
    invoice.setDiscountLabel(m_discountValue > 0 ? TextTrimming::nonEmptyTrimmed(m_discountLabel.trimmed().left(30)) : std::nullopt);
    invoice.setHeaderNote(DocumentSaveWrites::noneWhenEmpty(m_headerNote));
    invoice.setFooterNote(DocumentSaveWrites::noneWhenEmpty(m_footerNote));
    invoice.setCustomInvoiceNumber(isOrdinaryInvoiceType() ? TextTrimming::nonEmptyTrimmed(m_customInvoiceNumber) : std::nullopt);
    invoice.setPurchaseOrderReference(TextTrimming::nonEmptyTrimmed(m_purchaseOrderReference));
    invoice.setContractReference(TextTrimming::nonEmptyTrimmed(m_contractReference));
    invoice.setQuoteReference(TextTrimming::nonEmptyTrimmed(m_quoteReference));
    invoice.setOrderConfirmationReference(TextTrimming::nonEmptyTrimmed(m_orderConfirmationReference));
    invoice.setDeliveryAddressJSON(m_hasDeliveryAddress ? m_deliveryAddress.normalized().jsonString() : std::nullopt);

    if (company != nullptr && company->country().trimmed().toUpper() == QStringLiteral("FR")) {
        invoice.setOperationNature(m_operationNature);
        invoice.setVatOnDebits(m_carriedVATOnDebits.value_or(company->vatOnDebits()));
    } else {
        invoice.setOperationNature(std::nullopt);
        invoice.setVatOnDebits(false);
    }
}

void InvoiceEditorViewModel::writeSkontoTiers(Invoice& invoice) const
{
    if (m_skontoEnabled && isOrdinaryInvoiceType()) {
        invoice.setSkontoPercent(roundedPercent(m_skontoPercent));
        invoice.setSkontoDays(m_skontoDays);
        invoice.setSkonto2Percent(m_skonto2Enabled ? roundedPercent(m_skonto2Percent) : 0);
        invoice.setSkonto2Days(m_skonto2Enabled ? m_skonto2Days : 0);
    } else {
        invoice.setSkontoPercent(0);
        invoice.setSkontoDays(0);
        invoice.setSkonto2Percent(0);
        invoice.setSkonto2Days(0);
    }
}

void InvoiceEditorViewModel::writeLineItems(Invoice& invoice, ObjectContext& context, bool isNew, double sign) const
{
    // Rows, matched to their stored items by id.
    QHash<QUuid, InvoiceLineItem*> stored
        = isNew ? QHash<QUuid, InvoiceLineItem*> {} : existingLineItemsByID(invoice, context);
    for (const LineItemFormData& row : m_lineItems) {
        InvoiceLineItem* item = stored.take(row.id);
        if (item == nullptr) {
            item = context.insert<InvoiceLineItem>();
            item->setId(row.id);
        }
        DocumentSaveWrites::writeLineItem(
            *item, row, row.isStandard() && row.quantity != 0 ? row.quantity * sign : row.quantity, m_taxMode);
        if (item->invoice() != &invoice)
            item->setInvoice(&invoice);
    }
    DocumentSaveWrites::deleteDroppedLineItems(stored, m_knownLineItemIDs, context);
}

void InvoiceEditorViewModel::writeDepositDeductions(Invoice& invoice, ObjectContext& context) const
{
    if (m_documentType == DocumentType::finalInvoice) {
        const QList<Invoice*> deducted = deductibleDeposits(selectedDeposits());
        QSet<QUuid> deductedIDs;
        for (const Invoice* deposit : deducted)
            deductedIDs.insert(deposit->id());
        for (const DepositDeduction& previous : invoice.depositDeductions()) {
            if (deductedIDs.contains(previous.id))
                continue;
            if (Invoice* released = Invoice::fetch(previous.id, context))
                InvoicePaymentLedger::releaseDeposit(*released);
        }
        QList<DepositDeduction> deductions;
        for (const Invoice* deposit : deducted)
            deductions.append(InvoicePaymentRules::depositDeduction(*deposit));
        invoice.setDepositDeductions(deductions);
        for (Invoice* deposit : deducted)
            InvoicePaymentLedger::settleDeposits(*deposit, invoice);
    } else if (m_documentType == DocumentType::correction) {
        invoice.setDepositDeductions(m_carriedDeductions);
    } else {
        invoice.setDepositDeductions({});
    }
}

void InvoiceEditorViewModel::adoptSavedInvoice(Invoice& invoice)
{
    setExistingInvoice(&invoice);
    // Saved over whatever another window changed: from here on the draft is as this editor left it.
    m_storedRecord->watch(&invoice);
    QSet<QUuid> known;
    for (const LineItemFormData& row : m_lineItems)
        known.insert(row.id);
    setKnownLineItemIDs(known);
}
