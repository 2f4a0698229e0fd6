// The company facts of an import.
#include "csv_import/ImportProfileInfo.h"

#include "company/CompanyDirectory.h"
#include "model/CompanyProfile.h"
#include "tax/AgriculturalFlatRates.h"

// Gathers the company facts an import needs from the profile, or from fixed German defaults when
// there is none. The values are copied once, so later changes to the profile do not reach an
// existing object.
ImportProfileInfo::ImportProfileInfo(const CompanyProfile* profile)
{
    if (!profile) {
        *this = fallback();
        return;
    }
    defaultCountry = profile->country();
    customerNumberPrefix = profile->customerNumberPrefix();
    articleNumberPrefix = profile->articleNumberPrefix();
    // An unknown stored region counts as Germany.
    taxRegion = TaxRegion::fromRawValue(profile->taxRegionRaw()).value_or(TaxRegion::germany);
    for (const VATRate& rate : profile->vatRateOptions())
        availableRates.append(rate.rate);
    if (profile->flatRateScheme()) {
        // Today's flat rates join the profile's own, so both are available to the import.
        const AgriculturalFlatRates::Rates rates = AgriculturalFlatRates::rates(Date::now());
        availableRates << rates.general << rates.forestry << rates.beverages;
    }
    defaultVATRate = profile->defaultVATRate();
    scope = CompanyDirectory::scope(*profile);
    catalogPricesIncludeVat = profile->entersGrossPrices();
}

// Built once and shared; the fields not set here keep their initial values.
const ImportProfileInfo& ImportProfileInfo::fallback()
{
    static const ImportProfileInfo info = [] {
        ImportProfileInfo made;
        made.defaultCountry = QStringLiteral("DE");
        made.customerNumberPrefix = QStringLiteral("K-");
        made.articleNumberPrefix = QStringLiteral("ART-");
        made.taxRegion = TaxRegion::germany;
        for (const VATRate& rate : TaxRegion(TaxRegion::germany).presetRates(DocumentLanguage::german))
            made.availableRates.append(rate.rate);
        // A fraction, like the rates vatRate returns.
        made.defaultVATRate = 0.19;
        return made;
    }();
    return info;
}
