// The legal preconditions of the tax modes, checked against the facts of one document.
#pragma once

#include "numbering/vocabulary/DocumentType.h"
#include "tax/BuyerLocation.h"
#include "tax/CompanyCountry.h"
#include "tax/TaxMode.h"
#include "tax/ValidationIssue.h"

#include <QList>
#include <QString>

#include <optional>

class TaxModeRules
{
public:
    struct Input
    {
        TaxMode taxMode = TaxMode::regular;
        CompanyCountry companyCountry = CompanyCountry::germany;
        std::optional<QString> companyVATID;
        // The client's country as entered: a code or a name.
        std::optional<QString> clientCountry;
        std::optional<QString> clientVATID;
        // The document states its delivery date.
        bool hasDeliveryInfo = false;
        // Lines without a purchase price (margin schemes).
        int positionsWithoutPurchasePrice = 0;
        DocumentType documentType = DocumentType::standard;
        std::optional<double> grossTotal;
        bool clientIsBusiness = false;
        // The document has lines and all of them are VAT-exempt.
        bool onlyExemptLines = false;
        bool companyUsesAgriculturalFlatRate = false;
    };

    // The findings of the mode's rules in their order, then the Austrian UID checks.
    static QList<ValidationIssue> warnings(const Input& input);
    // The Austrian UID checks above 400 € (own UID) and 10,000 € (the business client's UID).
    static void addAustrianUIDIssues(const Input& input, QList<ValidationIssue>& issues);

    // The country entered wins over the prefix of the VAT identifier.
    static BuyerLocation buyerLocation(CompanyCountry companyCountry, const std::optional<QString>& clientCountry,
        const std::optional<QString>& clientVATID);

    // The ISO code of the member state of an EU VAT identifier ("EL" Greece, "XI" Northern Ireland
    // as "GB"); nothing for any other text.
    static std::optional<QString> countryFromVATID(const std::optional<QString>& vatID);

    // The country where the buyer of a document receives the supply: the first that resolves of the
    // delivery address's country, the client's country and the frozen VAT identifier; else the
    // company's own country.
    static QString taxCountry(const std::optional<QString>& deliveryCountry,
        const std::optional<QString>& clientCountry, const std::optional<QString>& clientVATID,
        CompanyCountry companyCountry);

    // The findings of `warnings` on the fields "company.vatID" and "client.vatID", in their order,
    // for a company of any country: the issue confirmation repeats them.
    static QList<ValidationIssue> vatIDWarnings(const Input& input);
};
