// The client as it stood when an invoice was issued, frozen in the invoice's archive under "client".
#pragma once

#include <QString>

#include <plist/plist.h>

#include <optional>

class Client;

struct ArchivedClient
{
    // "herr", "frau", "neutral", or the empty text when the client had none.
    std::optional<QString> salutation;
    std::optional<QString> academicTitle;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> companyName;
    std::optional<QString> displayName;
    // The ISO code of the client's country; empty when the country did not resolve.
    std::optional<QString> countryCode;
    // The ISO code, else the country as entered.
    std::optional<QString> outputCountry;
    std::optional<QString> email;
    std::optional<QString> phone;

    bool operator==(const ArchivedClient&) const = default;

    // The snapshot writes every field, the empty text where the client has nothing.
    static ArchivedClient fromClient(const Client& client);

    // A dictionary of the present fields; the caller owns the node.
    plist_t toPropertyList() const;
    // Every key may be missing, unknown keys are ignored; none when the node is no dictionary or a
    // known key holds something other than a string.
    static std::optional<ArchivedClient> fromPropertyList(plist_t node);
};
