// The buyer of an e-invoice as the writers and checks read it beyond the invoice's own snapshots:
// names, country and contact of the client, as archived when the invoice was issued.
#pragma once

#include "einvoice/parties/ArchivedClient.h"
#include "numbering/vocabulary/DocumentPlaceholderContext.h"

#include <QString>

#include <optional>

class Client;
class Invoice;

// The names are those by which a document's texts address the client.
struct EInvoiceClientValues : DocumentPlaceholderContext::Recipient
{
    // The ISO 3166 code of the client's country; none when the country does not resolve.
    std::optional<QString> countryCode;
    // The ISO code when there is one, else the country as entered.
    QString outputCountry;
    std::optional<QString> email;
    std::optional<QString> phone;

    bool operator==(const EInvoiceClientValues&) const = default;

    static EInvoiceClientValues fromClient(const Client& client);
    // The archived snapshot, with the live client (if any) where the snapshot recorded nothing; an
    // e-mail address or telephone number left blank at issue falls back to the current one.
    static EInvoiceClientValues fromArchived(const ArchivedClient& archived, const std::optional<EInvoiceClientValues>& live);
    // The buyer of the invoice: for an issued invoice whose archive holds a client snapshot that
    // snapshot (read afresh at each call), otherwise its current client; none without either.
    static std::optional<EInvoiceClientValues> of(const Invoice& invoice);
    // The client snapshot of an issued invoice's archive; none for a draft, without archive, or
    // when the archive or its snapshot does not read.
    static std::optional<ArchivedClient> archivedClient(const Invoice& invoice);
    // The buyer's country as the writers state it: the output country, "DE" without a client.
    static QString outputCountryOf(const Invoice& invoice);
};
