// The hints under the IBAN fields of the profile form.
#include "company/BankAccountHints.h"

#include "model/IBANChecks.h"
#include "model/IdentifierChecks.h"
#include "store/LocalizedStrings.h"

// Turns the contents of the IBAN fields into hint texts, leaving the account checks themselves to
// IdentifierChecks. Input is compacted and upper-cased before it is judged, so spacing and case do
// not affect the hints.
int BankAccountHints::ibanLength(const QString& countryCode)
{
    return ibanLengthByCountry().value(countryCode, 0);
}

std::optional<QString> BankAccountHints::validateIBAN(const QString& iban, bool isEditing)
{
    const QString compact = compactUppercased(iban);
    if (compact.isEmpty() || IdentifierChecks::isValidIBAN(compact))
        return std::nullopt;
    // Only typing earns this leniency: once editing ends, the same incomplete IBAN gets the hint.
    if (isEditing && isPlausibleIBANPrefix(compact))
        return std::nullopt;
    // The words every form says of an IBAN that cannot be right.
    return IdentifierChecks::ibanHint(compact);
}

bool BankAccountHints::isValidSwissAccount(const QString& iban)
{
    return IdentifierChecks::isValidSwissAccount(iban);
}

bool BankAccountHints::isQRIBAN(const QString& iban)
{
    return IdentifierChecks::isQRIBAN(iban);
}

// Each field adds at most one hint. A QR-IBAN entered as the IBAN, with the other field empty,
// gives just "ibanIsQRIBAN"; "noAccount" needs both fields empty.
QStringList BankAccountHints::swissAccountHints(const QString& iban, const QString& qrIban)
{
    const QString account = compactUppercased(iban);
    const QString qrAccount = compactUppercased(qrIban);
    QStringList keys;
    if (!account.isEmpty() && !isValidSwissAccount(account))
        keys.append(QStringLiteral("swissQR.hint.ibanInvalid"));
    else if (isQRIBAN(account))
        keys.append(QStringLiteral("swissQR.hint.ibanIsQRIBAN"));
    if (account.isEmpty() && qrAccount.isEmpty())
        keys.append(QStringLiteral("swissQR.hint.noAccount"));
    if (!qrAccount.isEmpty() && !isValidSwissAccount(qrAccount))
        keys.append(QStringLiteral("swissQR.hint.qrIbanInvalid"));
    else if (!qrAccount.isEmpty() && !isQRIBAN(qrAccount))
        keys.append(QStringLiteral("swissQR.hint.qrIbanIsRegular"));
    QStringList texts;
    for (const QString& key : keys)
        texts.append(LocalizedStrings::text(key));
    return texts;
}
