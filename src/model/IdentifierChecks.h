// The checks of identifiers a user types into the profile and the client forms: VAT identification
// numbers by country with their check digits, BIC, postal codes by country, e-mail addresses and
// telephone numbers, and the Leitweg-ID. Each answers with a German hint for the field, or none when the text is empty
// or passes; none of them refuses a save.
#pragma once

#include <QString>

#include <optional>

namespace IdentifierChecks {

// The VAT identification number without blanks, dots and hyphens, upper-cased, and with the Swiss
// suffix ("MWST", "TVA", "IVA") removed: "CHE-123.456.788 MWST" → "CHE123456788".
QString compactVATID(const QString& text);
// The country pattern of the EU member states and Switzerland, and the published check-digit method
// where the country has one this application knows (DE, AT, BE, CH, DK, FI, FR, IT, LU, NL, PL, SE).
bool isValidVATID(const QString& text);
std::optional<QString> vatIDHint(const QString& text);

// ISO 9362: four letters of the institution, two of the country, two letters or digits of the
// location, and optionally three of the branch.
bool isValidBIC(const QString& text);
std::optional<QString> bicHint(const QString& text);

// The postal code forms of the countries the application serves (DE, AT, CH, FR, LU, NL, by the
// two-letter code); any other country is not checked.
bool isValidPostalCode(const QString& text, const QString& countryCode);
std::optional<QString> postalCodeHint(const QString& text, const QString& countryCode);

// One address of the form name@domain.tld, without blanks.
bool isValidEmail(const QString& text);
std::optional<QString> emailHint(const QString& text);

// Digits with blanks, "/", "-", "." and brackets, "+" only in front, at least six digits.
bool isValidPhone(const QString& text);
std::optional<QString> phoneHint(const QString& text);

// The routing identifier of German public buyers: 2 to 12 digits of the coarse address, optionally up
// to 30 letters or digits of the fine address, and two check digits, joined by hyphens. The whole
// identifier, letters counted A = 10 … Z = 35, leaves 1 modulo 97 (ISO/IEC 7064 MOD 97-10).
bool isValidLeitwegID(const QString& text);
std::optional<QString> leitwegIDHint(const QString& text);

} // namespace IdentifierChecks
