// The electronic address of a party on the Peppol network: an EAS scheme and an identifier, taken
// from the routing identifier of a public buyer, a French SIREN, a Dutch KvK number or the VAT number.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class Invoice;
struct EInvoiceSellerValues;

struct PeppolParticipantID
{
    // The four-digit code of the Electronic Address Scheme list ("9930", "0204", …).
    QString scheme;
    QString value;

    bool operator==(const PeppolParticipantID&) const = default;

    // A Dutch seller by its KvK number (never by VAT number), a French one by its SIREN, else the VAT number.
    static std::optional<PeppolParticipantID> forSeller(const EInvoiceSellerValues& seller);
    // The buyer's Leitweg-ID, else a French buyer's SIREN, else its VAT number.
    static std::optional<PeppolParticipantID> forClient(const Invoice& invoice);
    // The scheme of a VAT number by its country prefix and national rule; none when no rule accepts it.
    static std::optional<PeppolParticipantID> fromVATID(QStringView vatID);
};

// The trimmed Leitweg-ID (routing identifier of German public buyers) when its form and its check
// number are right; none otherwise.
std::optional<QString> validatedLeitwegID(const std::optional<QString>& text);
// ISO 7064 MOD 97-10 check digits of digits and letters (A = 10 … Z = 35); none for any other character.
std::optional<int> mod97CheckDigits(QStringView text);
// A non-empty text of the ASCII digits 0–9 only.
bool isASCIIDigits(QStringView text);
// Ten digits beginning with 0 or 1 whose last two are 97 minus the first eight modulo 97.
bool isBelgianEnterpriseNumber(QStringView text);
// The Luhn check over the digits of the text; a text without digits passes.
bool identifierCheckDigit(QStringView text);
// Nine digits, not all zero, with the modulo-11 check digit of the Norwegian register.
bool isNorwegianOrganisationNumber(QStringView text);
