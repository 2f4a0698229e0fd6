// The entity Supplier: a supplier of expenses.
#pragma once

#include "model/ManagedObject.h"

class Expense;

#define TALLWICK_SUPPLIER_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(Text, name, Name) \
    ATTR(OptText, street, Street) \
    ATTR(OptText, addressLine2, AddressLine2) \
    ATTR(OptText, postalCode, PostalCode) \
    ATTR(OptText, city, City) \
    ATTR(OptText, countryCode, CountryCode) \
    ATTR(OptText, vatID, VatID) \
    ATTR(OptText, taxNumber, TaxNumber) \
    ATTR(OptText, iban, Iban) \
    ATTR(OptText, bic, Bic) \
    ATTR(OptText, email, Email) \
    ATTR(OptText, phone, Phone) \
    ATTR(OptText, defaultCategoryKey, DefaultCategoryKey) \
    ATTR(OptText, defaultPaymentMethodRaw, DefaultPaymentMethodRaw) \
    ATTR(Int32, defaultPaymentTermDays, DefaultPaymentTermDays) \
    ATTR(OptText, notes, Notes) \
    ATTR(DateTime, createdAt, CreatedAt) \
    ATTR(DateTime, updatedAt, UpdatedAt) \
    ATTR(OptDate, trashedAt, TrashedAt) \
    TO_MANY(expenses, Expenses, Expense, supplier, Nullify)

class Supplier : public ManagedObject
{
    TALLWICK_ENTITY(Supplier, TALLWICK_SUPPLIER_PROPERTIES)

protected:
    void awakeFromInsert() override;
};
