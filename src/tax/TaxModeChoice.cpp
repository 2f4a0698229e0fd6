// The tax-mode choices offered to the user.
#include "tax/TaxModeChoice.h"

#include "tax/AgriculturalFlatRates.h"
#include "tax/EuMemberStates.h"

#include "store/Date.h"
#include "store/LocalizedStrings.h"
#include "store/RawValueTable.h"

namespace {

// Translates between the tax treatments a user picks and the TaxMode that a document stores. The
// two sets differ in two places: the agricultural flat rate is regular taxation plus a scheme, and
// the three margin modes appear as one entry. So of() merges a mode and a scheme into a choice,
// and taxMode() needs the current mode to undo the merge. The option lists narrow the choices by
// country, and names and previews are mostly borrowed from the TaxMode behind the choice.
constexpr auto taxModeChoiceTable = rawValueTable<TaxModeChoice>({
    { TaxModeChoice::regular, u"regular" },
    { TaxModeChoice::agriculturalFlatRate, u"agriculturalFlatRate" },
    { TaxModeChoice::kleinunternehmer, u"kleinunternehmer" },
    { TaxModeChoice::reverseCharge, u"reverseCharge" },
    { TaxModeChoice::intraCommunitySupply, u"intraCommunitySupply" },
    { TaxModeChoice::exportSupply, u"exportSupply" },
    { TaxModeChoice::notTaxable, u"notTaxable" },
    { TaxModeChoice::marginScheme, u"marginScheme" },
});

} // namespace

const QList<TaxModeChoice>& TaxModeChoice::allCases()
{
    static const QList<TaxModeChoice> cases = taxModeChoiceTable.allCases();
    return cases;
}

std::optional<TaxModeChoice> TaxModeChoice::fromRawValue(QStringView text)
{
    return taxModeChoiceTable.fromRawValue(text);
}

QString TaxModeChoice::rawValue() const
{
    return taxModeChoiceTable.rawValue(*this);
}

// Only regular looks at the scheme: regular with a scheme gives agriculturalFlatRate, exportSupply
// with one stays exportSupply. The kind of margin goods is lost here.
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

// The flat rate comes back as plain regular, so the caller has to store the scheme separately.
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
        // Reselecting the margin entry must not change the kind of goods. In Germany
        // marginCollectors is kept and regular becomes marginSecondHand; in Switzerland
        // marginSecondHand is not available and becomes marginArt.
        if (keeping.isMarginScheme() && keeping.isAvailable(country))
            return keeping;
        return TaxMode::marginModes(country).value(0, TaxMode::marginArt);
    }
    return TaxMode::regular;
}

// Starts from all choices and drops those whose condition fails. Switzerland with both flags false
// leaves regular, kleinunternehmer, reverseCharge, exportSupply and notTaxable. A new choice is
// offered everywhere unless it gets a case here.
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

// The margin scheme is kept out by the false argument, the small-business entry by the removal
// afterwards.
QList<TaxModeChoice> TaxModeChoice::clientOptions(CompanyCountry country, bool offersFlatRate)
{
    QList<TaxModeChoice> result = options(country, false, offersFlatRate);
    result.removeAll(kleinunternehmer);
    return result;
}

// A fixed list that does not go through options(), so a new choice has to be added here by hand.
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
        // The mode passed as the one to keep has no effect, because the margin scheme is handled
        // above.
        return taxMode(TaxMode::regular, country).displayName(country);
    }
}

std::optional<QString> TaxModeChoice::notePreview(CompanyCountry country) const
{
    // Must come before the general path, where the flat rate would turn into regular and lose its
    // own text. The text is the one for today, not for a document's date.
    if (m_value == agriculturalFlatRate)
        return AgriculturalFlatRates::descriptionText(Date::now());
    // With no current margin mode to keep, the margin entry previews the country's first one:
    // second-hand goods in Germany, art in Switzerland.
    return taxMode(TaxMode::regular, country).exemptionText(country);
}
