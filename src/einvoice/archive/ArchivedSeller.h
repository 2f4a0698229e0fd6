// The seller (the company profile) as it stood when an invoice was issued, frozen in the invoice's
// archive under "seller". Every field may be absent; readers then take the live company's value.
#pragma once

#include "einvoice/parties/EInvoiceSellerValues.h"
#include "pdf/blocks/SellerLegalDetails.h"

#include <QByteArray>
#include <QString>

#include <plist/plist.h>

#include <optional>

class CompanyProfile;

struct ArchivedSeller
{
    std::optional<QString> country;
    // "DE", "AT", "CH", "FR", "LU" or "NL".
    std::optional<QString> companyCountry;
    // "EUR" or "CHF".
    std::optional<QString> currency;
    std::optional<QString> displayName;
    std::optional<QString> ownerFullName;
    std::optional<QString> street;
    std::optional<QString> postalCode;
    std::optional<QString> city;
    std::optional<QString> vatID;
    std::optional<QString> taxNumber;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> siret;
    std::optional<QString> iban;
    std::optional<QString> bic;
    std::optional<QString> accountHolder;
    // The company's own units as a JSON array; absent when it had none.
    std::optional<QByteArray> customUnits;
    std::optional<bool> cashAccounting;
    // "goods", "services" or "mixed".
    std::optional<QString> defaultOperationNature;
    std::optional<SellerLegalDetails> legalDetails;

    bool operator==(const ArchivedSeller&) const = default;

    static ArchivedSeller fromCompany(const CompanyProfile& company);

    // The seller values of the live company with every usable archived field in its place.
    EInvoiceSellerValues values(const CompanyProfile& live) const;

    // A dictionary of the present fields; the caller owns the node.
    plist_t toPropertyList() const;
    // Every key may be missing, unknown keys are ignored; none when a known key has another type.
    static std::optional<ArchivedSeller> fromPropertyList(plist_t node);
};
