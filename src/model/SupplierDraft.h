// A supplier that does not exist yet, as the receipt recognition and the e-invoice intake read it from
// the seller of a document, and the supplier made from it.
#pragma once

#include "model/IdentifierChecks.h"

#include <QString>
#include <QUuid>

#include <optional>

class ObjectContext;
class Supplier;

struct SupplierDraft
{
    QString name;
    std::optional<QString> street;
    std::optional<QString> addressLine2;
    std::optional<QString> postalCode;
    std::optional<QString> city;
    std::optional<QString> countryCode;
    std::optional<QString> vatID;
    std::optional<QString> taxNumber;
    std::optional<QString> iban;
    std::optional<QString> bic;
    std::optional<QString> email;
    std::optional<QString> phone;

    // Field by field, texts exactly (case and blanks count), an absent field equal only to an absent one.
    bool operator==(const SupplierDraft&) const = default;

    // The draft's identifiers for the checks every form shares: postal code (of the draft's country),
    // e-mail, phone, VAT ID, IBAN and BIC.
    QList<IdentifierChecks::Field> identifierFields() const;

    // Inserts a supplier of the company (none for the main company) with the draft's values trimmed,
    // blank ones left absent, country code and VAT identifier upper-cased. An identifier the shared
    // checks find fault with is left out (nobody is there to ask about it); the IBAN is kept compact
    // and upper-cased, and the BIC only with it. Not saved.
    Supplier* makeSupplier(const std::optional<QUuid>& companyID, ObjectContext& context) const;
};
