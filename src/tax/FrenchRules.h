// The checks of French invoices: SIRENs of both parties, an electronic address, a plain number.
#pragma once

#include "tax/CompanyCountry.h"
#include "tax/ValidationIssue.h"

#include <QList>
#include <QString>

#include <optional>

class FrenchRules
{
public:
    // The stored values of a client that the checks read.
    struct ClientFacts
    {
        bool isCompany = false;
        // As entered: a code or a name.
        QString country;
        std::optional<QString> siret;
        std::optional<QString> email;
        std::optional<QString> vatID;
    };

    struct Input
    {
        CompanyCountry companyCountry = CompanyCountry::germany;
        // The company profile's `siret`.
        std::optional<QString> companySIRET;
        std::optional<ClientFacts> client;
        // The number the invoice has or will get.
        QString documentNumber;
    };

    // Warnings only, and only for a French company.
    static QList<ValidationIssue> documentIssues(const Input& input);
    // The SIREN of a French business client, and an electronic address of any client.
    static QList<ValidationIssue> clientIssues(const ClientFacts& client);

    // A–Z, a–z, 0–9 and "+-_/".
    static bool containsDisallowedCharacter(const QString& text);

    // Whether the buyer of a document is a business: the `isCompany` of its client object while it
    // has one, else a frozen VAT identifier or SIREN.
    static bool clientIsBusiness(std::optional<bool> clientIsCompany, const std::optional<QString>& clientVATIDSnapshot,
        const std::optional<QString>& clientSiretSnapshot);
};
