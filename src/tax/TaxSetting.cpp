// The tax setting of a document.
#include "tax/TaxSetting.h"

// Turns a tax mode choice into the mode and flat-rate scheme a document starts with.
// clientDefaultChoice filters a client's stored text, forNewDocument prefers the resulting choice
// to the company's setting, and fromChoice expands it into both fields.
TaxSetting TaxSetting::fromChoice(TaxModeChoice choice, CompanyCountry country)
{
    TaxSetting setting;
    setting.taxMode = choice.taxMode(TaxMode::regular, country);
    if (choice == TaxModeChoice::agriculturalFlatRate)
        setting.flatRateScheme = FlatRateScheme::germanAgriculture;
    return setting;
}

std::optional<TaxModeChoice> TaxSetting::clientDefaultChoice(
    const std::optional<QString>& storedChoice, CompanyCountry country, bool offersFlatRate)
{
    if (!storedChoice)
        return std::nullopt;
    const std::optional<TaxModeChoice> choice = TaxModeChoice::fromRawValue(*storedChoice);
    if (!choice)
        return std::nullopt;
    // A valid choice may no longer be on offer, for instance once the company drops the flat-rate
    // scheme.
    if (!TaxModeChoice::clientOptions(country, offersFlatRate).contains(*choice))
        return std::nullopt;
    return choice;
}

TaxSetting TaxSetting::forNewDocument(
    std::optional<TaxModeChoice> clientDefault, CompanyCountry country, const std::optional<TaxSetting>& companySetting)
{
    // The client's choice replaces the company's setting as a whole; the company's scheme is not
    // merged in.
    if (clientDefault)
        return fromChoice(*clientDefault, country);
    return companySetting.value_or(TaxSetting {});
}
