// Numbers and amounts on documents.
#include "pdf/render/PDFNumberFormat.h"

#include "pdf/render/PDFNumberFormatter.h"

#include "tax/Money.h"

#include <cmath>

namespace PDFNumberFormat {

// The country matters even when a language is set, because a Swiss company gets the Swiss variant
// of that language's locale.
QString localeIdentifier(std::optional<DocumentLanguage> language, CompanyCountry country)
{
    const bool swiss = country == CompanyCountry::switzerland;
    if (language)
        return language->localeIdentifier(swiss);
    return swiss ? QStringLiteral("de_CH") : QStringLiteral("de_DE");
}

QString formattedNumber(double value, const QString& localeIdentifier, int fractionDigits)
{
    // A value that rounds to zero prints as zero, never "-0,00".
    const double scale = std::pow(10.0, fractionDigits);
    // With two decimals, -0.004 scales to 0.4, rounds to 0 and is replaced, while -0.006 scales to
    // 0.6, rounds to 1 and keeps its minus sign.
    if (std::isfinite(value) && std::round(std::fabs(value) * scale) == 0)
        value = 0;
    if (const std::optional<QString> text
        = PDFNumberFormatter::localizedText(value, localeIdentifier, fractionDigits, fractionDigits))
        return *text;
    return QString::number(value == 0 ? 0.0 : value, 'f', fractionDigits);
}

// The language decides only the digits and separators; the currency sign follows the country, so a
// French document of a Swiss company still ends in CHF.
QString formatAmount(double amount, std::optional<DocumentLanguage> language, CompanyCountry country)
{
    const QString sign = country == CompanyCountry::switzerland ? QStringLiteral("CHF") : QStringLiteral("€");
    return formattedNumber(Money::roundedToCents(amount), localeIdentifier(language, country), 2) + QLatin1Char(' ')
        + sign;
}

} // namespace PDFNumberFormat
