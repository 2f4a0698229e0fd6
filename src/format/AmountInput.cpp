// The one reader of typed amounts and the German texts of the amount fields.
#include "format/AmountInput.h"
#include "format/IcuText.h"

#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <charconv>
#include <cmath>
#include <string>

namespace AmountInput {

namespace {

bool isDroppedCharacter(QChar c)
{
    // QChar::isSpace covers the Unicode white space, the no-break and narrow no-break spaces
    // included; the apostrophes are the Swiss thousands marks.
    return c.isSpace() || c == QChar(u'\'') || c == QChar(u'\u2019');
}

bool isAllowedCharacter(QChar c)
{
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
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        const qsizetype stops = text.count(QLatin1Char('.'));
        if (stops > 1 || (stops == 1 && notation == Notation::german && text.size() - lastStop - 1 >= 3))
            text.remove(QLatin1Char('.'));
    }
    return text;
}

std::optional<double> readPlainDecimal(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    std::string digits = text.toStdString();
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.erase(0, 1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return negative ? -value : value;
}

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
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter(kind, notation).formatDouble(value, status).toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return fallback;
    return IcuText::fromUnicode(text);
}

} // namespace

std::optional<double> parse(const QString& input, Notation notation)
{
    QString text;
    text.reserve(input.size());
    for (const QChar c : input) {
        if (!isDroppedCharacter(c))
            text.append(c);
    }
    for (const QString& mark : { QStringLiteral("€"), QStringLiteral("$"), QStringLiteral("£"), QStringLiteral("CHF"),
             QStringLiteral("EUR"), QStringLiteral("%") })
        text.remove(mark, Qt::CaseInsensitive);
    text.replace(QChar(u'\u2212'), QLatin1Char('-'));
    if (text.isEmpty())
        return 0.0;
    for (const QChar c : std::as_const(text)) {
        if (!isAllowedCharacter(c))
            return std::nullopt;
    }
    const std::optional<double> value = readPlainDecimal(normalizedSeparators(text, notation));
    if (!value || !std::isfinite(*value) || std::fabs(*value) >= 1'000'000'000.0)
        return std::nullopt;
    return *value == 0 ? 0.0 : *value;
}

QString amountText(double value, Notation notation)
{
    return formatted(
        value, Kind::amount, notation, notation == Notation::swiss ? QStringLiteral("0.00") : QStringLiteral("0,00"));
}

QString percentText(double value, Notation notation)
{
    return formatted(value, Kind::percent, notation, QStringLiteral("0"));
}

QString quantityText(double value, Notation notation)
{
    return formatted(value, Kind::quantity, notation, QStringLiteral("0"));
}

} // namespace AmountInput
