// The entity Invoice: a document of the invoice family: standard invoice, cancellation, credit note, deposit, final invoice, correction.
#pragma once

#include "model/ManagedObject.h"

#include "tax/AgriculturalFlatRates.h"
#include "tax/BuyerLocation.h"
#include "tax/CompanyCountry.h"
#include "tax/DeliveryAddress.h"
#include "tax/OperationNature.h"
#include "tax/ReminderRules.h"
#include "tax/ValidationIssue.h"

#include <optional>

class Client;
class CompanyProfile;
class InvoiceLineItem;
class InvoicePayment;
class RecurringInvoice;
class Reminder;

#define TALLWICK_INVOICE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(Text, invoiceNumber, InvoiceNumber) \
    ATTR(Bool, numberNeedsConfirmation, NumberNeedsConfirmation) \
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
    ATTR(Text, taxModeRaw, TaxModeRaw) \
    ATTR(OptText, flatRateSchemeRaw, FlatRateSchemeRaw) \
    ATTR(OptText, vatExemptionRaw, VatExemptionRaw) \
    ATTR(Bool, pricesIncludeVat, PricesIncludeVat) \
    ATTR(Int32, amountsVersion, AmountsVersion) \
    ATTR(Double, discountValue, DiscountValue) \
    ATTR(Bool, discountIsPercentage, DiscountIsPercentage) \
    ATTR(OptText, discountLabel, DiscountLabel) \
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
    // The UID issues of an Austrian company's invoice (fields "company.vatID" and "client.vatID");
    // none for any other company. The caller passes the gross total of the e-invoice amounts.
    QList<ValidationIssue> austrianVATIDIssues(const CompanyProfile *company, double grossTotal) const;

    // Whether the invoice is written under the agricultural flat-rate scheme, from its stored tax
    // mode and scheme.
    bool appliesAgriculturalFlatRate(CompanyCountry companyCountry) const;
    // The rates the lines carry into the scheme, in the order of the lines.
    QList<double> flatRateLineRates() const;
    // Why the invoice may not be issued under the scheme: a line rate the scheme does not allow on
    // the service date. Nothing for cancellations, credit notes and invoices outside the scheme.
    std::optional<QString> flatRateIssueCheck(CompanyCountry companyCountry) const;
    // The VAT the invoice keeps under the scheme, from the categories of its amounts (each with
    // `rate`, `categoryCode`, `lineNet` and `allowance`); 0 outside the scheme. Unrounded.
    template <typename Categories>
    double flatRateRetainedVAT(CompanyCountry companyCountry, const Categories &categories) const
    {
        if (!appliesAgriculturalFlatRate(companyCountry))
            return 0;
        return AgriculturalFlatRates::flatRateRetainedVAT(serviceDate(), categories);
    }

    // What the reminder rules read of the invoice and its reminders (in the order of `reminders`).
    ReminderRules::Input reminderRulesInput(const CompanyProfile *company) const;
    // The days until the new due date proposed for a new reminder dated on the given day: 15 for a
    // Dutch company's consumer once an earlier reminder has expired, else 14.
    int reminderPaymentDays(const CompanyProfile *company, Date reminderDate) const;
    // From which reminder date the Dutch collection costs are due, and how much.
    std::optional<ReminderRules::CollectionCostsDue> dutchCollectionCosts(const CompanyProfile *company) const;
    // Whether the invoice is dated within one calendar month after its service date.
    bool isIssuedWithinOneMonthOfService() const;

protected:
    void awakeFromInsert() override;
};
