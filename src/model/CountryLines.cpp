// The country line of a postal address.
#include "model/CountryLines.h"

#include "format/DateFormatting.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/TextTrimming.h"

namespace {

// Writes the country line of an address and recognises one in address text. Writing goes from the
// typed country through its ISO code to a region name, or falls back to the typed text.
// Recognising tries the cheap tests first and the set of known names last. Both rest on
// countryNames(), whose results that set unites over all codes.
bool isCapitalAsciiLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

} // namespace

namespace CountryLines {

std::optional<QString> addressCountryLine(
    const QString& country, const QString& homeCountry, std::optional<DocumentLanguage> language)
{
    const QString trimmed = TextTrimming::trimmedBlanks(country);
    if (trimmed.isEmpty())
        return std::nullopt;
    // Upper-cased because the comparison with the code is case-sensitive: a home country stored as
    // "de" has to equal "DE".
    const QString home = TextTrimming::trimmedBlanks(homeCountry).toUpper();
    if (const std::optional<QString> code = CountryNameNormalizer::isoCode(trimmed)) {
        if (*code == home)
            return std::nullopt;
        const QString locale = language ? language->localeIdentifier() : DateFormatting::currentLocaleIdentifier();
        return CountryNameNormalizer::regionName(*code, locale).toUpper();
    }
    const QString upper = trimmed.toUpper();
    // Reached only for text without an ISO code; it can still be a spelling of the home country
    // that countryNames() holds.
    if (countryNames(home).contains(upper))
        return std::nullopt;
    return upper;
}

QSet<QString> countryNames(const QString& regionCode)
{
    QSet<QString> names;
    const QString locales[] = { QStringLiteral("de_DE"), QStringLiteral("en_GB"), QStringLiteral("fr_FR"),
        QStringLiteral("pl_PL"), QStringLiteral("nl_NL"), DateFormatting::currentLocaleIdentifier() };
    for (const QString& locale : locales) {
        // The locale data answers with the code itself where it has no name.
        const QString name = CountryNameNormalizer::regionName(regionCode, locale);
        if (!name.isEmpty() && name != regionCode)
            names.insert(name.toUpper());
    }
    return names;
}

const QSet<QString>& allCountryNames()
{
    // The current locale's names are those at the first call; a later change of locale adds none.
    static const QSet<QString> names = [] {
        QSet<QString> result;
        for (const QString& code : CountryNameNormalizer::allCodes())
            result.unite(countryNames(code));
        return result;
    }();
    return names;
}

bool isCountryLine(const QString& line, const std::optional<QString>& countryHint)
{
    const QString trimmed = TextTrimming::trimmedBlanks(line);
    if (trimmed.isEmpty())
        return false;
    // Any such pair passes without a lookup, so "XX" counts too, while "De" goes on to the tests
    // below.
    if (trimmed.size() == 2 && isCapitalAsciiLetter(trimmed.at(0)) && isCapitalAsciiLetter(trimmed.at(1)))
        return true;
    if (countryHint) {
        const QString hint = TextTrimming::trimmedBlanks(*countryHint);
        if (!hint.isEmpty() && trimmed.compare(hint, Qt::CaseInsensitive) == 0)
            return true;
    }
    return allCountryNames().contains(trimmed.toUpper());
}

} // namespace CountryLines
