// The one reader of typed amounts and the German texts of the amount fields.
#include "format/AmountInput.h"
#include "format/IcuText.h"

#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace AmountInput {

namespace {

// Turns typed text into numbers, and numbers into the texts of the fields. `readWhole` strips
// blanks and currency marks, refuses foreign characters, lets `normalizedSeparators` settle the
// decimal mark and hands the plain text to `readPlainDecimal`. `parse` and `read` share that path
// and differ in what they make of its `Outcome`: `parse` yields a bare number or nothing, `read`
// adds a field's limits and the reason for a refusal. `readCount` is separate and takes digits
// only. In the other direction the three text functions go through `formatted` and its shared ICU
// formatters.
bool isDroppedCharacter(QChar c)
{
    // QChar::isSpace covers the Unicode white space, the no-break and narrow no-break spaces
    // included; the apostrophes are the Swiss thousands marks.
    return c.isSpace() || c == QChar(u'\'') || c == QChar(u'\u2019');
}

bool isAllowedCharacter(QChar c)
{
    // Only ASCII digits pass; `QChar::isDigit` would also let through digits of other scripts,
    // which the later steps do not read.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(',')
        || c == QLatin1Char('+') || c == QLatin1Char('-');
}

// Which separator is the decimal mark: English grouping when the last comma precedes the last
// full stop, German notation whenever a comma is left, otherwise a single full stop is decimal
// only when fewer than three characters follow it, or always in Swiss notation.
QString normalizedSeparators(QString text, Notation notation)
{
    const qsizetype lastComma = text.lastIndexOf(QLatin1Char(','));
    const qsizetype lastStop = text.lastIndexOf(QLatin1Char('.'));
    if (lastComma >= 0 && lastStop >= 0 && lastComma < lastStop) {
        text.remove(QLatin1Char(','));
    } else if (lastComma >= 0) {
        // The full stops can only be grouping here, so "1.234,50" becomes "1234.50". Every comma
        // turns into a full stop, which leaves "12,5,3" as "12.5.3" for `readPlainDecimal` to
        // refuse.
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        const qsizetype stops = text.count(QLatin1Char('.'));
        // Two or more full stops are grouping in both notations: "1.234.567" is 1234567. With one,
        // "1.234" has 5 - 1 - 1 = 3 characters after it and loses the stop in German notation,
        // while "1.23" has two and keeps it.
        if (stops > 1 || (stops == 1 && notation == Notation::german && text.size() - lastStop - 1 >= 3))
            text.remove(QLatin1Char('.'));
    }
    return text;
}

std::optional<double> readPlainDecimal(const QString& text)
{
    // Digits may be missing on one side of the full stop ("5." or ".5") but not on both, so a lone
    // sign or stop is no number.
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    std::string digits = text.toStdString();
    bool negative = false;
    // `std::from_chars` takes no leading plus, so the sign comes off first and is applied at the
    // end.
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.erase(0, 1);
    }
    double value = 0;
    // `std::from_chars` ignores the locale, so a full stop is the decimal mark on every machine.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return negative ? -value : value;
}

// The values index the arrays in `formatter`, so their order must stay the order of the entries
// there.
enum class Kind { amount, percent, quantity };

// Formatters are immutable and safe to share between threads.
const icu::number::LocalizedNumberFormatter& formatter(Kind kind, Notation notation)
{
    static const auto make = [](const char* country, Kind of) {
        const icu::number::Precision precision = of == Kind::amount ? icu::number::Precision::fixedFraction(2)
            : of == Kind::percent                                   ? icu::number::Precision::minMaxFraction(0, 2)
                                                                    : icu::number::Precision::minMaxFraction(0, 6);
        return icu::number::NumberFormatter::with().precision(precision).locale(icu::Locale("de", country));
    };
    static const icu::number::LocalizedNumberFormatter german[] = { make("DE", Kind::amount),
        make("DE", Kind::percent), make("DE", Kind::quantity) };
    static const icu::number::LocalizedNumberFormatter swiss[] = { make("CH", Kind::amount),
        make("CH", Kind::percent), make("CH", Kind::quantity) };
    return (notation == Notation::swiss ? swiss : german)[int(kind)];
}

QString formatted(double value, Kind kind, Notation notation, const QString& fallback)
{
    // What rounds to zero in the two digits shown is zero, never "-0,00".
    if (std::fabs(value) < 0.005)
        value = 0;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter(kind, notation).formatDouble(value, status).toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return fallback;
    return IcuText::fromUnicode(text);
}

} // namespace

namespace {

enum class Outcome { empty, number, notANumber, tooLarge };

// The fraction digits of a plain decimal text that count: trailing zeros do not.
int fractionDigitsOf(const QString& plain)
{
    const qsizetype stop = plain.indexOf(QLatin1Char('.'));
    if (stop < 0)
        return 0;
    // In "1.500" the end moves from 5 back to 3, which leaves 3 - 1 - 1 = 1 digit; in "2.00" it
    // halts right after the stop and leaves 0.
    qsizetype end = plain.size();
    while (end > stop + 1 && plain.at(end - 1) == QLatin1Char('0'))
        --end;
    return int(end - stop - 1);
}

// `number` is written only when the outcome is `number`; the caller's value stays as it was
// otherwise.
Outcome readWhole(const QString& input, Notation notation, double& number, int* fractionDigits = nullptr)
{
    QString text;
    text.reserve(input.size());
    for (const QChar c : input) {
        if (!isDroppedCharacter(c))
            text.append(c);
    }
    // The marks go before the character check, which would refuse their letters. A percent sign is
    // dropped without scaling: "19 %" reads as 19.
    for (const QString& mark : { QStringLiteral("€"), QStringLiteral("$"), QStringLiteral("£"), QStringLiteral("CHF"),
             QStringLiteral("EUR"), QStringLiteral("%") })
        text.remove(mark, Qt::CaseInsensitive);
    // The typographic minus becomes the ASCII one, the only minus the steps below know.
    text.replace(QChar(u'\u2212'), QLatin1Char('-'));
    if (text.isEmpty())
        return Outcome::empty;
    for (const QChar c : std::as_const(text)) {
        if (!isAllowedCharacter(c))
            return Outcome::notANumber;
    }
    const QString plain = normalizedSeparators(text, notation);
    const std::optional<double> value = readPlainDecimal(plain);
    if (!value || !std::isfinite(*value))
        return Outcome::notANumber;
    // Counted on the text, because a double no longer tells which digits were typed.
    if (fractionDigits)
        *fractionDigits = fractionDigitsOf(plain);
    if (std::fabs(*value) >= 1'000'000'000.0)
        return Outcome::tooLarge;
    // "-0" reads as negative zero, which compares equal to 0 and is replaced by plain 0.
    number = *value == 0 ? 0.0 : *value;
    return Outcome::number;
}

} // namespace

std::optional<double> parse(const QString& input, Notation notation)
{
    double number = 0;
    switch (readWhole(input, notation, number)) {
    case Outcome::empty:
        return 0.0;
    case Outcome::number:
        return number;
    case Outcome::notANumber:
    case Outcome::tooLarge:
        break;
    }
    return std::nullopt;
}

// The checks run in a fixed order and the first that fails is the one reported: "-5,123" in an
// amount without negatives is `negative`, not `tooManyDecimals`.
Reading read(const QString& input, Limits limits, Notation notation)
{
    if (input.isEmpty())
        return { std::nullopt, limits.allowsEmpty ? Problem::none : Problem::missing, true };
    double number = 0;
    int fractionDigits = 0;
    switch (readWhole(input, notation, number, &fractionDigits)) {
    case Outcome::empty:
        // Blanks or a currency sign alone read as 0, as in `parse`.
        return { 0.0, Problem::none, false };
    case Outcome::notANumber:
        return { std::nullopt, Problem::notANumber, false };
    case Outcome::tooLarge:
        return { std::nullopt, Problem::tooLarge, false };
    case Outcome::number:
        break;
    }
    if (number < 0 && !limits.allowsNegative)
        return { std::nullopt, Problem::negative, false };
    // The maximum itself is taken: 100 passes for a percentage, 100.01 does not.
    if (limits.maximum && number > *limits.maximum)
        return { std::nullopt, Problem::aboveMaximum, false };
    if (limits.fractionDigits && fractionDigits > *limits.fractionDigits)
        return { std::nullopt, Problem::tooManyDecimals, false };
    return { number, Problem::none, false };
}


Reading readCount(const QString& input, qint64 maximum)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return { std::nullopt, Problem::none, true };
    // The text is not empty here, so `front` is valid. The minus is recognised in both its ASCII
    // and typographic forms.
    const bool negative = text.front() == QLatin1Char('-') || text.front() == QChar(u'\u2212');
    const QStringView digits
        = negative || text.front() == QLatin1Char('+') ? QStringView(text).mid(1) : QStringView(text);
    if (digits.isEmpty())
        return { std::nullopt, Problem::notANumber, false };
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return { std::nullopt, Problem::notANumber, false };
        // Capping at one above the maximum keeps a long text from overflowing. With a maximum of
        // 365, "99999" runs 9, 99, 366, 366, 366 and ends as too large. The loop still visits the
        // remaining characters, so "9999x" is no number rather than too large.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), maximum + 1);
    }
    // "-0" passes as 0. A negative count is reported as negative even when its magnitude is above
    // the maximum.
    if (negative && value > 0)
        return { std::nullopt, Problem::negative, false };
    if (value > maximum)
        return { std::nullopt, Problem::tooLarge, false };
    return { double(value), Problem::none, false };
}

QString amountText(double value, Notation notation)
{
    return formatted(
        value, Kind::amount, notation, notation == Notation::swiss ? QStringLiteral("0.00") : QStringLiteral("0,00"));
}

QString percentText(double value, Notation notation)
{
    // The fallback has no decimal mark, so one text serves both notations.
    return formatted(value, Kind::percent, notation, QStringLiteral("0"));
}

QString quantityText(double value, Notation notation)
{
    return formatted(value, Kind::quantity, notation, QStringLiteral("0"));
}

} // namespace AmountInput
