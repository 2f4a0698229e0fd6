// The hints under the IBAN fields of the profile form.
#include "company/BankAccountHints.h"

#include "model/IBANChecks.h"
#include "store/LocalizedStrings.h"

#include <QHash>

namespace {

bool isAsciiLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

const QHash<QString, int>& registryLengths()
{
    static const QHash<QString, int> lengths = [] {
        const std::pair<const char*, int> table[] = {
            { "AD", 24 }, { "AE", 23 }, { "AL", 28 }, { "AT", 20 }, { "AZ", 28 }, { "BA", 20 }, { "BE", 16 },
            { "BG", 22 }, { "BH", 22 }, { "BR", 29 }, { "BY", 28 }, { "CH", 21 }, { "CR", 22 }, { "CY", 28 },
            { "CZ", 24 }, { "DE", 22 }, { "DK", 18 }, { "DO", 28 }, { "EE", 20 }, { "EG", 29 }, { "ES", 24 },
            { "FI", 18 }, { "FO", 18 }, { "FR", 27 }, { "GB", 22 }, { "GE", 22 }, { "GI", 23 }, { "GL", 18 },
            { "GR", 27 }, { "GT", 28 }, { "HR", 21 }, { "HU", 28 }, { "IE", 22 }, { "IL", 23 }, { "IQ", 23 },
            { "IS", 26 }, { "IT", 27 }, { "JO", 30 }, { "KW", 30 }, { "KZ", 20 }, { "LB", 28 }, { "LC", 32 },
            { "LI", 21 }, { "LT", 20 }, { "LU", 20 }, { "LV", 21 }, { "LY", 25 }, { "MC", 27 }, { "MD", 24 },
            { "ME", 22 }, { "MK", 19 }, { "MR", 27 }, { "MT", 31 }, { "MU", 30 }, { "NL", 18 }, { "NO", 15 },
            { "PK", 24 }, { "PL", 28 }, { "PS", 29 }, { "PT", 25 }, { "QA", 29 }, { "RO", 24 }, { "RS", 22 },
            { "SA", 24 }, { "SC", 31 }, { "SE", 24 }, { "SI", 19 }, { "SK", 24 }, { "SM", 27 }, { "ST", 25 },
            { "SV", 28 }, { "TL", 23 }, { "TN", 24 }, { "TR", 26 }, { "UA", 29 }, { "VA", 22 }, { "VG", 24 },
            { "XK", 20 },
        };
        QHash<QString, int> result;
        for (const auto& [code, length] : table)
            result.insert(QString::fromLatin1(code), length);
        return result;
    }();
    return lengths;
}

// While typing: only letters and digits in their places, and still shorter than the country's IBAN.
bool isPlausibleBeginning(const QString& iban)
{
    if (iban.size() < 2)
        return true;
    for (qsizetype index = 0; index < iban.size(); ++index) {
        const QChar c = iban.at(index);
        if (!isAsciiLetter(c) && !isAsciiDigit(c))
            return false;
        if (index < 2 && !isAsciiLetter(c))
            return false;
        if ((index == 2 || index == 3) && !isAsciiDigit(c))
            return false;
    }
    const int length = BankAccountHints::ibanLength(iban.left(2));
    return iban.size() < (length > 0 ? length : 34);
}

} // namespace

int BankAccountHints::ibanLength(const QString& countryCode)
{
    return registryLengths().value(countryCode, 0);
}

std::optional<QString> BankAccountHints::validateIBAN(const QString& iban, bool isEditing)
{
    const QString compact = compactUppercased(iban);
    if (compact.isEmpty() || (isValidIBAN(compact) && isValidIBANChecksum(compact)))
        return std::nullopt;
    if (isEditing && isPlausibleBeginning(compact))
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
