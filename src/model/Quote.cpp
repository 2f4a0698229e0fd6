// The entity Quote.
#include "model/Quote.h"

#include "model/Client.h"
#include "model/QuoteLineItem.h"

#include "tax/AgriculturalFlatRates.h"
#include "tax/FlatRateScheme.h"
#include "tax/TaxMode.h"

#include <QDateTime>

#define TW_CLASS Quote
TALLWICK_DEFINE_ENTITY(Quote, TALLWICK_QUOTE_PROPERTIES,
    .index({QStringLiteral("companyID"), QStringLiteral("quoteDate")}))
#undef TW_CLASS

void Quote::awakeFromInsert()
{
    setQuoteNumber(QString());
    setStatusRaw(QStringLiteral("draft"));
    setQuoteDate(Date::now());
    setValidUntilDate(Date::fromDateTime(quoteDate().toLocalDateTime().addDays(30)));
    setClientNameSnapshot(QString());
    setClientAddressSnapshot(QString());
    setTaxModeRaw(QStringLiteral("regular"));
    setPricesIncludeVat(false);
    setDiscountValue(0);
    setDiscountIsPercentage(false);
    setNetTotal(0);
    setVatTotal(0);
    setGrossTotal(0);
    setNumberNeedsConfirmation(false);
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}

bool Quote::appliesAgriculturalFlatRate(CompanyCountry companyCountry) const
{
    return !FlatRateScheme::isExcluded(flatRateSchemeRaw(), TaxMode::fromStored(taxModeRaw()), companyCountry);
}

std::optional<QString> Quote::flatRateNotes(CompanyCountry companyCountry,
                                            std::optional<DocumentLanguage> language) const
{
    if (!appliesAgriculturalFlatRate(companyCountry))
        return std::nullopt;
    return AgriculturalFlatRates::lineNotes(AgriculturalFlatRates::lineRates(lineItems()), language);
}
