// The buyer of an e-invoice as the writers and checks read it beyond the invoice's own snapshots:
// names, country and contact of the client.
#pragma once

#include "numbering/vocabulary/ClientSalutation.h"

#include <QString>

#include <optional>

class Client;
class Invoice;

struct EInvoiceClientValues
{
    std::optional<ClientSalutation> clientSalutation;
    std::optional<QString> academicTitle;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> companyName;
    QString displayName;
    // The ISO 3166 code of the client's country; none when the country does not resolve.
    std::optional<QString> countryCode;
    // The ISO code when there is one, else the country as entered.
    QString outputCountry;
    std::optional<QString> email;
    std::optional<QString> phone;

    bool operator==(const EInvoiceClientValues&) const = default;

    static EInvoiceClientValues fromClient(const Client& client);
    // The buyer of the invoice: its client; none without one.
    static std::optional<EInvoiceClientValues> of(const Invoice& invoice);
    // The buyer's country as the writers state it: the output country, "DE" without a client.
    static QString outputCountryOf(const Invoice& invoice);
};
