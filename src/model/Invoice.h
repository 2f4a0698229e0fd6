// The entity Invoice: a document of the invoice family: standard invoice, cancellation, credit note, deposit, final invoice, correction.
#pragma once

#include "model/ManagedObject.h"

class Client;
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

protected:
    void awakeFromInsert() override;
};
