// The checks of identifiers a user types into any form (onboarding, company profile, client, supplier,
// DATEV settings) or the receipt recognition reads: VAT identification numbers by country with their
// check digits, IBAN and QR-IBAN, BIC, postal codes by country, e-mail addresses, telephone numbers,
// the Leitweg-ID and the DATEV adviser and client numbers. Each answers with a German hint for the
// field, or none when the text is empty or passes; and one verdict for every form says which failures
// refuse a save and which the form asks about once.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace IdentifierChecks {

// The VAT identification number without blanks, dots and hyphens, upper-cased, and with the Swiss
// suffix ("MWST", "TVA", "IVA") removed: "CHE-123.456.788 MWST" → "CHE123456788".
QString compactVATID(const QString& text);
// The country pattern of the EU member states, Switzerland and Northern Ireland, with the published
// check-digit method of each.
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

// An IBAN of the form two letters, two digits, up to 30 letters or digits, as long as the IBAN registry
// says for its country, whose check digits are right (blanks ignored, any case).
bool isValidIBAN(const QString& text);
std::optional<QString> ibanHint(const QString& text);

// A Swiss or Liechtenstein IBAN (21 characters, check digits right) whose institution identifier
// (characters 5 to 9) lies from 30000 to 31999: the account a QR bill with reference pays into.
bool isValidSwissAccount(const QString& text);
bool isQRIBAN(const QString& text);
// Why a text cannot be a QR-IBAN: no valid Swiss account, or a regular IBAN.
std::optional<QString> qrIBANHint(const QString& text);

// The DATEV adviser number: 4 to 7 digits, 1001 to 9999999; the client number: 1 to 5 digits, above 0.
bool isValidDatevAdviserNumber(const QString& text);
std::optional<QString> datevAdviserNumberHint(const QString& text);
bool isValidDatevClientNumber(const QString& text);
std::optional<QString> datevClientNumberHint(const QString& text);

// ---- One verdict for every form ------------------------------------------------------------------
enum class Kind {
    vatID,
    postalCode,
    email,
    phone,
    bic,
    iban,
    qrIBAN,
    leitwegID,
    datevAdviserNumber,
    datevClientNumber
};

// One identifier field of a form as typed: its object name, its caption and, for postal codes, the
// country code it belongs to.
struct Field
{
    Kind kind;
    QString name;
    QString label;
    QString text;
    QString countryCode = {};
};

struct Finding
{
    Kind kind;
    QString name;
    QString label;
    // The value as typed, and why it fails.
    QString text;
    QString message;
    // The value cannot be kept: an account payments or a QR bill would go to, or a number the DATEV
    // batch is written with. Every other finding is an unusual value the user may keep once asked.
    bool refuses = false;

    bool operator==(const Finding&) const = default;
};

bool refuses(Kind kind);
// Every hint a field of the kind may show, for the line under it that keeps their room.
QStringList hintTexts(Kind kind);
// The hint of one field; none for an empty or passing text.
std::optional<QString> hint(const Field& field);
// The findings of the fields in their order.
QList<Finding> findings(const QList<Field>& fields);
QList<Finding> refusing(const QList<Finding>& findings);
QList<Finding> asking(const QList<Finding>& findings);
// What a form remembers of a finding the user agreed to keep: the field and the value, so that the
// same value is not asked about again and a changed one is.
QString confirmationKey(const Finding& finding);
// What a form says when it refuses to save ("Nicht gesichert") or asks before keeping values: the
// caption and the reason of each finding, one per line.
QString refusalTitle();
QString confirmationTitle();
QString findingLines(const QList<Finding>& findings);
QString confirmationMessage(const QList<Finding>& findings);

} // namespace IdentifierChecks
