// The entity Client: a customer.
#pragma once

#include "model/ManagedObject.h"

class Invoice;
class Quote;
class RecurringInvoice;

#define TALLWICK_CLIENT_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(Bool, isCompany, IsCompany) \
    ATTR(OptText, companyName, CompanyName) \
    ATTR(OptText, academicTitle, AcademicTitle) \
    ATTR(OptText, firstName, FirstName) \
    ATTR(OptText, lastName, LastName) \
    ATTR(OptText, additionalLine, AdditionalLine) \
    ATTR(Text, street, Street) \
    ATTR(Text, postalCode, PostalCode) \
    ATTR(Text, city, City) \
    ATTR(Text, country, Country) \
    ATTR(OptText, vatID, VatID) \
    ATTR(OptText, leitwegID, LeitwegID) \
    ATTR(Bool, usesDirectDebit, UsesDirectDebit) \
    ATTR(OptText, mandateReference, MandateReference) \
    ATTR(OptText, debtorIBAN, DebtorIBAN) \
    ATTR(OptText, directDebitText, DirectDebitText) \
    ATTR(OptText, siret, Siret) \
    ATTR(OptText, customerNumber, CustomerNumber) \
    ATTR(OptText, datevDebitorNumber, DatevDebitorNumber) \
    ATTR(OptText, email, Email) \
    ATTR(OptText, phone, Phone) \
    ATTR(Data, additionalContactsData, AdditionalContactsData) \
    ATTR(OptText, salutation, Salutation) \
    ATTR(OptText, emailSubjectTemplate, EmailSubjectTemplate) \
    ATTR(OptText, emailBodyTemplate, EmailBodyTemplate) \
    ATTR(OptText, headerNoteTemplate, HeaderNoteTemplate) \
    ATTR(OptText, footerNoteTemplate, FooterNoteTemplate) \
    ATTR(OptText, languageCode, LanguageCode) \
    ATTR(OptInt32, defaultPaymentTermDaysValue, DefaultPaymentTermDaysValue) \
    ATTR(OptText, defaultTaxModeRaw, DefaultTaxModeRaw) \
    TO_MANY(invoices, Invoices, Invoice, client, Nullify) \
    TO_MANY(quotes, Quotes, Quote, client, Nullify) \
    TO_MANY(recurringInvoices, RecurringInvoices, RecurringInvoice, client, Nullify) \
    ATTR(DateTime, createdAt, CreatedAt) \
    ATTR(DateTime, updatedAt, UpdatedAt)

class Client : public ManagedObject
{
    TALLWICK_ENTITY(Client, TALLWICK_CLIENT_PROPERTIES)

protected:
    void awakeFromInsert() override;
};
