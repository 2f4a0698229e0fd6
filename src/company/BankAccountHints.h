// The hints under the IBAN fields of the profile form: an IBAN that cannot be right, and the checks
// of the account pair a Swiss QR bill pays into.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace BankAccountHints {

// The number of characters of an IBAN of the country (ISO code), from the IBAN registry; 0 for a
// country not in the table.
int ibanLength(const QString& countryCode);

// The warning for an IBAN field, or none: none for an empty or valid IBAN (white space ignored),
// and while the field is being edited for a plausible beginning of one (letters, then digits,
// fewer characters than the country's IBAN has).
std::optional<QString> validateIBAN(const QString& iban, bool isEditing);

// A Swiss or Liechtenstein account: 21 characters beginning "CH" or "LI", check digits correct.
bool isValidSwissAccount(const QString& iban);
// A Swiss account whose bank identifier (characters 5 to 9) lies from 30000 to 31999.
bool isQRIBAN(const QString& iban);

// The hints on the IBAN and QR-IBAN of a Swiss company, in order, as texts.
QStringList swissAccountHints(const QString& iban, const QString& qrIban);

} // namespace BankAccountHints
