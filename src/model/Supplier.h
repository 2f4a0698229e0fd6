// The entity Supplier: a supplier of expenses.
#pragma once

#include "store/ManagedObject.h"

#include <QList>
#include <QString>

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

public:
    // `trashedAt` is set.
    bool isTrashed() const;
    // Postal code and city, each trimmed of blanks, the empty ones left out, joined with a space.
    QString cityLine() const;
    // The postal address block, lines joined by "\n": name, additional line, street, city line, and the
    // country code itself for a country other than the home country; empty lines left out.
    QString addressLines(const QString &homeCountryCode) const;
    // List and picker search: the trimmed query contained ignoring case in the name, city line, e-mail,
    // VAT identifier or tax number, or, with all spaces removed, in the IBAN without spaces. A blank
    // query matches every supplier.
    bool matchesSearch(const QString &query) const;
    // The expenses that do not count as trashed (a locked one never does), newest invoice date first,
    // then the later created.
    QList<Expense *> activeExpenses() const;
    // Any expense, trashed or not, still refers to the supplier: it may be neither deleted nor purged.
    bool hasLiveExpenses() const;

protected:
    void awakeFromInsert() override;
};
