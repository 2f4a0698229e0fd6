// The seller of an e-invoice as every writer and check reads it: taken from the live company
// profile, or later from the values frozen with an issued invoice.
#pragma once

#include "catalog/CustomUnit.h"

#include "tax/CompanyCountry.h"
#include "tax/Currency.h"
#include "tax/OperationNature.h"

#include <QString>

#include <optional>

class CompanyProfile;

struct EInvoiceSellerValues
{
    // The country text as stored on the profile, written unchanged into the party.
    QString country;
    CompanyCountry companyCountry;
    Currency currency;
    QString displayName;
    QString ownerFullName;
    QString street;
    QString postalCode;
    QString city;
    std::optional<QString> vatID;
    std::optional<QString> taxNumber;
    QString email;
    std::optional<QString> phone;
    std::optional<QString> siret;
    std::optional<QString> iban;
    std::optional<QString> bic;
    std::optional<QString> accountHolder;
    QList<CustomUnit> customUnits;
    bool cashAccounting = false;
    OperationNature defaultOperationNature = OperationNature::services;
    // The legal registration of a Dutch seller: the eight digits of its chamber-of-commerce number.
    std::optional<QString> kvkNumber;
    // The seller's legal form, seat and register as one text; none when there is nothing to state.
    std::optional<QString> legalInformation;

    bool operator==(const EInvoiceSellerValues&) const = default;

    static EInvoiceSellerValues fromCompany(const CompanyProfile& company);

    // The national tax number as the writers state it: trimmed; none for a Dutch seller and when blank.
    std::optional<QString> normalizedTaxNumber() const;
    // The SIREN of a French seller's SIRET: its first nine digits; none otherwise.
    std::optional<QString> frenchSiren() const;
    bool isSwiss() const { return currency == Currency::chf; }
    // "EUR", or "CHF" for a Swiss seller: the currency every amount of the seller's e-invoices is in.
    QString currencyCode() const { return currency.rawValue(); }
};
