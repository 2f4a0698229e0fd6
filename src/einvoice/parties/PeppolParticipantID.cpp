// Peppol participant identifiers of sellers and buyers.
#include "einvoice/parties/PeppolParticipantID.h"

#include "einvoice/parties/EInvoiceClientValues.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "model/Invoice.h"
#include "tax/Siren.h"
#include "tax/TextTrimming.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Holds only the prefixes whose cleaned VAT number is used whole, prefix included. Countries with
// a rule of their own in `fromVATID` return before the lookup, so an entry for them here would
// have no effect.
const QHash<QString, QString>& easSchemeByVATPrefix()
{
    static const QHash<QString, QString> table = {
        { u"AD"_qs, u"9922"_qs }, { u"AL"_qs, u"9923"_qs }, { u"AT"_qs, u"9914"_qs }, { u"BA"_qs, u"9924"_qs },
        { u"BG"_qs, u"9926"_qs }, { u"CY"_qs, u"9928"_qs }, { u"CZ"_qs, u"9929"_qs }, { u"DE"_qs, u"9930"_qs },
        { u"EE"_qs, u"9931"_qs }, { u"ES"_qs, u"9920"_qs }, { u"GB"_qs, u"9932"_qs }, { u"HR"_qs, u"9934"_qs },
        { u"HU"_qs, u"9910"_qs }, { u"IE"_qs, u"9935"_qs }, { u"LI"_qs, u"9936"_qs }, { u"LT"_qs, u"9937"_qs },
        { u"LU"_qs, u"9938"_qs }, { u"LV"_qs, u"9939"_qs }, { u"MC"_qs, u"9940"_qs }, { u"ME"_qs, u"9941"_qs },
        { u"MK"_qs, u"9942"_qs }, { u"MT"_qs, u"9943"_qs }, { u"NL"_qs, u"9944"_qs }, { u"PL"_qs, u"9945"_qs },
        { u"PT"_qs, u"9946"_qs }, { u"RO"_qs, u"9947"_qs }, { u"RS"_qs, u"9948"_qs }, { u"SI"_qs, u"9949"_qs },
        { u"SM"_qs, u"9951"_qs }, { u"TR"_qs, u"9952"_qs }, { u"VA"_qs, u"9953"_qs },
    };
    return table;
}

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Upper-cased, only ASCII letters and digits kept; a character built from several code points
// (a letter with a combining mark) is dropped as a whole.
QString cleanedIdentifier(QStringView text)
{
    const QString upper = text.toString().toUpper();
    QString cleaned;
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const QChar c = upper.at(i);
        // Looks one character ahead, because a combining mark follows its letter: "E" plus a
        // combining accent leaves nothing, and the mark itself fails the ASCII test.
        const bool combined = i + 1 < upper.size() && upper.at(i + 1).isMark();
        if (isAsciiLetterOrDigit(c) && !combined)
            cleaned.append(c);
    }
    return cleaned;
}

PeppolParticipantID id(const QString& scheme, const QString& value)
{
    return PeppolParticipantID { scheme, value };
}

QString withoutSuffix(const QString& text, const QString& suffix)
{
    // The comparison is case-sensitive, which works because the callers pass text already
    // upper-cased by `cleanedIdentifier`.
    return text.endsWith(suffix) ? text.left(text.size() - suffix.size()) : text;
}

} // namespace


std::optional<PeppolParticipantID> PeppolParticipantID::forSeller(const EInvoiceSellerValues& seller)
{
    // This branch returns in either case and must stay first: a Dutch seller without a KvK number
    // gets no address, even when a VAT number is present.
    if (seller.companyCountry == CompanyCountry::netherlands) {
        if (seller.kvkNumber)
            return id(QStringLiteral("0106"), *seller.kvkNumber);
        return std::nullopt;
    }
    // A French seller without a usable SIRET goes on to the VAT number, whose FR rule yields the
    // SIREN under the same scheme.
    if (std::optional<QString> siren = seller.frenchSiren())
        return id(QStringLiteral("0225"), *siren);
    if (seller.vatID)
        return fromVATID(*seller.vatID);
    return std::nullopt;
}

std::optional<PeppolParticipantID> PeppolParticipantID::forClient(const Invoice& invoice)
{
    // A Leitweg-ID that fails validation is not an error; the search simply continues with the
    // next identifier.
    if (std::optional<QString> leitweg = validatedLeitwegID(invoice.clientLeitwegIDSnapshot()))
        return id(QStringLiteral("0204"), *leitweg);
    // Without a client this is "DE", so the SIRET step is skipped. Upper-casing matters because
    // the output country can be text as entered.
    const QString country = EInvoiceClientValues::outputCountryOf(invoice).toUpper();
    if (country == QLatin1String("FR") && invoice.clientSiretSnapshot()) {
        if (std::optional<QString> siren = sirenFromIdentifier(*invoice.clientSiretSnapshot()))
            return id(QStringLiteral("0225"), *siren);
    }
    if (invoice.clientVATIDSnapshot())
        return fromVATID(*invoice.clientVATIDSnapshot());
    return std::nullopt;
}

std::optional<PeppolParticipantID> PeppolParticipantID::fromVATID(QStringView vatID)
{
    const QString cleaned = cleanedIdentifier(vatID);
    // A bare country prefix carries no number. The prefix is not tested for letters here; one that
    // fits no rule finds nothing in the table at the end.
    if (cleaned.size() <= 2)
        return std::nullopt;
    const QString prefix = cleaned.left(2);
    QString rest = cleaned.mid(2);
    const auto digits = [](QStringView text) { return isASCIIDigits(text); };

    if (prefix == QLatin1String("FR")) {
        // The two characters after the prefix may be letters; only the last nine must be digits,
        // and they form the SIREN.
        if (rest.size() == 11 && digits(QStringView(rest).right(9)))
            return id(QStringLiteral("0225"), rest.right(9));
        return std::nullopt;
    }
    if (prefix == QLatin1String("BE")) {
        // Nine digits are the short form without the leading zero. "BE123456749" becomes
        // "0123456749", which passes the check and is given under 0208 without its prefix.
        if (rest.size() == 9)
            rest.prepend(u'0');
        if (isBelgianEnterpriseNumber(rest))
            return id(QStringLiteral("0208"), rest);
        // A number that fails the check is still given, under another scheme, as the cleaned text
        // with its prefix and without the added zero.
        return id(QStringLiteral("9925"), cleaned);
    }
    if (prefix == QLatin1String("DK")) {
        if (rest.size() == 8 && digits(rest) && rest.at(0) != u'0')
            return id(QStringLiteral("0184"), rest);
        return std::nullopt;
    }
    if (prefix == QLatin1String("SE")) {
        // Ten digits with a Luhn check are followed by "01": "SE123456789701" gives "1234567897".
        // The digit test is needed because the Luhn function skips other characters instead of
        // rejecting them.
        if (rest.size() == 12 && rest.endsWith(QLatin1String("01")) && digits(rest)
            && identifierCheckDigit(QStringView(rest).left(10)))
            return id(QStringLiteral("0007"), rest.left(10));
        return std::nullopt;
    }
    if (prefix == QLatin1String("NO")) {
        // The suffix is optional, so "NO 123 456 785 MVA" and "NO123456785" both give "123456785".
        rest = withoutSuffix(rest, QStringLiteral("MVA"));
        if (rest.size() == 9 && digits(rest) && isNorwegianOrganisationNumber(rest))
            return id(QStringLiteral("0192"), rest);
        return std::nullopt;
    }
    if (prefix == QLatin1String("FI")) {
        // The identifier puts "0037" before the eight digits: "FI12345678" becomes "003712345678".
        if (rest.size() == 8 && digits(rest))
            return id(QStringLiteral("0216"), QStringLiteral("0037") + rest);
        return std::nullopt;
    }
    if (prefix == QLatin1String("IT")) {
        // Unlike the neighbouring rules, this one keeps the country prefix in the value.
        if (rest.size() == 11 && digits(rest))
            return id(QStringLiteral("0211"), cleaned);
        return std::nullopt;
    }
    if (prefix == QLatin1String("SK")) {
        if (rest.size() == 10 && digits(rest))
            return id(QStringLiteral("0245"), rest);
        return std::nullopt;
    }
    if (prefix == QLatin1String("CH")) {
        // Strips the German, French or Italian VAT suffix. "CHE-123.456.789 MWST" is cleaned to
        // "CHE123456789MWST", leaves "E123456789" here, and gets its "CH" back below.
        for (const char* suffix : { "MWST", "TVA", "IVA" })
            rest = withoutSuffix(rest, QString::fromLatin1(suffix));
        if (rest.size() == 10 && rest.at(0) == u'E' && digits(QStringView(rest).mid(1)))
            return id(QStringLiteral("9927"), QStringLiteral("CH") + rest);
        return std::nullopt;
    }
    // Greek VAT numbers use EL while the ISO country code is GR, so both are accepted; the value
    // carries neither.
    if (prefix == QLatin1String("EL") || prefix == QLatin1String("GR")) {
        if (rest.size() == 9 && digits(rest))
            return id(QStringLiteral("9933"), rest);
        return std::nullopt;
    }
    const auto found = easSchemeByVATPrefix().constFind(prefix);
    // These countries get no length or check-digit test: "ATU12345678" is passed on whole under
    // 9914.
    if (found != easSchemeByVATPrefix().constEnd())
        return id(*found, cleaned);
    return std::nullopt;
}

std::optional<QString> validatedLeitwegID(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = TextTrimming::trimmed(*text);
    if (trimmed.isEmpty())
        return std::nullopt;
    // Two to twelve digits, an optional part of up to thirty letters or digits, and a two-digit
    // check number, joined by hyphens.
    static const QRegularExpression form(QStringLiteral("^[0-9]{2,12}(-[0-9A-Za-z]{1,30})?-[0-9]{2}$"));
    if (!form.match(trimmed).hasMatch())
        return std::nullopt;
    QStringList parts = trimmed.split(u'-', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const int check = parts.takeLast().toInt(&isNumber, 10);
    if (!isNumber)
        return std::nullopt;
    // The check covers all parts before the last, without hyphens. For "12-A-57" that is "12A",
    // which gives 57, so the text is accepted.
    const std::optional<int> expected = mod97CheckDigits(parts.join(QString()));
    if (!expected || *expected != check)
        return std::nullopt;
    // Returned as written apart from the trimming; lower-case letters are raised only inside the
    // calculation.
    return trimmed;
}

std::optional<int> mod97CheckDigits(QStringView text)
{
    // The two zeros hold the place of the check digits, which the calculation requires.
    const QString digits = text.toString().toUpper() + QStringLiteral("00");
    int remainder = 0;
    for (QChar c : digits) {
        int value = 0;
        if (c >= u'0' && c <= u'9')
            value = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'Z')
            value = c.unicode() - u'A' + 10;
        else
            return std::nullopt;
        // A letter stands for two decimal digits and so shifts by 100, a digit by 10. For "12A"
        // plus "00" the remainders are 1, 12, 46, 72 and 41, giving 98 - 41 = 57. Reducing at each
        // step keeps the number small for a text of any length.
        remainder = value > 9 ? (remainder * 100 + value) % 97 : (remainder * 10 + value) % 97;
    }
    // The remainder is 0 to 96, so the result lies between 2 and 98; an empty text gives 98.
    return 98 - remainder;
}

bool isASCIIDigits(QStringView text)
{
    // Needed because `std::all_of` is true for an empty range.
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isBelgianEnterpriseNumber(QStringView text)
{
    // The length and digit tests come first, so the conversions below cannot fail or overflow.
    if (text.size() != 10 || !isASCIIDigits(text) || (text.at(0) != u'0' && text.at(0) != u'1'))
        return false;
    const qint64 number = text.left(8).toLongLong();
    const int check = text.right(2).toInt();
    // For "0123456749" the first eight digits leave 48 modulo 97, and 97 - 48 = 49 matches the
    // last two. The expected value runs from 1 to 97, so an ending of "00" never passes.
    return 97 - int(number % 97) == check;
}

bool identifierCheckDigit(QStringView text)
{
    QList<int> digits;
    for (QChar c : text)
        if (c.isDigit())
            digits.append(c.digitValue());
    int sum = 0;
    int position = 0;
    // Counts from the right: the last digit is position 0 and stays as it is, and every second
    // digit from there is doubled.
    for (auto it = digits.crbegin(); it != digits.crend(); ++it, ++position) {
        int digit = *it;
        if (position % 2 == 1) {
            digit *= 2;
            // Subtracting 9 equals adding the two digits of the product: 7 doubled is 14, which
            // counts as 5.
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    return sum % 10 == 0;
}

bool isNorwegianOrganisationNumber(QStringView text)
{
    QList<int> digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c.unicode() - u'0');
    // Nine zeros would satisfy the checksum, so they are refused explicitly. Other characters were
    // skipped above, so the length counts digits only.
    if (digits.size() != 9 || std::all_of(digits.begin(), digits.end(), [](int d) { return d == 0; }))
        return false;
    static const int weights[] = { 3, 2, 7, 6, 5, 4, 3, 2 };
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += weights[i] * digits[i];
    const int remainder = sum % 11;
    // For "123456785" the weighted sum is 138, which leaves 6 modulo 11, so the check digit is 5.
    // A remainder of 1 would call for 10, which no single digit can express, so such a number is
    // invalid.
    const int expected = remainder == 0 ? 0 : 11 - remainder;
    return expected != 10 && expected == digits[8];
}
