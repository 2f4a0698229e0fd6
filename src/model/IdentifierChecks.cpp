// Checks of typed identifiers.
#include "model/IdentifierChecks.h"

#include "model/IBANChecks.h"
#include "store/LocalizedStrings.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// Judges typed identifiers and turns the failures into localized messages. A VAT number is
// compacted, its prefix picks a country rule, and the rule's pattern must match before its
// arithmetic check runs; the country functions index into the text relying on that. Each hint
// function returns nothing for blank or valid input and a message otherwise. The hint function at
// the end dispatches a field by its kind, findings collects the messages, and refusing and asking
// split that list by whether the kind blocks the entry or only needs a confirmation.
int digit(QChar c)
{
    return c.digitValue();
}

// Σ digit × weight over the first weights.size() digits.
int weighted(const QString& digits, std::initializer_list<int> weights)
{
    // The text must be at least as long as the list of weights. Characters after the last weight
    // are ignored, which lets callers leave out a check digit or a suffix.
    int sum = 0;
    int i = 0;
    for (const int weight : weights)
        sum += digit(digits.at(i++)) * weight;
    return sum;
}

bool luhn(const QString& digits)
{
    int sum = 0;
    const int length = int(digits.size());
    for (int i = 0; i < length; ++i) {
        // Digits are taken from the right, so the check digit itself is never doubled, whatever
        // the length.
        int d = digit(digits.at(length - 1 - i));
        if (i % 2 == 1) {
            d *= 2;
            // Subtracting 9 equals adding the two digits of the doubled value: 7 becomes 14 and
            // then 5.
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

// The number of a text of digits and letters A–Z (A = 10 … Z = 35) modulo 97, as for IBANs.
int mod97(const QString& text)
{
    int remainder = 0;
    for (const QChar c : text) {
        const int value = c.isDigit() ? digit(c) : c.unicode() - 'A' + 10;
        // A letter takes up two decimal places, so the remainder moves by 100. For "NL", 23
        // becomes 2321, which leaves 90.
        remainder = (value > 9 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder;
}

// ISO 7064 MOD 11,10 over all digits but the last, which is the check digit.
bool mod11_10(const QString& n)
{
    int product = 10;
    for (qsizetype i = 0; i + 1 < n.size(); ++i) {
        int sum = (digit(n.at(i)) + product) % 10;
        // A sum of 0 counts as 10, which keeps the product between 1 and 10. Starting at 10, the
        // digit 1 gives the sum 1 and the product 2; a following 3 gives 5 and then 10.
        if (sum == 0)
            sum = 10;
        product = (2 * sum) % 11;
    }
    int check = 11 - product;
    // The product is never 0, so the check value lies between 1 and 10, and 10 is written as the
    // digit 0.
    if (check == 10)
        check = 0;
    return check == digit(n.back());
}

bool germany(const QString& n)
{
    // The pattern has already ensured nine digits with no leading zero, so only the check digit is
    // left to test.
    return mod11_10(n);
}

bool austria(const QString& n)
{
    // The leading U has been removed by the rule's lambda, so n holds eight digits here. Every
    // second digit is doubled and replaced by the sum of its digits.
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        int d = digit(n.at(i));
        if (i % 2 == 1) {
            d *= 2;
            d = d / 10 + d % 10;
        }
        sum += d;
    }
    // The constant 4 belongs to the rule. A sum of 33 gives 37, whose last digit 7 calls for the
    // check digit 3; the outer modulo turns 10 into 0.
    return (10 - (sum + 4) % 10) % 10 == digit(n.at(7));
}

bool switzerland(const QString& n)
{
    // A weighted sum of 35 leaves 2 and so calls for 9. Remainder 0 gives 11, which is written as
    // 0, while a result of 10 has no digit and makes the number invalid.
    int check = 11 - weighted(n, { 5, 4, 3, 2, 7, 6, 5, 4 }) % 11;
    if (check == 11)
        check = 0;
    return check != 10 && check == digit(n.at(8));
}

bool france(const QString& n)
{
    // The key of two digits over the SIREN, which carries a Luhn digit of its own; keys with letters
    // follow an unpublished rule.
    const QString key = n.left(2);
    // A key containing a letter is accepted on its form alone; not even the Luhn digit of the rest
    // is tested then.
    if (!key.at(0).isDigit() || !key.at(1).isDigit())
        return true;
    const qint64 siren = n.mid(2).toLongLong();
    // With a remainder of 50 the key is (12 + 150) % 97 = 65.
    return luhn(n.mid(2)) && key.toInt() == (12 + 3 * (siren % 97)) % 97;
}

bool luxembourg(const QString& n)
{
    // The last two digits are the first six modulo 89: 100000 leaves 53, so 10000053 passes.
    // Endings from 89 to 99 can never pass.
    return n.left(6).toInt() % 89 == n.mid(6).toInt();
}

bool netherlands(const QString& n)
{
    // Since 2020 mod 97 over "NL" and the whole number; before, mod 11 over the nine digits.
    if (n.right(2) == QLatin1String("00"))
        return false;
    // Either of the two rules is enough. Here the B in the number counts as 11, like any letter in
    // mod97.
    if (mod97(QStringLiteral("NL") + n) == 1)
        return true;
    // Subtracting the ninth digit gives it the weight -1, so the difference is a multiple of 11
    // exactly when that digit equals the remainder of the other eight.
    const int sum = weighted(n, { 9, 8, 7, 6, 5, 4, 3, 2 }) - digit(n.at(8));
    return sum % 11 == 0;
}

bool belgium(const QString& n)
{
    if (n.startsWith(QLatin1String("00")))
        return false;
    // The last two digits complete the remainder to 97: 01000000 leaves 27 and needs 70. A
    // remainder of 0 calls for 97, not 00.
    return 97 - n.left(8).toInt() % 97 == n.mid(8).toInt();
}

bool italy(const QString& n)
{
    // The office code (digits 8 to 10) names a province, or one of the codes for other offices.
    const int office = n.mid(7, 3).toInt();
    const bool knownOffice
        = (office >= 1 && office <= 100) || office == 120 || office == 121 || office == 888 || office == 999;
    // The first seven digits must not all be zero, and the Luhn check runs over all eleven digits.
    return n.left(7).toInt() != 0 && knownOffice && luhn(n);
}

bool denmark(const QString& n)
{
    // The last weight is 1, so the check digit is part of the sum and the whole must divide by 11.
    return n.at(0) != QLatin1Char('0') && weighted(n, { 2, 7, 6, 5, 4, 3, 2, 1 }) % 11 == 0;
}

bool finland(const QString& n)
{
    const int remainder = weighted(n, { 7, 9, 10, 5, 8, 4, 2 }) % 11;
    // Remainder 3 calls for the digit 8. Remainder 1 would call for 10, which no single digit can
    // show, so such a number is refused below.
    const int check = remainder == 0 ? 0 : 11 - remainder;
    return check != 10 && check == digit(n.at(7));
}

bool poland(const QString& n)
{
    // Here the remainder is itself the check digit, without being subtracted from 11.
    const int check = weighted(n, { 6, 5, 7, 2, 3, 4, 5, 6, 7 }) % 11;
    return check != 10 && check == digit(n.at(9));
}

bool sweden(const QString& n)
{
    // The ending 01 is required but stays outside the Luhn sum, which covers the first ten digits.
    return n.endsWith(QStringLiteral("01")) && luhn(n.left(10));
}

bool bulgaria(const QString& n)
{
    const int length = int(n.size());
    if (length == 9) {
        int check = 0;
        for (int i = 0; i < 8; ++i)
            check += (i + 1) * digit(n.at(i));
        check %= 11;
        // A remainder of 10 does not fit in one digit, so the sum is taken again with the weights
        // 3 to 10 instead of 1 to 8. If that leaves 10 too, it counts as 0.
        if (check == 10) {
            check = 0;
            for (int i = 0; i < 8; ++i)
                check += (i + 3) * digit(n.at(i));
            check %= 11;
        }
        return check % 10 == digit(n.at(8));
    }
    // Ten digits: a person's number (EGN), a foreigner's (PNF) or another body's.
    const int egn = weighted(n, { 2, 4, 8, 5, 10, 9, 7, 3, 6 }) % 11 % 10;
    const int pnf = weighted(n, { 21, 19, 17, 13, 11, 9, 7, 3, 1 }) % 10;
    // This can come out as 10, which equals no digit and so simply never matches.
    const int other = (11 - weighted(n, { 4, 3, 2, 7, 6, 5, 4, 3, 2 }) % 11) % 11;
    const int last = digit(n.at(9));
    // The ten digits do not show which kind of number they are, so one matching rule is enough.
    return egn == last || pnf == last || other == last;
}

bool cyprus(const QString& n)
{
    static const int oddValues[] = { 1, 0, 5, 7, 9, 13, 15, 17, 19, 21 };
    // Numbers beginning with 12 are refused whatever their check letter.
    if (n.startsWith(QLatin1String("12")))
        return false;
    // The first, third, fifth and seventh digits are replaced through the table, the others count
    // as they are. The remainder modulo 26 picks the letter: eight zeros sum to 4 and need E.
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += i % 2 == 0 ? oddValues[digit(n.at(i))] : digit(n.at(i));
    return n.at(8) == QLatin1Char(char('A' + sum % 26));
}

bool czechia(const QString& n)
{
    const int length = int(n.size());
    // The length decides the rule: eight digits, nine digits starting with 6, ten digits, or other
    // nine-digit numbers.
    if (length == 8) {
        if (n.at(0) == QLatin1Char('9'))
            return false;
        int sum = 0;
        for (int i = 0; i < 7; ++i)
            sum += (8 - i) * digit(n.at(i));
        const int check = (11 - sum % 11) % 11;
        // The results 0 and 10 need special digits: 0 is written as 1, and 10 as 0.
        return (check == 0 ? 1 : check) % 10 == digit(n.at(7));
    }
    if (length == 9 && n.at(0) == QLatin1Char('6')) {
        int sum = 0;
        // The weights 8 to 2 start at the second digit, because the leading 6 only marks the kind
        // of number.
        for (int i = 0; i < 7; ++i)
            sum += (8 - i) * digit(n.at(1 + i));
        return (8 - (10 - sum % 11) % 11) % 10 == digit(n.at(8));
    }
    // A person's birth number: ten digits divisible by 11 (or leaving 10 with a final 0); nine digits
    // of the numbers before 1954 carry no check digit.
    if (length == 10) {
        // Ten digits can exceed the range of int, hence the 64-bit value.
        const qint64 value = n.toLongLong();
        return value % 11 == 0 || (n.left(9).toLongLong() % 11 == 10 && n.back() == QLatin1Char('0'));
    }
    // Given the pattern, only nine-digit numbers that do not start with 6 get this far, and they
    // pass on their form alone.
    return true;
}

bool estonia(const QString& n)
{
    // The check digit has the weight 1, so the total of a valid number ends in 0.
    return weighted(n, { 3, 7, 1, 3, 7, 1, 3, 7, 1 }) % 10 == 0;
}

bool greece(const QString& n)
{
    int sum = 0;
    // Doubling at every step, and once more below, gives the digits the weights 256, 128 and so on
    // down to 2. A remainder of 10 counts as 0.
    for (int i = 0; i < 8; ++i)
        sum = sum * 2 + digit(n.at(i));
    return sum * 2 % 11 % 10 == digit(n.at(8));
}

QChar dniLetter(qint64 number)
{
    static const QString letters = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    // The remainder of 23 picks the letter, so 0 and 23 both give T and 24 gives R. The number
    // must not be negative, as it serves as an index.
    return letters.at(number % 23);
}

bool spain(const QString& n)
{
    const QChar first = n.at(0);
    const QChar last = n.at(8);
    const QString middle = n.mid(1, 7);
    for (const QChar c : middle) {
        if (!c.isDigit())
            return false;
    }
    // A leading digit means that all eight digits count towards the letter. The other forms are
    // told apart by their first letter.
    if (first.isDigit())
        return n.left(8).toLongLong() >= 0 && dniLetter(n.left(8).toLongLong()) == last;
    // For K, L and M the first letter does not count; only the seven digits behind it do.
    if (QStringLiteral("KLM").contains(first))
        return dniLetter(middle.toLongLong()) == last;
    // X, Y and Z stand for a leading 0, 1 and 2, so Y1234567 is calculated as 11234567.
    if (QStringLiteral("XYZ").contains(first))
        return dniLetter((QString::number(QStringLiteral("XYZ").indexOf(first)) + middle).toLongLong()) == last;
    if (QStringLiteral("ABCDEFGHJNPQRSUVW").contains(first)) {
        // The Luhn digit of the seven digits, written as that digit or as a letter of "JABCDEFGHI".
        int check = 0;
        // Exactly one of the ten digits completes the Luhn sum, so the loop always finds it. A
        // check of 3 may then be written as 3 or as C.
        for (int d = 0; d <= 9; ++d) {
            if (luhn(middle + QChar(u'0' + d))) {
                check = d;
                break;
            }
        }
        return last == QChar(u'0' + check) || last == QStringLiteral("JABCDEFGHI").at(check);
    }
    // This is reached for the first letters I, O and T, which belong to none of the groups.
    return false;
}

bool croatia(const QString& n)
{
    // The same procedure as for Germany works for eleven digits, since mod11_10 takes any length
    // and treats the last digit as the check.
    return mod11_10(n);
}

bool hungary(const QString& n)
{
    // The eighth digit is the check digit with the weight 1, so the total must be a multiple of
    // 10.
    return weighted(n, { 9, 7, 3, 1, 9, 7, 3, 1 }) % 10 == 0;
}

bool ireland(const QString& n)
{
    // The position in this text is the remainder, so W stands for 0 and A for 1. A second letter
    // enters the sum by the same position times 9; W therefore adds nothing.
    static const QString alphabet = QStringLiteral("WABCDEFGHIJKLMNOPQRSTUV");
    const auto check = [](const QString& sevenDigits, const QString& extra) {
        int sum = 0;
        for (int i = 0; i < 7; ++i)
            sum += (8 - i) * digit(sevenDigits.at(i));
        if (!extra.isEmpty())
            sum += 9 * int(alphabet.indexOf(extra));
        return alphabet.at(sum % 23);
    };
    // The second character tells the two forms apart. In the old form the first digit moves behind
    // the five others and a zero fills the front: 1A23456 is summed as 0234561, without its second
    // character.
    if (n.at(1).isDigit()) {
        // Seven digits, the check letter and perhaps a second letter.
        return n.at(7) == check(n.left(7), n.mid(8));
    }
    // The old form: a digit, a letter or sign, five digits and the check letter.
    return n.at(7) == check(QStringLiteral("0") + n.mid(2, 5) + n.at(0), QString());
}

bool lithuania(const QString& n)
{
    const int length = int(n.size());
    // The last digit but one must be 1, in numbers of nine and of twelve digits alike.
    if (n.at(length - 2) != QLatin1Char('1'))
        return false;
    int check = 0;
    // The weights run from 1 to 9 and then start again at 1. If the remainder is 10, the second
    // pass starts at 3 instead, and a repeated 10 counts as 0.
    for (int i = 0; i + 1 < length; ++i)
        check += (1 + i % 9) * digit(n.at(i));
    check %= 11;
    if (check == 10) {
        check = 0;
        for (int i = 0; i + 1 < length; ++i)
            check += (1 + (i + 2) % 9) * digit(n.at(i));
    }
    return check % 11 % 10 == digit(n.at(length - 1));
}

bool latvia(const QString& n)
{
    // A first digit above 3 cannot begin a day of the month, so the number is taken as a body's,
    // whose weighted sum must leave 3.
    if (n.at(0) > QLatin1Char('3'))
        return weighted(n, { 9, 1, 4, 8, 3, 10, 2, 5, 7, 6, 1 }) % 11 == 3;
    // A person's code begins with the birth date.
    const int day = n.left(2).toInt();
    const int month = n.mid(2, 2).toInt();
    // This is only a rough range test: day 31 passes with every month.
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return false;
    return (1 + weighted(n, { 10, 5, 8, 4, 2, 1, 6, 3, 7, 9 })) % 11 % 10 == digit(n.at(10));
}

bool malta(const QString& n)
{
    // The weights 10 and 1 at the end read the last two digits as one number, which brings the sum
    // to a multiple of 37.
    return n.at(0) != QLatin1Char('0') && weighted(n, { 3, 4, 6, 7, 8, 9, 10, 1 }) % 37 == 0;
}

bool portugal(const QString& n)
{
    if (n.at(0) == QLatin1Char('0'))
        return false;
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += (9 - i) * digit(n.at(i));
    // Remainders 0 and 1 would give 11 and 10, and both are written as 0.
    return (11 - sum % 11) % 11 % 10 == digit(n.at(8));
}

bool romania(const QString& n)
{
    if (n.size() == 13) {
        // A person's code (CNP).
        int sum = 0;
        // The weights are kept as text and read digit by digit, one for each of the first twelve
        // digits.
        const QString weights = QStringLiteral("279146358279");
        for (int i = 0; i < 12; ++i)
            sum += digit(weights.at(i)) * digit(n.at(i));
        // A remainder of 10 is written as 1 here, unlike in most of the other rules, where it
        // becomes 0 or is refused.
        const int check = sum % 11 == 10 ? 1 : sum % 11;
        return check == digit(n.at(12));
    }
    if (n.at(0) == QLatin1Char('0'))
        return false;
    // Shorter numbers are filled with zeros on the left so that the weights line up from the
    // right. For 19 the single digit 1 meets the weight 2, and 20 % 11 gives the check digit 9.
    const QString padded = n.left(n.size() - 1).rightJustified(9, QLatin1Char('0'));
    return 10 * weighted(padded, { 7, 5, 3, 2, 1, 7, 5, 3, 2 }) % 11 % 10 == digit(n.back());
}

bool slovenia(const QString& n)
{
    if (n.at(0) == QLatin1Char('0'))
        return false;
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += (8 - i) * digit(n.at(i));
    const int check = 11 - sum % 11;
    // A result of 10 is written as 0. A result of 11, from remainder 0, equals no digit, so the
    // number is refused.
    return (check == 10 ? 0 : check) == digit(n.at(7));
}

bool slovakia(const QString& n)
{
    // A company's number and a person's birth number alike are divisible by 11.
    return n.toLongLong() % 11 == 0;
}

bool northernIreland(const QString& n)
{
    // The two lettered forms have no check digit; they share the range of three digits, GD below
    // 500 and HA from 500 on.
    if (n.startsWith(QLatin1String("GD")))
        return n.mid(2).toInt() < 500;
    if (n.startsWith(QLatin1String("HA")))
        return n.mid(2).toInt() >= 500;
    // Only the first nine digits are summed, so the last three of a twelve-digit number are not
    // checked. The weights 10 and 1 read the eighth and ninth digits as one number.
    const int sum = weighted(n, { 8, 7, 6, 5, 4, 3, 2, 10, 1 }) % 97;
    // The remainders 42 and 55 are accepted only when the first three digits are at least 100;
    // below that it must be 0.
    return n.left(3).toInt() >= 100 ? (sum == 0 || sum == 42 || sum == 55) : sum == 0;
}

// Ties the form of a number to its arithmetic. The check may rely on length and character kinds
// because isValidVATID runs it only after the pattern has matched; an empty check means that the
// form is enough.
struct CountryRule
{
    QRegularExpression pattern;
    std::function<bool(const QString&)> check;
};

const QHash<QString, CountryRule>& rules()
{
    static const QHash<QString, CountryRule> table = [] {
        const auto rule = [](const char* pattern, std::function<bool(const QString&)> check = {}) {
            // The group around the pattern matters for alternatives: without it, "\d{9}|\d{12}"
            // would be anchored at the start only on its left side and at the end only on its
            // right.
            return CountryRule { QRegularExpression(QStringLiteral("^(?:%1)$").arg(QString::fromLatin1(pattern))),
                std::move(check) };
        };
        // The keys are the prefixes as written in the number, not always country codes: Greece is
        // EL, and Switzerland has three letters. A prefix without an entry makes the number
        // invalid.
        return QHash<QString, CountryRule> {
            { QStringLiteral("DE"), rule("[1-9]\\d{8}", germany) },
            { QStringLiteral("AT"), rule("U\\d{8}", [](const QString& n) { return austria(n.mid(1)); }) },
            { QStringLiteral("CHE"), rule("\\d{9}", switzerland) },
            { QStringLiteral("FR"), rule("[0-9A-HJ-NP-Z]{2}\\d{9}", france) },
            { QStringLiteral("LU"), rule("\\d{8}", luxembourg) },
            { QStringLiteral("NL"), rule("\\d{9}B\\d{2}", netherlands) },
            { QStringLiteral("BE"), rule("[01]\\d{9}", belgium) },
            { QStringLiteral("IT"), rule("\\d{11}", italy) },
            { QStringLiteral("DK"), rule("\\d{8}", denmark) },
            { QStringLiteral("FI"), rule("\\d{8}", finland) },
            { QStringLiteral("PL"), rule("\\d{10}", poland) },
            { QStringLiteral("SE"), rule("\\d{12}", sweden) },
            { QStringLiteral("BG"), rule("\\d{9,10}", bulgaria) },
            { QStringLiteral("CY"), rule("\\d{8}[A-Z]", cyprus) },
            { QStringLiteral("CZ"), rule("\\d{8,10}", czechia) },
            { QStringLiteral("EE"), rule("\\d{9}", estonia) },
            { QStringLiteral("EL"), rule("\\d{9}", greece) },
            { QStringLiteral("ES"), rule("[0-9A-Z]\\d{7}[0-9A-Z]", spain) },
            { QStringLiteral("HR"), rule("\\d{11}", croatia) },
            { QStringLiteral("HU"), rule("\\d{8}", hungary) },
            { QStringLiteral("IE"), rule("\\d{7}[A-W][A-IW]?|\\d[A-Z+*]\\d{5}[A-W]", ireland) },
            { QStringLiteral("LT"), rule("\\d{9}|\\d{12}", lithuania) },
            { QStringLiteral("LV"), rule("\\d{11}", latvia) },
            { QStringLiteral("MT"), rule("\\d{8}", malta) },
            { QStringLiteral("PT"), rule("\\d{9}", portugal) },
            { QStringLiteral("RO"), rule("\\d{2,10}|\\d{13}", romania) },
            { QStringLiteral("SI"), rule("\\d{8}", slovenia) },
            { QStringLiteral("SK"), rule("[1-9]\\d{9}", slovakia) },
            { QStringLiteral("XI"), rule("\\d{9}|\\d{12}|GD\\d{3}|HA\\d{3}", northernIreland) },
        };
    }();
    return table;
}

// No value means there is nothing to object to; the callers pass that on unchanged.
std::optional<QString> hintUnless(bool valid, const char* key)
{
    if (valid)
        return std::nullopt;
    return LocalizedStrings::text(QString::fromLatin1(key));
}

} // namespace

namespace IdentifierChecks {

// Whitespace, dots and hyphens go and letters become capitals, so "CHE-123.456.789 MWST" becomes
// CHE123456789.
QString compactVATID(const QString& text)
{
    QString compact;
    for (const QChar c : text) {
        if (!c.isSpace() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            compact.append(c.toUpper());
    }
    for (const QLatin1StringView suffix : { QLatin1StringView("MWST"), QLatin1StringView("TVA"), QLatin1StringView("IVA") }) {
        // The tax suffix is cut only from Swiss numbers, and at most one of them. In other
        // countries, such final letters stay part of the number and are judged by the pattern.
        if (compact.startsWith(QLatin1StringView("CHE")) && compact.endsWith(suffix)) {
            compact.chop(suffix.size());
            break;
        }
    }
    return compact;
}

bool isValidVATID(const QString& text)
{
    const QString compact = compactVATID(text);
    // CHE has to be tested first, since the usual two letters would give CH, which has no rule.
    const QString prefix = compact.startsWith(QLatin1StringView("CHE")) ? QStringLiteral("CHE") : compact.left(2);
    const auto found = rules().constFind(prefix);
    if (found == rules().constEnd())
        return false;
    const QString number = compact.mid(prefix.size());
    // This test must stay ahead of the check, which reads fixed positions without looking at the
    // length.
    if (!found->pattern.match(number).hasMatch())
        return false;
    return !found->check || found->check(number);
}

std::optional<QString> vatIDHint(const QString& text)
{
    // An empty field is not a mistake here: whether a value is required is not decided by the
    // hints.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return hintUnless(isValidVATID(text), "identifier.vatID.invalid");
}

bool isValidBIC(const QString& text)
{
    // Eight or eleven characters: six letters, two letters or digits, and optionally three more.
    // Blanks and small letters in the input are evened out before matching.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{4}[A-Z]{2}[A-Z0-9]{2}(?:[A-Z0-9]{3})?$"));
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    return pattern.match(compact.toUpper()).hasMatch();
}

std::optional<QString> bicHint(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return hintUnless(isValidBIC(text), "identifier.bic.invalid");
}

bool isValidPostalCode(const QString& text, const QString& countryCode)
{
    static const QHash<QString, QRegularExpression> patterns {
        { QStringLiteral("DE"), QRegularExpression(QStringLiteral("^\\d{5}$")) },
        { QStringLiteral("AT"), QRegularExpression(QStringLiteral("^\\d{4}$")) },
        { QStringLiteral("CH"), QRegularExpression(QStringLiteral("^\\d{4}$")) },
        { QStringLiteral("LI"), QRegularExpression(QStringLiteral("^94\\d{2}$")) },
        { QStringLiteral("FR"), QRegularExpression(QStringLiteral("^\\d{5}$")) },
        { QStringLiteral("LU"), QRegularExpression(QStringLiteral("^(?:L-?)?\\d{4}$")) },
        { QStringLiteral("NL"), QRegularExpression(QStringLiteral("^[1-9]\\d{3} ?(?!SA|SD|SS)[A-Z]{2}$")) },
    };
    const auto found = patterns.constFind(countryCode.trimmed().toUpper());
    // A country without a pattern accepts every text, so an unknown or blank country code never
    // leads to a hint.
    if (found == patterns.constEnd())
        return true;
    return found->match(text.trimmed().toUpper()).hasMatch();
}

std::optional<QString> postalCodeHint(const QString& text, const QString& countryCode)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return hintUnless(isValidPostalCode(text, countryCode), "identifier.postalCode.invalid");
}

bool isValidEmail(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[^\\s@]+@[^\\s@.]+(?:\\.[^\\s@.]+)*\\.[^\\s@.]{2,}$"));
    return pattern.match(text.trimmed()).hasMatch();
}

std::optional<QString> emailHint(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return hintUnless(isValidEmail(text), "identifier.email.invalid");
}

bool isValidPhone(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9 ()/.\\-]+$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return false;
    // Only digits count towards the limits, not the plus sign, blanks or brackets: "+49 (0)30
    // 123456" has eleven.
    const qsizetype digits = std::count_if(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isDigit(); });
    return digits >= 6 && digits <= 15;
}

std::optional<QString> phoneHint(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return hintUnless(isValidPhone(text), "identifier.phone.invalid");
}

bool isValidLeitwegID(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2,12})(?:-([A-Z0-9]{1,30}))?-(\\d{2})$"));
    const QString upper = text.trimmed().toUpper();
    if (!pattern.match(upper).hasMatch())
        return false;
    int remainder = 0;
    for (const QChar c : upper) {
        // The pattern needs the hyphens, but they have no part in the number that is checked.
        if (c == QLatin1Char('-'))
            continue;
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        // The check digits already stand at the end, so nothing is moved to the back as it is for
        // an IBAN. A letter again takes two decimal places.
        remainder = (remainder * (value >= 10 ? 100 : 10) + value) % 97;
    }
    return remainder == 1;
}

std::optional<QString> leitwegIDHint(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return hintUnless(isValidLeitwegID(text), "identifier.leitwegID.invalid");
}

// Stricter than the global function of the same name, which tests only the form: this one adds the
// checksum and the country's length. Calls inside this namespace reach this version.
bool isValidIBAN(const QString& text)
{
    const QString compact = compactUppercased(text);
    if (!isValidIBANWithChecksum(compact))
        return false;
    for (const QChar c : compact) {
        if (!(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    // The fallback 0 marks a country without a known length; it then passes with any length the
    // form allows. A listed country must match exactly, so DE needs 22.
    const int length = ibanLengthByCountry().value(compact.left(2), 0);
    return length == 0 || length == compact.size();
}

std::optional<QString> ibanHint(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return hintUnless(isValidIBAN(text), "identifier.iban.invalid");
}

bool isValidSwissAccount(const QString& text)
{
    const QString compact = compactUppercased(text);
    // The length is tested here as well, so the callers can rely on 21 characters.
    return compact.size() == 21 && (compact.startsWith(QLatin1String("CH")) || compact.startsWith(QLatin1String("LI")))
        && isValidIBAN(compact);
}

bool isQRIBAN(const QString& text)
{
    if (!isValidSwissAccount(text))
        return false;
    // The five characters after the country letters and check digits identify the institution. If
    // they contain a letter, toInt gives 0, which lies outside the range below.
    const int institution = compactUppercased(text).mid(4, 5).toInt();
    return institution >= 30000 && institution <= 31999;
}

std::optional<QString> qrIBANHint(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The validity is tested first, so that a mistyped number gets a different message from a
    // correct IBAN that is merely outside the QR range.
    if (!isValidSwissAccount(text))
        return LocalizedStrings::text(QStringLiteral("swissQR.hint.qrIbanInvalid"));
    return hintUnless(isQRIBAN(text), "swissQR.hint.qrIbanIsRegular");
}

namespace {

// Digits only, of the given lengths, read as a number within the bounds.
bool isNumberWithin(const QString& text, int shortest, int longest, qint64 lowest, qint64 highest)
{
    // The length counts leading zeros, and checking it first keeps the later conversion within
    // range. Empty text fails as soon as the shortest length is at least 1.
    if (text.size() < shortest || text.size() > longest)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const qint64 value = text.toLongLong();
    return value >= lowest && value <= highest;
}

} // namespace

bool isValidDatevAdviserNumber(const QString& text)
{
    // Both limits apply: 0999 has enough digits but is too low as a number, while 0001001 passes.
    return isNumberWithin(text.trimmed(), 4, 7, 1001, 9999999);
}

std::optional<QString> datevAdviserNumberHint(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return hintUnless(isValidDatevAdviserNumber(text), "identifier.datevAdviserNumber.invalid");
}

bool isValidDatevClientNumber(const QString& text)
{
    // Zero is refused in every spelling, but leading zeros are allowed: 00001 counts as 1.
    return isNumberWithin(text.trimmed(), 1, 5, 1, 99999);
}

std::optional<QString> datevClientNumberHint(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return hintUnless(isValidDatevClientNumber(text), "identifier.datevClientNumber.invalid");
}

// Lists each message that the hint function of a kind can return, without needing an input. A new
// message in one of those functions has to be added here too.
QStringList hintTexts(Kind kind)
{
    const auto texts = [](std::initializer_list<const char*> keys) {
        QStringList found;
        for (const char* key : keys)
            found.append(LocalizedStrings::text(QString::fromLatin1(key)));
        return found;
    };
    switch (kind) {
    case Kind::vatID:
        return texts({ "identifier.vatID.invalid" });
    case Kind::postalCode:
        return texts({ "identifier.postalCode.invalid" });
    case Kind::email:
        return texts({ "identifier.email.invalid" });
    case Kind::phone:
        return texts({ "identifier.phone.invalid" });
    case Kind::bic:
        return texts({ "identifier.bic.invalid" });
    case Kind::iban:
        return texts({ "identifier.iban.invalid" });
    case Kind::qrIBAN:
        // The only kind with two messages, as qrIBANHint distinguishes an invalid account from a
        // regular one.
        return texts({ "swissQR.hint.qrIbanInvalid", "swissQR.hint.qrIbanIsRegular" });
    case Kind::leitwegID:
        return texts({ "identifier.leitwegID.invalid" });
    case Kind::datevAdviserNumber:
        return texts({ "identifier.datevAdviserNumber.invalid" });
    case Kind::datevClientNumber:
        return texts({ "identifier.datevClientNumber.invalid" });
    }
    return {};
}

// Decides what a failed check means for a kind: true puts its finding among the refusing ones,
// false among those that ask for confirmation.
bool refuses(Kind kind)
{
    switch (kind) {
    case Kind::iban:
    case Kind::qrIBAN:
    case Kind::datevAdviserNumber:
    case Kind::datevClientNumber:
        return true;
    case Kind::vatID:
    case Kind::postalCode:
    case Kind::email:
    case Kind::phone:
    case Kind::bic:
    case Kind::leitwegID:
        return false;
    }
    return false;
}

// Dispatches to the check of the field's kind; the country code matters only for postal codes. A
// new kind needs a case here and in hintTexts and refuses as well.
std::optional<QString> hint(const Field& field)
{
    switch (field.kind) {
    case Kind::vatID:
        return vatIDHint(field.text);
    case Kind::postalCode:
        return postalCodeHint(field.text, field.countryCode);
    case Kind::email:
        return emailHint(field.text);
    case Kind::phone:
        return phoneHint(field.text);
    case Kind::bic:
        return bicHint(field.text);
    case Kind::iban:
        return ibanHint(field.text);
    case Kind::qrIBAN:
        return qrIBANHint(field.text);
    case Kind::leitwegID:
        return leitwegIDHint(field.text);
    case Kind::datevAdviserNumber:
        return datevAdviserNumberHint(field.text);
    case Kind::datevClientNumber:
        return datevClientNumberHint(field.text);
    }
    return std::nullopt;
}

QList<Finding> findings(const QList<Field>& fields)
{
    QList<Finding> found;
    for (const Field& field : fields) {
        // Fields without a hint leave no entry, and the others keep their order. The refusal flag
        // is stored with each finding, so later filtering does not look at the kind again.
        if (std::optional<QString> message = hint(field))
            found.append({ field.kind, field.name, field.label, field.text, *message, refuses(field.kind) });
    }
    return found;
}

QList<Finding> refusing(const QList<Finding>& findings)
{
    QList<Finding> chosen;
    // Together with asking this splits the list without loss or overlap, and each part keeps the
    // original order.
    std::copy_if(
        findings.cbegin(), findings.cend(), std::back_inserter(chosen), [](const Finding& f) { return f.refuses; });
    return chosen;
}

QList<Finding> asking(const QList<Finding>& findings)
{
    QList<Finding> chosen;
    std::copy_if(
        findings.cbegin(), findings.cend(), std::back_inserter(chosen), [](const Finding& f) { return !f.refuses; });
    return chosen;
}

QString confirmationKey(const Finding& finding)
{
    // The key includes the text, so a changed entry gets a new key and an earlier confirmation
    // does not match it. The line break separates name and text, so that "ab" with "c" differs
    // from "a" with "bc".
    return finding.name + QLatin1Char('\n') + finding.text;
}

QString refusalTitle()
{
    return LocalizedStrings::text(QStringLiteral("identifier.refused.title"));
}

QString confirmationTitle()
{
    return LocalizedStrings::text(QStringLiteral("identifier.confirm.title"));
}

QString findingLines(const QList<Finding>& findings)
{
    QStringList lines;
    // Each finding becomes its own line with the label before the message; an empty list gives an
    // empty text.
    for (const Finding& finding : findings)
        lines.append(LocalizedStrings::format(
            QStringLiteral("identifier.finding.line %@ %@"), { finding.label, finding.message }));
    return lines.join(QLatin1Char('\n'));
}

QString confirmationMessage(const QList<Finding>& findings)
{
    // The lines of all given findings go into one message, so the caller should pass only those it
    // wants to ask about.
    return LocalizedStrings::format(QStringLiteral("identifier.confirm.message %@"), { findingLines(findings) });
}

} // namespace IdentifierChecks
