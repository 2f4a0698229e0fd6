// Numbers and amounts on documents.
#include "pdf/render/PDFNumberFormat.h"

#include "tax/Money.h"

#include <QHash>

#include <unicode/numberformatter.h>

#include <cmath>

namespace PDFNumberFormat {

QString localeIdentifier(std::optional<DocumentLanguage> language, CompanyCountry country)
{
    const bool swiss = country == CompanyCountry::switzerland;
    if (language)
        return language->localeIdentifier(swiss);
    return swiss ? QStringLiteral("de_CH") : QStringLiteral("de_DE");
}

QString formattedNumber(double value, const QString& localeIdentifier, int fractionDigits)
{
    // Formatters are built once per thread and locale.
    thread_local QHash<QString, icu::number::LocalizedNumberFormatter> formatters;
    const QString cacheKey = localeIdentifier + QLatin1Char('/') + QString::number(fractionDigits);
    auto found = formatters.find(cacheKey);
    if (found == formatters.end()) {
        const icu::Locale locale(localeIdentifier.toLatin1().constData());
        found = formatters.insert(cacheKey,
            icu::number::NumberFormatter::withLocale(locale)
                .precision(icu::number::Precision::fixedFraction(fractionDigits))
                .roundingMode(UNUM_ROUND_HALFUP)
                .grouping(UNUM_GROUPING_AUTO));
    }
    // A value that rounds to zero prints as zero, never "-0,00".
    const double scale = std::pow(10.0, fractionDigits);
    if (std::isfinite(value) && std::round(std::fabs(value) * scale) == 0)
        value = 0;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = found->formatDouble(value, status).toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return QString::number(value == 0 ? 0.0 : value, 'f', fractionDigits);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString formatAmount(double amount, std::optional<DocumentLanguage> language, CompanyCountry country)
{
    const QString sign = country == CompanyCountry::switzerland ? QStringLiteral("CHF") : QStringLiteral("€");
    return formattedNumber(Money::roundedToCents(amount), localeIdentifier(language, country), 2) + QLatin1Char(' ')
        + sign;
}

} // namespace PDFNumberFormat
