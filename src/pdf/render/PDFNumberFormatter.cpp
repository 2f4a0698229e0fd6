// A decimal number style of a document.
#include "pdf/render/PDFNumberFormatter.h"

#include "tax/Money.h"

#include <QHash>

#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <cmath>

namespace {

// Both sides hold UTF-16, so the units are copied by length without conversion; the copy outlives
// the ICU string.
QString fromUnicode(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

// Checks the style before handing it to localizedText: an empty locale or a NaN or infinite value
// gives no text, and the caller must choose a fallback.
std::optional<QString> PDFNumberFormatter::text(double value) const
{
    if (localeIdentifier.isEmpty() || !std::isfinite(value))
        return std::nullopt;
    const int minimum = std::clamp(minimumFractionDigits, 0, 10);
    // The minimum is clamped first because it is the lower bound here: a style of 3 to 2 digits
    // becomes 3 to 3, which keeps the range valid for ICU.
    const int maximum = std::clamp(maximumFractionDigits, minimum, 10);
    return localizedText(value, localeIdentifier, minimum, maximum);
}

std::optional<QString> PDFNumberFormatter::localizedText(double value, const QString& localeIdentifier,
    int minimumDigits, int maximumDigits, std::optional<QChar> groupingSeparator)
{
    // Formatters are built once per thread and style.
    thread_local QHash<QString, icu::number::LocalizedNumberFormatter> formatters;
    // The key has to name everything that shapes the formatter, as in "de_CH/2/2"; a setting left
    // out of it would return a formatter built for another style.
    QString cacheKey = localeIdentifier + QLatin1Char('/') + QString::number(minimumDigits) + QLatin1Char('/')
        + QString::number(maximumDigits);
    if (groupingSeparator)
        cacheKey += QLatin1Char('/') + *groupingSeparator;
    auto found = formatters.find(cacheKey);
    if (found == formatters.end()) {
        const icu::Locale locale(localeIdentifier.toLatin1().constData());
        // The rounding mode is set explicitly because ICU rounds halves to even by default: with
        // no decimals 2.5 would print as 2 instead of 3.
        icu::number::LocalizedNumberFormatter formatter = icu::number::NumberFormatter::withLocale(locale)
                                                              .precision(icu::number::Precision::minMaxFraction(
                                                                  minimumDigits, maximumDigits))
                                                              .roundingMode(UNUM_ROUND_HALFUP)
                                                              .grouping(UNUM_GROUPING_AUTO);
        if (groupingSeparator) {
            UErrorCode status = U_ZERO_ERROR;
            icu::DecimalFormatSymbols symbols(locale, status);
            // Returning before the insert keeps a formatter with incomplete symbols out of the
            // cache.
            if (U_FAILURE(status))
                return std::nullopt;
            symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol,
                icu::UnicodeString(static_cast<UChar>(groupingSeparator->unicode())));
            formatter = formatter.symbols(symbols);
        }
        found = formatters.insert(cacheKey, std::move(formatter));
    }
    // One status runs through both calls; ICU leaves an earlier failure in place, so a single
    // check afterwards covers formatting and text conversion.
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = found->formatDouble(value, status).toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return std::nullopt;
    return fromUnicode(text);
}

// Looks the separator up in ICU once per thread and locale; the comma fallback is cached too, so a
// failing locale is not asked again.
QString PDFNumberFormatter::decimalSeparator() const
{
    if (localeIdentifier.isEmpty())
        return QStringLiteral(",");
    thread_local QHash<QString, QString> separators;
    auto found = separators.constFind(localeIdentifier);
    if (found != separators.constEnd())
        return *found;
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale(localeIdentifier.toLatin1().constData()), status);
    QString separator = U_SUCCESS(status)
        ? fromUnicode(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol))
        : QString();
    if (separator.isEmpty())
        separator = QStringLiteral(",");
    separators.insert(localeIdentifier, separator);
    return separator;
}

QString PDFNumberFormatter::formattedNumber(double value, const PDFNumberFormatter& formatter)
{
    // A value that shows as zero prints as zero, never with a minus sign.
    const double scale = std::pow(10.0, std::clamp(formatter.maximumFractionDigits, 0, 10));
    if (value == 0 || (std::isfinite(value) && std::round(std::fabs(value) * scale) == 0))
        value = 0;
    if (const std::optional<QString> text = formatter.text(value))
        return *text;
    // Reached for an empty locale, a non-finite value or an ICU failure; it prints two decimals
    // whatever digits the style asks for.
    return QString::number(value, 'f', 2);
}

double PDFNumberFormatter::rounded(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    // Two digits go through the money rounding, so that such values agree with amounts rounded
    // elsewhere.
    if (digits == 2)
        return Money::roundedToCents(value);
    const double scale = std::pow(10.0, digits);
    // The first rounding removes binary noise: a scaled value of 1000.4999999999999 becomes 1000.5
    // and then 1001, where rounding once would give 1000.
    const double preRounded = std::round(value * scale * 1000000.0) / 1000000.0;
    const double result = std::round(preRounded) / scale;
    // Negative zero compares equal to 0.0, so this also drops its sign.
    return result == 0.0 ? 0.0 : result;
}
