// The hints under the IBAN fields of the profile form.
#include "company/BankAccountHints.h"

#include "model/IBANChecks.h"
#include "store/LocalizedStrings.h"

namespace {

bool isAsciiLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

int BankAccountHints::ibanLength(const QString& countryCode)
{
    return ibanLengthByCountry().value(countryCode, 0);
}

std::optional<QString> BankAccountHints::validateIBAN(const QString& iban, bool isEditing)
{
    const QString compact = compactUppercased(iban);
    if (compact.isEmpty() || isValidIBANWithChecksum(compact))
        return std::nullopt;
    if (isEditing && isPlausibleIBANPrefix(compact))
        return std::nullopt;
    return LocalizedStrings::text(QStringLiteral("Diese IBAN ist ungültig: Länge oder Prüfziffer passen nicht. "
                                                 "Bitte prüfen Sie sie, Ihre Kunden überweisen auf dieses Konto."));
}

bool BankAccountHints::isValidSwissAccount(const QString& iban)
{
    const QString compact = compactUppercased(iban);
    if (compact.size() != 21 || !(compact.startsWith(QLatin1String("CH")) || compact.startsWith(QLatin1String("LI"))))
        return false;
    for (const QChar c : compact) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c))
            return false;
    }
    return isValidIBANChecksum(compact);
}

bool BankAccountHints::isQRIBAN(const QString& iban)
{
    if (!isValidSwissAccount(iban))
        return false;
    bool ok = false;
    const int institution = compactUppercased(iban).mid(4, 5).toInt(&ok);
    return ok && institution >= 30000 && institution <= 31999;
}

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
