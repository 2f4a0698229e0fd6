// The entity Expense: an incoming invoice or receipt.
#pragma once

#include "model/ManagedObject.h"

class ExpenseChange;
class ExpenseDocument;
class Supplier;

#define TALLWICK_EXPENSE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(DateTime, createdAt, CreatedAt) \
    ATTR(DateTime, updatedAt, UpdatedAt) \
    ATTR(OptDate, trashedAt, TrashedAt) \
    ATTR(OptText, internalNumber, InternalNumber) \
    ATTR(Text, documentKindRaw, DocumentKindRaw) \
    ATTR(OptText, typeCode, TypeCode) \
    ATTR(OptText, supplierInvoiceNumber, SupplierInvoiceNumber) \
    ATTR(DateTime, invoiceDate, InvoiceDate) \
    ATTR(DateTime, receivedDate, ReceivedDate) \
    ATTR(OptDate, serviceDate, ServiceDate) \
    ATTR(OptDate, servicePeriodStart, ServicePeriodStart) \
    ATTR(OptDate, servicePeriodEnd, ServicePeriodEnd) \
    ATTR(OptDate, dueDate, DueDate) \
    ATTR(Text, currencyCode, CurrencyCode) \
    ATTR(Double, netTotal, NetTotal) \
    ATTR(Double, vatTotal, VatTotal) \
    ATTR(Double, grossTotal, GrossTotal) \
    ATTR(OptDouble, grossInBaseCurrencyValue, GrossInBaseCurrencyValue) \
    ATTR(Data, vatLinesData, VatLinesData) \
    ATTR(Text, taxTreatmentRaw, TaxTreatmentRaw) \
    ATTR(Bool, ownSmallBusiness, OwnSmallBusiness) \
    ATTR(Bool, inputTaxFlatRate, InputTaxFlatRate) \
    ATTR(OptText, categoryKey, CategoryKey) \
    ATTR(Text, paymentStatusRaw, PaymentStatusRaw) \
    ATTR(OptDate, paidDate, PaidDate) \
    ATTR(OptText, paymentMethodRaw, PaymentMethodRaw) \
    ATTR(OptText, supplierIBAN, SupplierIBAN) \
    ATTR(OptText, supplierBIC, SupplierBIC) \
    ATTR(OptText, paymentReference, PaymentReference) \
    ATTR(OptText, precedingInvoiceNumber, PrecedingInvoiceNumber) \
    ATTR(OptText, sellerName, SellerName) \
    ATTR(OptText, sellerVATID, SellerVATID) \
    ATTR(Text, sourceKindRaw, SourceKindRaw) \
    ATTR(OptDate, reviewedAt, ReviewedAt) \
    ATTR(OptDate, lockedAt, LockedAt) \
    ATTR(OptText, notes, Notes) \
    TO_ONE(supplier, Supplier, Supplier, expenses, Nullify) \
    TO_MANY(documents, Documents, ExpenseDocument, expense, Cascade) \
    TO_MANY(changeLog, ChangeLog, ExpenseChange, expense, Cascade)

class Expense : public ManagedObject
{
    TALLWICK_ENTITY(Expense, TALLWICK_EXPENSE_PROPERTIES)

protected:
    void awakeFromInsert() override;
    std::optional<Error> validateForDelete() const override;
};
