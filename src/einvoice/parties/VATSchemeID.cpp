// VAT-number address schemes by country.
#include "einvoice/parties/VATSchemeID.h"

// Upper-cases the code and compares it whole with a fixed list, so "de" and "DE" both give 9930,
// while "DEU" or an empty code gives none.
std::optional<QString> VATSchemeID::forCountry(const QString& countryCode)
{
    const QString code = countryCode.toUpper();
    if (code == QLatin1String("DE"))
        return QStringLiteral("9930");
    if (code == QLatin1String("AT"))
        return QStringLiteral("9914");
    if (code == QLatin1String("FR"))
        return QStringLiteral("9957");
    if (code == QLatin1String("LU"))
        return QStringLiteral("9938");
    if (code == QLatin1String("NL"))
        return QStringLiteral("9944");
    return std::nullopt;
}
