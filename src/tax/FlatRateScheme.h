// The German agricultural flat-rate scheme of § 24 UStG, and when a company or document applies it.
#pragma once

#include "tax/CompanyCountry.h"
#include "tax/TaxMode.h"

#include <QString>
#include <QStringView>

#include <optional>

class FlatRateScheme
{
public:
    enum Value : quint8 { germanAgriculture };

    constexpr FlatRateScheme(Value value = germanAgriculture)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // "de.24"; any other text is no scheme.
    static std::optional<FlatRateScheme> fromRawValue(QStringView text);
    static std::optional<FlatRateScheme> fromStored(const std::optional<QString>& text);
    QString rawValue() const;

    // The scheme of a company from its stored scheme and its country: "de.24" on a company in Germany.
    static std::optional<FlatRateScheme> ofCompany(const std::optional<QString>& schemeRaw, CompanyCountry country);

    // False only when the mode is regular, the stored scheme is "de.24" and the country is Germany.
    // A document is written under the scheme when its stored tax mode and scheme are not excluded.
    static bool isExcluded(const std::optional<QString>& schemeRaw, TaxMode taxMode, CompanyCountry country);

private:
    Value m_value;
};
