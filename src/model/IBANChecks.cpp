// The IBAN checks.
#include "model/IBANChecks.h"

#include <utility>

namespace {

// Normalises typed account numbers and tests them at three strengths: the form, the check digits,
// and whether an unfinished entry can still become complete. The full check compacts the text
// first and then needs both the form and the remainder to be right. The table of lengths by
// country serves the test of beginnings here and is also open to callers, who choose their own
// fallback for a country it lacks. The helpers for letters and digits expect upper-cased text.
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
        // This drops tabs, line breaks and no-break spaces as well, whereas withoutSpaces drops
        // only the plain blank.
        if (!c.isSpace())
            result.append(c);
    }
    return result.toUpper();
}

QString ibanInGroupsOfFour(QStringView text)
{
    const QString compact = withoutSpaces(text);
    QString grouped;
    grouped.reserve(compact.size() + compact.size() / 4);
    for (qsizetype i = 0; i < compact.size(); ++i) {
        // A blank goes before every fourth character except the first, so there is none at either
        // end: 22 characters become five groups of four and one of two.
        if (i > 0 && i % 4 == 0)
            grouped.append(QLatin1Char(' '));
        grouped.append(compact.at(i));
    }
    return grouped;
}

bool isValidIBAN(QStringView text)
{
    const QString iban = withoutSpaces(text);
    // Only the length and the first four characters count here. Characters further on are left to
    // the checksum.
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
    // The check is defined with the country letters and check digits at the end, so the first four
    // characters move behind the rest.
    const QString rearranged = iban.mid(4) + iban.left(4);
    // The remainder is carried digit by digit, so that no length of text overflows it.
    int remainder = 0;
    for (const QChar c : rearranged) {
        if (isAsciiDigit(c)) {
            remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
        } else if (isAsciiLetter(c)) {
            // A letter stands for two decimal digits, A = 10 to Z = 35, so the remainder moves up
            // by 100 instead of 10.
            remainder = (remainder * 100 + (c.unicode() - 'A' + 10)) % 97;
        } else {
            return false;
        }
    }
    return remainder == 1;
}

bool isValidIBANWithChecksum(QStringView text)
{
    // Compacting first lets a text with tabs or no-break spaces pass, which the two checks would
    // refuse if called directly.
    const QString compact = compactUppercased(text);
    return isValidIBAN(compact) && isValidIBANChecksum(compact);
}

bool isPlausibleIBANPrefix(QStringView compact)
{
    for (qsizetype index = 0; index < compact.size(); ++index) {
        const QChar c = compact.at(index);
        if (!isAsciiLetter(c) && !isAsciiDigit(c))
            return false;
        if (index < 2 && !isAsciiLetter(c))
            return false;
        if ((index == 2 || index == 3) && !isAsciiDigit(c))
            return false;
    }
    // With fewer than two characters no country can be looked up yet, so the general maximum
    // applies.
    if (compact.size() < 2)
        return compact.size() < 34;
    const int length = ibanLengthByCountry().value(compact.left(2).toString(), 34);
    // The comparison is strict because a beginning must still have room to grow: for DE, 21
    // characters can pass but the full 22 cannot.
    return compact.size() < length;
}

const QHash<QString, int>& ibanLengthByCountry()
{
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    static const QHash<QString, int> lengths = [] {
        const std::pair<const char*, int> table[] = {
            { "AD", 24 }, { "AE", 23 }, { "AL", 28 }, { "AT", 20 }, { "AZ", 28 }, { "BA", 20 }, { "BE", 16 },
            { "BG", 22 }, { "BH", 22 }, { "BR", 29 }, { "BY", 28 }, { "CH", 21 }, { "CR", 22 }, { "CY", 28 },
            { "CZ", 24 }, { "DE", 22 }, { "DK", 18 }, { "DO", 28 }, { "EE", 20 }, { "EG", 29 }, { "ES", 24 },
            { "FI", 18 }, { "FO", 18 }, { "FR", 27 }, { "GB", 22 }, { "GE", 22 }, { "GI", 23 }, { "GL", 18 },
            { "GR", 27 }, { "GT", 28 }, { "HR", 21 }, { "HU", 28 }, { "IE", 22 }, { "IL", 23 }, { "IQ", 23 },
            { "IS", 26 }, { "IT", 27 }, { "JO", 30 }, { "KW", 30 }, { "KZ", 20 }, { "LB", 28 }, { "LC", 32 },
            { "LI", 21 }, { "LT", 20 }, { "LU", 20 }, { "LV", 21 }, { "MC", 27 }, { "MD", 24 }, { "ME", 22 },
            { "MK", 19 }, { "MR", 27 }, { "MT", 31 }, { "MU", 30 }, { "NL", 18 }, { "NO", 15 }, { "PK", 24 },
            { "PL", 28 }, { "PS", 29 }, { "PT", 25 }, { "QA", 29 }, { "RO", 24 }, { "RS", 22 }, { "SA", 24 },
            { "SC", 31 }, { "SE", 24 }, { "SI", 19 }, { "SK", 24 }, { "SM", 27 }, { "ST", 25 }, { "SV", 28 },
            { "TL", 23 }, { "TN", 24 }, { "TR", 26 }, { "UA", 29 }, { "VA", 22 }, { "VG", 24 }, { "XK", 20 },
        };
        QHash<QString, int> result;
        for (const auto& [code, length] : table)
            result.insert(QString::fromLatin1(code), length);
        return result;
    }();
    return lengths;
}
