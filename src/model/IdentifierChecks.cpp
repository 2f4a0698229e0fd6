// Checks of typed identifiers.
#include "model/IdentifierChecks.h"

#include "store/LocalizedStrings.h"

#include <QHash>
#include <QRegularExpression>

#include <functional>

namespace {

int digit(QChar c)
{
    return c.digitValue();
}

// Σ digit × weight over the first weights.size() digits.
int weighted(const QString& digits, std::initializer_list<int> weights)
{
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
        int d = digit(digits.at(length - 1 - i));
        if (i % 2 == 1) {
            d *= 2;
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
        remainder = (value > 9 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder;
}

bool germany(const QString& n)
{
    // ISO 7064 MOD 11,10.
    int product = 10;
    for (int i = 0; i < 8; ++i) {
        int sum = (digit(n.at(i)) + product) % 10;
        if (sum == 0)
            sum = 10;
        product = (2 * sum) % 11;
    }
    int check = 11 - product;
    if (check == 10)
        check = 0;
    return check == digit(n.at(8));
}

bool austria(const QString& n)
{
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        int d = digit(n.at(i));
        if (i % 2 == 1) {
            d *= 2;
            d = d / 10 + d % 10;
        }
        sum += d;
    }
    return (10 - (sum + 4) % 10) % 10 == digit(n.at(7));
}

bool switzerland(const QString& n)
{
    int check = 11 - weighted(n, { 5, 4, 3, 2, 7, 6, 5, 4 }) % 11;
    if (check == 11)
        check = 0;
    return check != 10 && check == digit(n.at(8));
}

bool france(const QString& n)
{
    // The key of two digits over the SIREN; keys with letters follow an unpublished rule.
    const QString key = n.left(2);
    if (!key.at(0).isDigit() || !key.at(1).isDigit())
        return true;
    const qint64 siren = n.mid(2).toLongLong();
    return key.toInt() == (12 + 3 * (siren % 97)) % 97;
}

bool luxembourg(const QString& n)
{
    return n.left(6).toInt() % 89 == n.mid(6).toInt();
}

bool netherlands(const QString& n)
{
    // Since 2020 mod 97 over "NL" and the whole number; before, mod 11 over the nine digits.
    if (mod97(QStringLiteral("NL") + n) == 1)
        return true;
    const int sum = weighted(n, { 9, 8, 7, 6, 5, 4, 3, 2 }) - digit(n.at(8));
    return sum % 11 == 0;
}

bool belgium(const QString& n)
{
    return 97 - n.left(8).toInt() % 97 == n.mid(8).toInt();
}

bool italy(const QString& n)
{
    return luhn(n);
}

bool denmark(const QString& n)
{
    return weighted(n, { 2, 7, 6, 5, 4, 3, 2, 1 }) % 11 == 0;
}

bool finland(const QString& n)
{
    const int remainder = weighted(n, { 7, 9, 10, 5, 8, 4, 2 }) % 11;
    const int check = remainder == 0 ? 0 : 11 - remainder;
    return check != 10 && check == digit(n.at(7));
}

bool poland(const QString& n)
{
    const int check = weighted(n, { 6, 5, 7, 2, 3, 4, 5, 6, 7 }) % 11;
    return check != 10 && check == digit(n.at(9));
}

bool sweden(const QString& n)
{
    return n.endsWith(QStringLiteral("01")) && luhn(n.left(10));
}

struct CountryRule
{
    QRegularExpression pattern;
    std::function<bool(const QString&)> check;
};

const QHash<QString, CountryRule>& rules()
{
    static const QHash<QString, CountryRule> table = [] {
        const auto rule = [](const char* pattern, std::function<bool(const QString&)> check = {}) {
            return CountryRule { QRegularExpression(QStringLiteral("^(?:%1)$").arg(QString::fromLatin1(pattern))),
                std::move(check) };
        };
        return QHash<QString, CountryRule> {
            { QStringLiteral("DE"), rule("\\d{9}", germany) },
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
            { QStringLiteral("BG"), rule("\\d{9,10}") },
            { QStringLiteral("CY"), rule("\\d{8}[A-Z]") },
            { QStringLiteral("CZ"), rule("\\d{8,10}") },
            { QStringLiteral("EE"), rule("\\d{9}") },
            { QStringLiteral("EL"), rule("\\d{9}") },
            { QStringLiteral("ES"), rule("[0-9A-Z]\\d{7}[0-9A-Z]") },
            { QStringLiteral("HR"), rule("\\d{11}") },
            { QStringLiteral("HU"), rule("\\d{8}") },
            { QStringLiteral("IE"), rule("\\d{7}[A-W][A-I]?|\\d[A-Z+*]\\d{5}[A-W]") },
            { QStringLiteral("LT"), rule("\\d{9}|\\d{12}") },
            { QStringLiteral("LV"), rule("\\d{11}") },
            { QStringLiteral("MT"), rule("\\d{8}") },
            { QStringLiteral("PT"), rule("\\d{9}") },
            { QStringLiteral("RO"), rule("\\d{2,10}") },
            { QStringLiteral("SI"), rule("\\d{8}") },
            { QStringLiteral("SK"), rule("\\d{10}") },
            { QStringLiteral("XI"), rule("\\d{9}|\\d{12}|GD\\d{3}|HA\\d{3}") },
        };
    }();
    return table;
}

std::optional<QString> hintUnless(bool valid, const char* key)
{
    if (valid)
        return std::nullopt;
    return LocalizedStrings::text(QString::fromLatin1(key));
}

} // namespace

namespace IdentifierChecks {

QString compactVATID(const QString& text)
{
    QString compact;
    for (const QChar c : text) {
        if (!c.isSpace() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            compact.append(c.toUpper());
    }
    for (const QLatin1StringView suffix : { QLatin1StringView("MWST"), QLatin1StringView("TVA"), QLatin1StringView("IVA") }) {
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
    const QString prefix = compact.startsWith(QLatin1StringView("CHE")) ? QStringLiteral("CHE") : compact.left(2);
    const auto found = rules().constFind(prefix);
    if (found == rules().constEnd())
        return false;
    const QString number = compact.mid(prefix.size());
    if (!found->pattern.match(number).hasMatch())
        return false;
    return !found->check || found->check(number);
}

std::optional<QString> vatIDHint(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return hintUnless(isValidVATID(text), "identifier.vatID.invalid");
}

bool isValidBIC(const QString& text)
{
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
        if (c == QLatin1Char('-'))
            continue;
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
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

} // namespace IdentifierChecks
