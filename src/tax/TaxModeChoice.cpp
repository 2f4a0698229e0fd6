// The tax-mode choices offered to the user.
#include "tax/TaxModeChoice.h"

#include "tax/AgriculturalFlatRates.h"
#include "tax/EuMemberStates.h"

#include "store/Date.h"
#include "store/LocalizedStrings.h"

const QList<TaxModeChoice>& TaxModeChoice::allCases()
{
    static const QList<TaxModeChoice> cases = { regular, agriculturalFlatRate, kleinunternehmer, reverseCharge,
        intraCommunitySupply, exportSupply, notTaxable, marginScheme };
    return cases;
}

std::optional<TaxModeChoice> TaxModeChoice::fromRawValue(QStringView text)
{
    for (TaxModeChoice choice : allCases()) {
        if (text == choice.rawValue())
            return choice;
    }
    return std::nullopt;
}

QString TaxModeChoice::rawValue() const
{
    switch (m_value) {
    case regular:
        return QStringLiteral("regular");
    case agriculturalFlatRate:
        return QStringLiteral("agriculturalFlatRate");
    case kleinunternehmer:
        return QStringLiteral("kleinunternehmer");
    case reverseCharge:
        return QStringLiteral("reverseCharge");
    case intraCommunitySupply:
        return QStringLiteral("intraCommunitySupply");
    case exportSupply:
        return QStringLiteral("exportSupply");
    case notTaxable:
        return QStringLiteral("notTaxable");
    case marginScheme:
        return QStringLiteral("marginScheme");
    }
    return QStringLiteral("regular");
}

TaxModeChoice TaxModeChoice::of(TaxMode taxMode, std::optional<FlatRateScheme> flatRateScheme)
{
    switch (taxMode) {
    case TaxMode::regular:
        return flatRateScheme ? agriculturalFlatRate : regular;
    case TaxMode::kleinunternehmer:
        return kleinunternehmer;
    case TaxMode::reverseCharge:
        return reverseCharge;
    case TaxMode::intraCommunitySupply:
        return intraCommunitySupply;
    case TaxMode::exportSupply:
        return exportSupply;
    case TaxMode::notTaxable:
        return notTaxable;
    case TaxMode::marginSecondHand:
    case TaxMode::marginArt:
    case TaxMode::marginCollectors:
        return marginScheme;
    }
    return regular;
}

TaxMode TaxModeChoice::taxMode(TaxMode keeping, CompanyCountry country) const
{
    switch (m_value) {
    case regular:
    case agriculturalFlatRate:
        return TaxMode::regular;
    case kleinunternehmer:
        return TaxMode::kleinunternehmer;
    case reverseCharge:
        return TaxMode::reverseCharge;
    case intraCommunitySupply:
        return TaxMode::intraCommunitySupply;
    case exportSupply:
        return TaxMode::exportSupply;
    case notTaxable:
        return TaxMode::notTaxable;
    case marginScheme:
        if (keeping.isMarginScheme() && keeping.isAvailable(country))
            return keeping;
        return TaxMode::marginModes(country).value(0, TaxMode::marginArt);
    }
    return TaxMode::regular;
}

QList<TaxModeChoice> TaxModeChoice::options(CompanyCountry country, bool includeMarginScheme, bool offersFlatRate)
{
    QList<TaxModeChoice> result;
    for (TaxModeChoice choice : allCases()) {
        switch (choice) {
        case agriculturalFlatRate:
            if (country == CompanyCountry::germany && offersFlatRate)
                result.append(choice);
            break;
        case intraCommunitySupply:
            if (euMemberStateCodes().contains(country.rawValue()))
                result.append(choice);
            break;
        case marginScheme:
            if (includeMarginScheme)
                result.append(choice);
            break;
        default:
            result.append(choice);
        }
    }
    return result;
}

QList<TaxModeChoice> TaxModeChoice::clientOptions(CompanyCountry country, bool offersFlatRate)
{
    QList<TaxModeChoice> result = options(country, false, offersFlatRate);
    result.removeAll(kleinunternehmer);
    return result;
}

QList<TaxModeChoice> TaxModeChoice::companyOptions(CompanyCountry country)
{
    if (country == CompanyCountry::germany)
        return { regular, agriculturalFlatRate, kleinunternehmer, reverseCharge };
    return { regular, kleinunternehmer, reverseCharge };
}

QString TaxModeChoice::displayName(CompanyCountry country) const
{
    switch (m_value) {
    case agriculturalFlatRate:
        return LocalizedStrings::text(QStringLiteral("flatRate.de24.name"));
    case marginScheme:
        return country.marginSchemeName();
    default:
        return taxMode(TaxMode::regular, country).displayName(country);
    }
}

std::optional<QString> TaxModeChoice::notePreview(CompanyCountry country) const
{
    if (m_value == agriculturalFlatRate)
        return AgriculturalFlatRates::descriptionText(Date::now());
    return taxMode(TaxMode::regular, country).exemptionText(country);
}
