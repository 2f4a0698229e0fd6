// The German agricultural flat-rate scheme and when it applies.
#include "tax/FlatRateScheme.h"

// Recognises a single stored text and combines it with the country and, for documents, the tax
// mode. Absent and unknown texts both count as no scheme.
std::optional<FlatRateScheme> FlatRateScheme::fromRawValue(QStringView text)
{
    if (text == QLatin1String("de.24"))
        return germanAgriculture;
    return std::nullopt;
}

std::optional<FlatRateScheme> FlatRateScheme::fromStored(const std::optional<QString>& text)
{
    return text ? fromRawValue(*text) : std::nullopt;
}

QString FlatRateScheme::rawValue() const
{
    return QStringLiteral("de.24");
}

std::optional<FlatRateScheme> FlatRateScheme::ofCompany(const std::optional<QString>& schemeRaw, CompanyCountry country)
{
    if (!fromStored(schemeRaw) || country != CompanyCountry::germany)
        return std::nullopt;
    return germanAgriculture;
}

bool FlatRateScheme::isExcluded(const std::optional<QString>& schemeRaw, TaxMode taxMode, CompanyCountry country)
{
    // The tax mode matters here but not in ofCompany, so a German company with "de.24" has the
    // scheme while its document in another tax mode is excluded.
    return !(taxMode == TaxMode::regular && fromStored(schemeRaw) && country == CompanyCountry::germany);
}
