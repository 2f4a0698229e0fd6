// The entity Client: a customer.
#pragma once

#include "model/ManagedObject.h"

#include "numbering/vocabulary/ClientSalutation.h"
#include "tax/DeliveryAddress.h"
#include "tax/FrenchRules.h"
#include "tax/TaxModeChoice.h"
#include "tax/TaxSetting.h"

#include <optional>

class CompanyProfile;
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

public:
    // The name shown everywhere: the firm of a business when it has one, else the person name.
    QString displayName() const;
    // Title, first and last name, each trimmed of blanks, the empty ones left out, joined with a space.
    QString personName() const;
    // The stored `salutation` as a salutation; none for no text or an unknown one ("Herr").
    std::optional<ClientSalutation> clientSalutation() const { return ClientSalutation::fromStored(salutation()); }
    // The delivery-address fields prefilled from the client.
    DeliveryAddress deliveryAddress() const;
    // The stored values the French invoice checks read.
    FrenchRules::ClientFacts frenchRulesFacts() const;

    // The stored default choice while the company still offers it to clients; without a company the
    // choices of a German company without the flat-rate scheme apply.
    std::optional<TaxModeChoice> defaultTaxModeChoice(const CompanyProfile *company) const;
    // The setting a new invoice, quote or recurring template starts with; client and company may be
    // absent.
    static TaxSetting taxSettingForNewDocument(const Client *client, const CompanyProfile *company);

protected:
    void awakeFromInsert() override;
};
