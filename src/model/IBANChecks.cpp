// The IBAN checks.
#include "model/IBANChecks.h"

namespace {

QString withoutSpaces(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            result.append(c);
    }
    return result.toUpper();
}

bool isAsciiLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString compactUppercased(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            result.append(c);
    }
    return result.toUpper();
}

bool isValidIBAN(QStringView text)
{
    const QString iban = withoutSpaces(text);
    if (iban.size() < 15 || iban.size() > 34)
        return false;
    return isAsciiLetter(iban.at(0)) && isAsciiLetter(iban.at(1)) && isAsciiDigit(iban.at(2))
        && isAsciiDigit(iban.at(3));
}

bool isValidIBANChecksum(QStringView text)
{
    const QString iban = withoutSpaces(text);
    if (iban.size() < 15)
        return false;
    const QString rearranged = iban.mid(4) + iban.left(4);
    // The remainder is carried digit by digit, so that no length of text overflows it.
    int remainder = 0;
    for (const QChar c : rearranged) {
        if (isAsciiDigit(c)) {
            remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
        } else if (isAsciiLetter(c)) {
            remainder = (remainder * 100 + (c.unicode() - 'A' + 10)) % 97;
        } else {
            return false;
        }
    }
    return remainder == 1;
}
