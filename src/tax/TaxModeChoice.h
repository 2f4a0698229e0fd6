// The tax-mode choices offered to the user, and which choices fit a company country.
#pragma once

#include "tax/CompanyCountry.h"
#include "tax/FlatRateScheme.h"
#include "tax/TaxMode.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class TaxModeChoice
{
public:
    enum Value : quint8 {
        regular,
        agriculturalFlatRate,
        kleinunternehmer,
        reverseCharge,
        intraCommunitySupply,
        exportSupply,
        notTaxable,
        marginScheme,
    };

    constexpr TaxModeChoice(Value value = regular)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<TaxModeChoice>& allCases();
    static std::optional<TaxModeChoice> fromRawValue(QStringView text);
    QString rawValue() const;

    // The choice that shows a setting; a scheme beside any mode but regular is ignored.
    static TaxModeChoice of(TaxMode taxMode, std::optional<FlatRateScheme> flatRateScheme);
    // The mode the choice stands for, keeping the current margin mode where the country offers it.
    TaxMode taxMode(TaxMode keeping, CompanyCountry country) const;

    // The entries of a document editor's tax-mode picker.
    static QList<TaxModeChoice> options(CompanyCountry country, bool includeMarginScheme, bool offersFlatRate);
    // The entries offered as a client's default: never the small-business exemption or a margin scheme.
    static QList<TaxModeChoice> clientOptions(CompanyCountry country, bool offersFlatRate);
    // The entries offered as a company's own tax mode.
    static QList<TaxModeChoice> companyOptions(CompanyCountry country);

    QString displayName(CompanyCountry country) const;
    // The legal note that documents in this choice will carry, in the interface language.
    std::optional<QString> notePreview(CompanyCountry country) const;

private:
    Value m_value;
};
