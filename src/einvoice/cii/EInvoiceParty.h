// A seller or a buyer as both e-invoice writers state it.
#pragma once

#include <QString>

#include <optional>

struct EInvoiceParty
{
    QString name;
    QString street;
    QString additionalLine;
    QString postalCode;
    QString city;
    // ISO 3166-1 alpha-2, written as it stands.
    QString country;
    std::optional<QString> vatID;
    std::optional<QString> taxNumber;
    std::optional<QString> email;
    std::optional<QString> phone;
    // French SIREN (legal registration, scheme 0002).
    std::optional<QString> sirenID;
    // Dutch chamber-of-commerce number (legal registration, scheme 0106); seller only.
    std::optional<QString> kvkNumber;
    // False when the document is not subject to VAT: the VAT number is then no registration.
    bool registersVATID = true;
    std::optional<QString> legalInformation;
};
