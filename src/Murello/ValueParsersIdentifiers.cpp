// IBANs with the repair of misread characters, VAT identifiers with their national check digits, and BICs.
#include "Murello/Lexicon.h"
#include "Murello/Lookalikes.h"
#include "Murello/ValueParsers.h"

#include <array>

namespace Murello {

namespace {

// Countries for which repairedIBAN may turn misread letters of the account part into digits. For
// any other country only the two country letters are repaired.
const QSet<QString> &numericBBANCountries()
{
    static const QSet<QString> countries { u"DE"_qs, u"AT"_qs, u"BE"_qs, u"DK"_qs, u"EE"_qs, u"ES"_qs, u"FI"_qs,
        u"HR"_qs, u"LT"_qs, u"LU"_qs, u"NO"_qs, u"PL"_qs, u"PT"_qs, u"SE"_qs, u"SI"_qs, u"SK"_qs, u"CZ"_qs, u"RS"_qs,
        u"ME"_qs, u"TN"_qs, u"SA"_qs };
    return countries;
}

// Takes upper case only, so the text must be converted first. isValidIBAN uses it to make sure
// that ibanRemainder sees nothing but characters its arithmetic can handle.
bool isAsciiAlphanumeric(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The digit values of the characters after the prefix, in order.
QList<int> digitsAfter(const QString &id, qsizetype prefixLength)
{
    QList<int> digits;
    for (qsizetype i = prefixLength; i < id.size(); ++i) {
        // Other characters are passed over and shorten the list, so the callers must check its
        // size before they index into it.
        if (id.at(i).isDigit())
            digits.append(id.at(i).digitValue());
    }
    return digits;
}

struct VATIDFormat
{
    const char16_t *prefix;
    Pattern pattern;
};

// In order; the first whose prefix begins an identifier and whose pattern matches it decides.
constexpr VATIDFormat vatIDFormats[] = {
    { u"ATU", Pattern::vatIDFormatATU },
    { u"BE", Pattern::vatIDFormatBE },
    { u"BG", Pattern::vatIDFormatBG },
    { u"CY", Pattern::vatIDFormatCY },
    { u"CZ", Pattern::vatIDFormatCZ },
    { u"DE", Pattern::vatIDFormatDE },
    { u"DK", Pattern::vatIDFormatDK },
    { u"EE", Pattern::vatIDFormatEE },
    { u"EL", Pattern::vatIDFormatEL },
    { u"ES", Pattern::vatIDFormatES },
    { u"FI", Pattern::vatIDFormatFI },
    { u"FR", Pattern::vatIDFormatFR },
    { u"HR", Pattern::vatIDFormatHR },
    { u"HU", Pattern::vatIDFormatHU },
    { u"IE", Pattern::vatIDFormatIE },
    { u"IT", Pattern::vatIDFormatIT },
    { u"LT", Pattern::vatIDFormatLT },
    { u"LU", Pattern::vatIDFormatLU },
    { u"LV", Pattern::vatIDFormatLV },
    { u"MT", Pattern::vatIDFormatMT },
    { u"NL", Pattern::vatIDFormatNL },
    { u"PL", Pattern::vatIDFormatPL },
    { u"PT", Pattern::vatIDFormatPT },
    { u"RO", Pattern::vatIDFormatRO },
    { u"SE", Pattern::vatIDFormatSE },
    { u"SI", Pattern::vatIDFormatSI },
    { u"SK", Pattern::vatIDFormatSK },
    { u"GB", Pattern::vatIDFormatGB },
    { u"XI", Pattern::vatIDFormatXI },
    { u"CHE", Pattern::vatIDFormatCHE },
    { u"EU", Pattern::vatIDFormatEU },
    { u"NO", Pattern::vatIDFormatNO },
};

} // namespace

// The identifier when the first format that fits it accepts it, with the check digits where they are known.
std::optional<QString> ValueParsers::checkedVATID(const QString &compact)
{
    // A format whose pattern does not match leaves the search open for the next one. Once prefix
    // and pattern both fit, the search ends, even if the check digit then refuses the identifier.
    for (const VATIDFormat &format : vatIDFormats) {
        const QStringView prefix(format.prefix);
        if (!compact.startsWith(prefix) || !Lexicon::regex(format.pattern).isMatchedIn(compact))
            continue;
        if (prefix == u"DE")
            return ValueParsers::isValidGermanVATID(compact) ? std::optional(compact) : std::nullopt;
        if (prefix == u"ATU")
            return ValueParsers::isValidAustrianVATID(compact) ? std::optional(compact) : std::nullopt;
        // For the other formats the pattern alone decides, without any check digit.
        return compact;
    }
    return std::nullopt;
}

// The length counts the whole IBAN, with country letters and check digits. The keys also serve as
// the list of known countries for ibanCountryCandidates and bics, so a new entry changes what
// those accept.
const QHash<QString, int> &ValueParsers::ibanLengths()
{
    static const QHash<QString, int> lengths { { u"AD"_qs, 24 }, { u"AE"_qs, 23 }, { u"AL"_qs, 28 }, { u"AT"_qs, 20 },
        { u"AZ"_qs, 28 }, { u"BA"_qs, 20 }, { u"BE"_qs, 16 }, { u"BG"_qs, 22 }, { u"BH"_qs, 22 }, { u"BR"_qs, 29 },
        { u"BY"_qs, 28 }, { u"CH"_qs, 21 }, { u"CR"_qs, 22 }, { u"CY"_qs, 28 }, { u"CZ"_qs, 24 }, { u"DE"_qs, 22 },
        { u"DK"_qs, 18 }, { u"DO"_qs, 28 }, { u"EE"_qs, 20 }, { u"EG"_qs, 29 }, { u"ES"_qs, 24 }, { u"FI"_qs, 18 },
        { u"FO"_qs, 18 }, { u"FR"_qs, 27 }, { u"GB"_qs, 22 }, { u"GE"_qs, 22 }, { u"GI"_qs, 23 }, { u"GL"_qs, 18 },
        { u"GR"_qs, 27 }, { u"GT"_qs, 28 }, { u"HR"_qs, 21 }, { u"HU"_qs, 28 }, { u"IE"_qs, 22 }, { u"IL"_qs, 23 },
        { u"IQ"_qs, 23 }, { u"IS"_qs, 26 }, { u"IT"_qs, 27 }, { u"JO"_qs, 30 }, { u"KW"_qs, 30 }, { u"KZ"_qs, 20 },
        { u"LB"_qs, 28 }, { u"LC"_qs, 32 }, { u"LI"_qs, 21 }, { u"LT"_qs, 20 }, { u"LU"_qs, 20 }, { u"LV"_qs, 21 },
        { u"MC"_qs, 27 }, { u"MD"_qs, 24 }, { u"ME"_qs, 22 }, { u"MK"_qs, 19 }, { u"MR"_qs, 27 }, { u"MT"_qs, 31 },
        { u"MU"_qs, 30 }, { u"NL"_qs, 18 }, { u"NO"_qs, 15 }, { u"PK"_qs, 24 }, { u"PL"_qs, 28 }, { u"PS"_qs, 29 },
        { u"PT"_qs, 25 }, { u"QA"_qs, 29 }, { u"RO"_qs, 24 }, { u"RS"_qs, 22 }, { u"SA"_qs, 24 }, { u"SC"_qs, 31 },
        { u"SE"_qs, 24 }, { u"SI"_qs, 19 }, { u"SK"_qs, 24 }, { u"SM"_qs, 27 }, { u"ST"_qs, 25 }, { u"SV"_qs, 28 },
        { u"TL"_qs, 23 }, { u"TN"_qs, 24 }, { u"TR"_qs, 26 }, { u"UA"_qs, 29 }, { u"VA"_qs, 22 }, { u"VG"_qs, 24 },
        { u"XK"_qs, 20 } };
    return lengths;
}

// Moves the first four characters to the end and reads the result as one long decimal number
// modulo 97. Taking the remainder after each character keeps the value small, so an int is enough
// for any length. The text must consist of digits and upper-case letters.
int ValueParsers::ibanRemainder(const QString &iban)
{
    const QString rearranged = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (QChar c : rearranged) {
        if (c.isDigit())
            remainder = (10 * remainder + c.digitValue()) % 97;
        else
            remainder = (100 * remainder + c.unicode() - 55) % 97;
    }
    return remainder;
}

// Case does not matter, but blanks do: the text must already be compact. Country, exact length and
// characters are checked before the remainder, which has to be 1.
bool ValueParsers::isValidIBAN(const QString &text)
{
    const QString iban = text.toUpper();
    // 15 is the shortest length in the table, so anything below it fails without a lookup.
    if (iban.size() < 15)
        return false;
    const auto length = ibanLengths().constFind(iban.left(2));
    if (length == ibanLengths().constEnd() || iban.size() != *length)
        return false;
    if (!std::all_of(iban.begin(), iban.end(), isAsciiAlphanumeric))
        return false;
    return ibanRemainder(iban) == 1;
}

// A known code is returned alone, so the repair never replaces one valid country by another.
// Otherwise each character is tried as printed and in its look-alike readings, and the
// combinations that are known countries are kept without repeats. Their order matters, since
// repairedIBAN takes the first that yields a valid IBAN.
QList<QString> ValueParsers::ibanCountryCandidates(const QString &twoCharacters)
{
    if (ibanLengths().contains(twoCharacters))
        return { twoCharacters };
    // Guards the access to both characters below when the candidate was shorter than two.
    if (twoCharacters.size() != 2)
        return {};
    QList<QString> candidates;
    for (QChar first : QString(twoCharacters.at(0)) + Lookalikes::printedReadings(twoCharacters.at(0), Lookalikes::inCountryCode)) {
        for (QChar second : QString(twoCharacters.at(1)) + Lookalikes::printedReadings(twoCharacters.at(1), Lookalikes::inCountryCode)) {
            const QString code = QString(first) + second;
            if (ibanLengths().contains(code) && !candidates.contains(code))
                candidates.append(code);
        }
    }
    return candidates;
}

// Tries each possible country with its own length, first with the account part as written and then
// with its digits repaired. Each result must pass isValidIBAN, so a wrong guess is normally caught
// by the check digits.
std::optional<QString> ValueParsers::repairedIBAN(const QString &candidate)
{
    for (const QString &country : ibanCountryCandidates(candidate.left(2))) {
        const int length = ibanLengths().value(country);
        if (candidate.size() < length)
            continue;
        // Cuts the candidate to the country's length, which drops text the pattern ran into: for
        // DE, 20 characters follow the two letters.
        QString iban = country + candidate.mid(2, length - 2);
        // Luxembourg and Saudi Arabia have letters in some account numbers: a number that holds as written is
        // never changed by the digit repair.
        if (isValidIBAN(iban))
            return iban;
        if (numericBBANCountries().contains(country)) {
            // Starts at index 4, behind the country letters and the two check digits.
            for (qsizetype i = 4; i < iban.size(); ++i)
                iban[i] = Lookalikes::printedFor(iban.at(i), Lookalikes::inAccountDigits);
        }
        if (isValidIBAN(iban))
            return iban;
    }
    return std::nullopt;
}

// Takes each match through three steps: remove the blanks, repair and check the number, then map
// its length back to the printed text for the range and compare the two for the cost.
QList<IdentifierToken> ValueParsers::ibans(const QString &text)
{
    QList<IdentifierToken> found;
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::iban).matches(text)) {
        const TextRange group = match.group(1);
        QString compact;
        for (qsizetype i = group.location; i < group.end(); ++i) {
            if (!text.at(i).isSpace())
                compact.append(text.at(i));
        }
        const std::optional<QString> iban = repairedIBAN(compact.toUpper());
        if (!iban)
            continue;
        // The range ends at the last character the IBAN took, so a word the pattern ran into stays outside.
        qsizetype end = group.location;
        // Counts only characters that are not blanks. A German IBAN printed in groups of four has
        // 22 characters and 5 blanks, so the end lies 27 places behind the group's start.
        for (qsizetype taken = 0; end < group.end() && taken < iban->size(); ++end) {
            if (!text.at(end).isSpace())
                ++taken;
        }
        int cost = 0;
        const QString shown = compact.toUpper();
        // The repair replaces characters in place and cuts the tail, so equal indexes compare the
        // same printed character. Each changed one adds its cost, by the country table for the
        // first two and the account table for the rest.
        for (qsizetype i = 0; i < iban->size() && i < shown.size(); ++i) {
            if (shown.at(i) != iban->at(i))
                cost += Lookalikes::costOf(shown.at(i), iban->at(i), i < 2 ? Lookalikes::inCountryCode : Lookalikes::inAccountDigits);
        }
        found.append({ *iban, { match.range().location, end - match.range().location }, cost });
    }
    return found;
}

// Carries a product through the first eight digits and compares the check digit it yields with the
// ninth. For 12345678 the products are 2, 8, 2, 1, 1, 3, 9 and 3, so the check digit is 11 - 3 =
// 8.
bool ValueParsers::isValidGermanVATID(const QString &id)
{
    const QList<int> digits = digitsAfter(id, 2);
    if (digits.size() != 9)
        return false;
    int product = 10;
    for (int i = 0; i < 8; ++i) {
        int sum = (digits[i] + product) % 10;
        // A sum of 0 counts as 10. This keeps the product between 1 and 10, as 0 would otherwise
        // give a product of 0.
        if (sum == 0)
            sum = 10;
        product = (2 * sum) % 11;
    }
    int check = 11 - product;
    // A product of 1 gives 10, which is no single digit and is written as 0.
    if (check == 10)
        check = 0;
    return check == digits[8];
}

// Adds the first seven digits, with every second one doubled, and compares the result with the
// eighth. For 1234567 the sum is 1 + 4 + 3 + 8 + 5 + 3 + 7 = 31; with 4 added it ends in 5, so the
// check digit is 5.
bool ValueParsers::isValidAustrianVATID(const QString &id)
{
    const QList<int> d = digitsAfter(id, 3);
    if (d.size() != 8)
        return false;
    // Gives the digit sum of a doubled digit: 12 becomes 3.
    const auto q = [](int x) { return x > 9 ? x - 9 : x; };
    const int sum = d[0] + q(2 * d[1]) + d[2] + q(2 * d[3]) + d[4] + q(2 * d[5]) + d[6];
    // The outer remainder turns 10 into 0, as for a sum of 36.
    return (10 - (sum + 4) % 10) % 10 == d[7];
}

QList<IdentifierToken> ValueParsers::vatIDs(const QString &text)
{
    static const QStringList swissSuffixes { u"MWST"_qs, u"TVA"_qs, u"IVA"_qs };
    QList<IdentifierToken> found;
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::vatID).matches(text)) {
        const TextRange group = match.group(1);
        // A match that starts inside an identifier already found is part of it and is not read
        // again.
        const bool inside = std::any_of(found.begin(), found.end(), [&](const IdentifierToken &token) {
            return group.location >= token.range.location && group.location < token.range.end();
        });
        if (inside)
            continue;
        const QString candidate = text.mid(group.location, group.length).toUpper();
        QString compact;
        std::optional<QString> best;
        qsizetype bestEnd = 0;
        // Grows the identifier by one character at a time and tests every length. The last
        // accepted one wins, so the longest valid identifier is kept and words behind it stay out
        // of the range.
        for (qsizetype offset = 0; offset < candidate.size();) {
            const QChar c = candidate.at(offset);
            ++offset;
            // Separators are left out of the identifier, but offset has moved past them, so
            // bestEnd still counts places in the printed text.
            if (!(c.isLetterOrNumber() || c == u'+' || c == u'*'))
                continue;
            compact.append(c);
            QString copy = compact;
            // The suffix is removed from the copy only. The value is thus given without it, while
            // the range can reach to its end, because compact goes on with the suffix in it.
            if (copy.startsWith(u"CHE")) {
                for (const QString &suffix : swissSuffixes) {
                    if (copy.endsWith(suffix))
                        copy.chop(suffix.size());
                }
            }
            if (const std::optional<QString> id = checkedVATID(copy)) {
                best = id;
                bestEnd = offset;
            }
        }
        if (best)
            found.append({ *best, { group.location, bestEnd } });
    }
    return found;
}

// Adds the prefix to a number printed without it and then checks the whole: "123 456 788" with DE
// becomes "DE123456788". The country code is compared as given, so it must be upper case.
std::optional<QString> ValueParsers::normalizedVATID(const QString &candidate, const QString &countryCode)
{
    QString compact;
    for (QChar c : candidate.toUpper()) {
        if (c.isLetterOrNumber())
            compact.append(c);
    }
    // These three countries have a VAT prefix that differs from their country code; the formats
    // above are listed under the prefix.
    const QString prefix = countryCode == u"GR" ? u"EL"_qs
        : countryCode == u"AT"                  ? u"ATU"_qs
        : countryCode == u"CH"                  ? u"CHE"_qs
                                                : countryCode;
    if (!compact.startsWith(prefix))
        compact.prepend(prefix);
    return checkedVATID(compact);
}

// The pattern fixes the shape and the country at the fifth and sixth characters decides. This
// turns away ordinary words of the same shape: "RECHNUNG" would need a country "NU". The text is
// not converted to upper case here.
QList<IdentifierToken> ValueParsers::bics(const QString &text)
{
    // Countries to accept in addition to the keys of the IBAN table, which does not hold them.
    static const QSet<QString> countriesWithoutIBAN { u"US"_qs, u"CA"_qs, u"AU"_qs, u"JP"_qs, u"CN"_qs, u"HK"_qs,
        u"SG"_qs };
    QList<IdentifierToken> found;
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::bic).matches(text)) {
        const QString bic = text.mid(match.group(1).location, match.group(1).length);
        const QString country = bic.mid(4, 2);
        if (ibanLengths().contains(country) || countriesWithoutIBAN.contains(country))
            found.append({ bic, match.range() });
    }
    return found;
}

} // namespace Murello
