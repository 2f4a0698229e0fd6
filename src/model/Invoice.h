// The entity Invoice: a document of the invoice family: standard invoice, cancellation, credit note, deposit, final invoice, correction.
#pragma once

#include "model/DepositDeduction.h"
#include "model/DocumentAttributes.h"
#include "model/InvoiceAttachmentList.h"
#include "model/ServiceDays.h"

#include "company/scope/CompanyScope.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "numbering/vocabulary/DocumentType.h"
#include "payments/vocabulary/PaymentMethod.h"
#include "store/Error.h"
#include "store/ManagedObject.h"
#include "tax/AddressParsing.h"
#include "tax/BuyerLocation.h"
#include "tax/CompanyCountry.h"
#include "tax/DeliveryAddress.h"
#include "tax/DocumentTotals.h"
#include "tax/OperationNature.h"
#include "tax/ReminderRules.h"
#include "tax/TaxMode.h"
#include "tax/VATExemption.h"
#include "tax/ValidationIssue.h"

#include <QStringList>
#include <QUuid>

#include <optional>
#include <utility>

class Client;
class CompanyProfile;
class InvoiceLineItem;
class InvoicePayment;
class ObjectContext;
class RecurringInvoice;
class Reminder;

#define TALLWICK_INVOICE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(Text, invoiceNumber, InvoiceNumber) \
    ATTR(Bool, numberNeedsConfirmation, NumberNeedsConfirmation) \
    ATTR(OptInt32, numberPeriod, NumberPeriod) \
    ATTR(Text, statusRaw, StatusRaw) \
    ATTR(DateTime, invoiceDate, InvoiceDate) \
    ATTR(OptDate, deliveryDate, DeliveryDate) \
    ATTR(OptDate, servicePeriodStart, ServicePeriodStart) \
    ATTR(OptDate, servicePeriodEnd, ServicePeriodEnd) \
    ATTR(OptText, serviceDaysData, ServiceDaysData) \
    ATTR(DateTime, dueDate, DueDate) \
    TO_ONE(client, Client, Client, invoices, Nullify) \
    ATTR(Text, clientNameSnapshot, ClientNameSnapshot) \
    ATTR(Text, clientAddressSnapshot, ClientAddressSnapshot) \
    ATTR(OptText, clientVATIDSnapshot, ClientVATIDSnapshot) \
    ATTR(OptText, clientLeitwegIDSnapshot, ClientLeitwegIDSnapshot) \
    ATTR(OptText, clientSiretSnapshot, ClientSiretSnapshot) \
    ATTR(OptText, languageCodeSnapshot, LanguageCodeSnapshot) \
    ATTR(OptText, customInvoiceNumber, CustomInvoiceNumber) \
    ATTR(OptText, purchaseOrderReference, PurchaseOrderReference) \
    ATTR(OptText, contractReference, ContractReference) \
    ATTR(OptText, quoteReference, QuoteReference) \
    ATTR(OptText, orderConfirmationReference, OrderConfirmationReference) \
    ATTR(OptText, deliveryAddressJSON, DeliveryAddressJSON) \
    ATTR(OptText, operationNatureRaw, OperationNatureRaw) \
    ATTR(Bool, vatOnDebits, VatOnDebits) \
    ATTR(Bool, usesDirectDebit, UsesDirectDebit) \
    ATTR(OptText, mandateReferenceSnapshot, MandateReferenceSnapshot) \
    ATTR(OptText, debtorIBANSnapshot, DebtorIBANSnapshot) \
    ATTR(OptText, creditorIDSnapshot, CreditorIDSnapshot) \
    ATTR(OptText, directDebitTextSnapshot, DirectDebitTextSnapshot) \
    ATTR(Bool, directDebitReturned, DirectDebitReturned) \
    ATTR(OptDate, directDebitReturnDate, DirectDebitReturnDate) \
    ATTR(OptText, directDebitReturnedPaymentsJSON, DirectDebitReturnedPaymentsJSON) \
    TALLWICK_DOCUMENT_TAX_MODE_ATTRIBUTES(ATTR) \
    ATTR(Int32, amountsVersion, AmountsVersion) \
    TALLWICK_DOCUMENT_DISCOUNT_ATTRIBUTES(ATTR) \
    TO_MANY(lineItems, LineItems, InvoiceLineItem, invoice, Cascade) \
    ATTR(Double, netTotal, NetTotal) \
    ATTR(Double, vatTotal, VatTotal) \
    ATTR(Double, grossTotal, GrossTotal) \
    ATTR(Int32, paymentTermDays, PaymentTermDays) \
    ATTR(Double, skontoPercent, SkontoPercent) \
    ATTR(Int32, skontoDays, SkontoDays) \
    ATTR(Double, skonto2Percent, Skonto2Percent) \
    ATTR(Int32, skonto2Days, Skonto2Days) \
    ATTR(OptText, paymentNotes, PaymentNotes) \
    ATTR(OptDate, paidDate, PaidDate) \
    ATTR(OptDouble, paidAmountValue, PaidAmountValue) \
    ATTR(OptText, paidMethodRaw, PaidMethodRaw) \
    TO_MANY(payments, Payments, InvoicePayment, invoice, Cascade) \
    ATTR(OptText, headerNote, HeaderNote) \
    ATTR(OptText, footerNote, FooterNote) \
    ATTR(LargeData, zugferdXML, ZugferdXML) \
    ATTR(LargeData, pdfData, PdfData) \
    ATTR(LargeData, documentArchiveData, DocumentArchiveData) \
    ATTR(LargeData, attachmentsData, AttachmentsData) \
    ATTR(LargeData, deliveryNotesArchiveData, DeliveryNotesArchiveData) \
    ATTR(Bool, deliveryNotesNeedConfirmation, DeliveryNotesNeedConfirmation) \
    ATTR(LargeData, receiptArchiveData, ReceiptArchiveData) \
    ATTR(OptUuid, sourceQuoteID, SourceQuoteID) \
    TO_ONE(recurringInvoice, RecurringInvoice, RecurringInvoice, generatedInvoices, Nullify) \
    TO_MANY(reminders, Reminders, Reminder, invoice, Cascade) \
    ATTR(DateTime, createdAt, CreatedAt) \
    ATTR(DateTime, updatedAt, UpdatedAt) \
    ATTR(OptDate, trashedAt, TrashedAt) \
    ATTR(OptText, documentTypeRaw, DocumentTypeRaw) \
    ATTR(OptUuid, originalInvoiceID, OriginalInvoiceID) \
    ATTR(OptText, originalInvoiceNumberSnapshot, OriginalInvoiceNumberSnapshot) \
    ATTR(OptDate, originalInvoiceDateSnapshot, OriginalInvoiceDateSnapshot) \
    ATTR(OptUuid, cancelledByInvoiceID, CancelledByInvoiceID) \
    ATTR(Data, depositDeductionsJSON, DepositDeductionsJSON) \
    ATTR(OptUuid, settledByFinalInvoiceID, SettledByFinalInvoiceID)

class Invoice : public ManagedObject
{
    TALLWICK_ENTITY(Invoice, TALLWICK_INVOICE_PROPERTIES)

public:
    // ---- Lines, reminders and raw values ----------------------------------------------------------
    // The lines by ascending `position`; equal positions keep the relationship's order.
    QList<InvoiceLineItem*> sortedLineItems() const;
    // By `reminderDate`, then by `level`.
    QList<Reminder*> sortedReminders() const;
    // The payment and settlement rows not marked deleted; in no particular order.
    QList<InvoicePayment*> paymentRows() const;

    // `documentTypeRaw` as a type; none when missing or unreadable.
    std::optional<DocumentType> storedDocumentType() const;
    // Missing or unreadable reads as a standard invoice.
    DocumentType documentType() const;
    void setDocumentType(DocumentType type);
    void setTaxMode(TaxMode mode);
    std::optional<VATExemption> vatExemption() const;
    void setVatExemption(const std::optional<VATExemption>& exemption);
    void setPaidMethod(std::optional<PaymentMethod> method);
    // The client's language frozen on the document; none when missing or unreadable.
    std::optional<DocumentLanguage> documentLanguage() const;

    // ---- Document state -------------------------------------------------------------------------
    bool isTrashed() const { return trashedAt().has_value(); }
    // Sent, paid, overdue or cancelled; a draft and an unreadable status are not issued.
    bool isIssued() const;
    // An issued, not yet cancelled ordinary invoice; a deposit settled by its final invoice is not.
    bool isCancellable() const;
    bool isSettledByFinalInvoice() const { return settledByFinalInvoiceID().has_value(); }
    // A sent or overdue ordinary invoice.
    bool isAwaitingPayment() const;
    // Overdue from the local calendar day after the due date; only a stored "sent" ordinary invoice
    // that is not collected by an unreturned direct debit.
    bool isOverdue(const Date& on) const;
    // A sent or overdue ordinary invoice without an unreturned direct debit.
    bool isRemindable() const;
    // The number as stored, else the trimmed custom number, else "Nr. folgt".
    QString displayNumber() const;
    // The stored amount-rule version; a draft of an ordinary type stored below 1 counts as 1.
    int effectiveAmountsVersion() const;
    // Gross prices under regular taxation (an unreadable mode counts as regular) with version 1 or later.
    bool usesGrossPricing() const;

    // ---- Dates and terms ------------------------------------------------------------------------
    // Both ends of the service period, earlier first; none unless both are set.
    std::optional<std::pair<Date, Date>> servicePeriod() const;
    // Whether the invoice date's local day lies before the given date's.
    bool isDatedBefore(const Date& date) const;
    // The due day is on or before the invoice day.
    bool isDueImmediately() const;
    // Neither a delivery date nor a complete service period, on a document that needs one.
    bool lacksServiceDate() const;
    // The days by which the recurring scheduler lengthened the term of a draft generated ahead of
    // its period; 0 when the term was changed by hand.
    int recurringTermExtensionDays() const;
    // Dates a draft to the given day, shortening a lengthened recurring term so that the due date
    // stays, and sets the due date from the term. An issued document stays as it is. Does not save.
    void moveInvoiceDate(const Date& date);

    // ---- Texts and references -------------------------------------------------------------------
    // One line per standard line with quantity 0, naming its position number; none without such a
    // line and for cancellations and corrections.
    std::optional<QString> zeroQuantityWarning() const;
    // A standard line with category "E" on a document in the regular (or an unreadable) tax mode.
    bool hasTaxExemptLines() const;
    // The exemption that the exempt lines need: a free text as stored, a reason's legal text in the language.
    std::optional<QString> exemptionNoteText(std::optional<DocumentLanguage> language) const;
    // The stored references trimmed; none when missing or blank.
    std::optional<QString> purchaseOrderReferenceText() const;
    std::optional<QString> contractReferenceText() const;
    std::optional<QString> quoteReferenceText() const;
    std::optional<QString> orderConfirmationReferenceText() const;
    // The seller's order reference of the e-invoices: the order confirmation, else the quote.
    std::optional<QString> salesOrderReference() const;
    // The stored service days; none when there are none or none reads.
    std::optional<QList<ServiceDays::Entry>> serviceDays() const;
    // "Leistungstage: 3.–5. und 10. März 2024" in the language; none without service days.
    std::optional<QString> serviceDaysText(std::optional<DocumentLanguage> language) const;
    // The client address snapshot's lines without a trailing country line (only with three lines or more).
    QStringList clientAddressLines() const;
    AddressParsing::PostalCodeAndTown clientPostalCodeAndTown() const;
    // The buyer's address lines before street and town, without the name lines, joined with ", ".
    std::optional<QString> clientAdditionalAddressText() const;
    // The remittance text of payment codes (a correction names its original's number); none without number.
    std::optional<QString> remittanceText(std::optional<DocumentLanguage> language) const;
    // Copies the client's direct-debit mandate into the document, or clears it (no client or
    // company, no direct debit, a Swiss company). Does not save.
    void applyDirectDebit(const Client* client, const CompanyProfile* company);

    // ---- Deposit deductions and labour cost -----------------------------------------------------
    // The stored deductions; none stored or unreadable reads as an empty list.
    QList<DepositDeduction> depositDeductions() const;
    // An empty list removes the stored value. `updatedAt` is not touched.
    void setDepositDeductions(const QList<DepositDeduction>& deductions);
    // The plain sum of the deductions' gross.
    double depositDeductionsGross() const;
    // A stored cancellation, final invoice or correction with at least one deduction.
    bool subtractsDepositDeductions() const;
    // `netTotal`, less the deductions' net when the document subtracts them.
    double netTotalLessDeductions() const;
    double grossAfterDeductions() const;
    bool hasLaborCostLines() const;
    // Per exact rate, the unrounded net of the standard labour-cost lines; in order of first appearance.
    QList<DocumentTotals::RateAmount> laborCostNetByRate() const;
    DocumentTotals documentTotals() const;

    // ---- Payments -------------------------------------------------------------------------------
    // No payment can be booked: a document that requests none, a cancelled one, a settled deposit.
    bool paymentsLocked() const;

    // ---- Attachments ----------------------------------------------------------------------------
    // The empty list without stored data; none when the stored data does not read.
    std::optional<InvoiceAttachmentList> attachmentList() const;
    // An empty item list removes the stored data.
    void setAttachmentList(const InvoiceAttachmentList& list);
    bool hasAttachmentData() const { return attachmentsData().has_value(); }

    // ---- Lookups and links (never save; a failed fetch counts as nothing found) ------------------
    static Invoice* fetch(const QUuid& id, ObjectContext& context);
    // Every status counts, drafts and trashed invoices included; exact comparison.
    static bool numberExists(const QString& number, const CompanyScope& company, ObjectContext& context);
    // The numbers more than one issued invoice of the company carries, in code-point order.
    static QStringList duplicateNumbers(const CompanyScope& company, ObjectContext& context);
    // The live deposit invoices made from the quote, oldest first.
    static QList<Invoice*> depositsOfQuote(const QUuid& quoteID, ObjectContext& context);
    // For an invoice made from a quote being cancelled or deleted for good: the quote lines it billed
    // and the quote's conversion link are freed.
    static void releaseQuoteLinks(Invoice& invoice, ObjectContext& context);

    // ---- Tax rules ------------------------------------------------------------------------------
    // The stored delivery address; nothing when absent or unreadable.
    std::optional<DeliveryAddress> deliveryAddress() const;
    // From `operationNatureRaw`; absent or unknown reads as nothing. Writing nothing clears it.
    std::optional<OperationNature> operationNature() const;
    void setOperationNature(std::optional<OperationNature> nature);
    // The one day that stands for the time of supply: the delivery date, the end of the service
    // period, the latest service day or the invoice date, the first that exists.
    Date serviceDate() const;

    // Whether the buyer is a business: the client's own flag, or without a client object a frozen
    // VAT identifier or SIREN.
    bool clientIsBusiness() const;
    // Where the buyer sits, from the country of the client object and the frozen VAT identifier.
    BuyerLocation buyerLocation(CompanyCountry companyCountry) const;
    // The ISO code of the country where the buyer receives the supply: of the delivery address, of
    // the client, of the frozen VAT identifier; else the company's own country.
    QString taxCountry(CompanyCountry companyCountry) const;

    // Whether the invoice is written under the agricultural flat-rate scheme, from its stored tax
    // mode and scheme.
    bool appliesAgriculturalFlatRate(CompanyCountry companyCountry) const;
    // The rates the lines carry into the scheme, in the order of the lines.
    QList<double> flatRateLineRates() const;
    // Why the invoice may not be issued under the scheme: a line rate the scheme does not allow on
    // the service date. Nothing for cancellations, credit notes and invoices outside the scheme.
    std::optional<QString> flatRateIssueCheck(CompanyCountry companyCountry) const;

    // What the reminder rules read of the invoice and its reminders (in the order of `sortedReminders`).
    ReminderRules::Input reminderRulesInput(const CompanyProfile* company) const;
    // The days until the new due date proposed for a new reminder dated on the given day: 15 for a
    // Dutch company's consumer once an earlier reminder has expired, else 14.
    int reminderPaymentDays(const CompanyProfile* company, Date reminderDate) const;
    // From which reminder date the Dutch collection costs are due, and how much.
    std::optional<ReminderRules::CollectionCostsDue> dutchCollectionCosts(const CompanyProfile* company) const;
    // Whether the invoice is dated within one calendar month after its service date.
    bool isIssuedWithinOneMonthOfService() const;

protected:
    void awakeFromInsert() override;
    // The attachments of an issued invoice are frozen: a save that changes them is refused.
    std::optional<Error> validateForUpdate() const override;
};
