// The French company identifier.
#include "tax/Siren.h"

std::optional<QString> sirenFromIdentifier(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (digits.size() < 9)
        return std::nullopt;
    // A SIRET has 14 digits and begins with the SIREN, so the last five are dropped.
    return digits.left(9);
}

bool isValidSIREN(const QString& text)
{
    if (text.isEmpty())
        return false;
    int sum = 0;
    bool doubled = false;
    // Counting from the right puts the doubling on the correct digits for any length. "732829320"
    // adds up to 0+4+3+9+2+7+2+6+7 = 40 and passes.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return false;
        int digit = c.unicode() - u'0';
        if (doubled) {
            digit *= 2;
            // Taking off 9 equals adding the two digits: 8 doubled is 16, and 1+6 = 7.
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

QString formattedSIREN(const QString& text)
{
    if (text.size() != 9)
        return text;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return text;
    }
    return text.left(3) + QLatin1Char(' ') + text.mid(3, 3) + QLatin1Char(' ') + text.mid(6);
}
