// The tax setting of a document: its tax mode and the flat-rate scheme beside it.
#pragma once

#include "tax/CompanyCountry.h"
#include "tax/FlatRateScheme.h"
#include "tax/TaxMode.h"
#include "tax/TaxModeChoice.h"

#include <QString>

#include <optional>

struct TaxSetting
{
    TaxMode taxMode = TaxMode::regular;
    std::optional<FlatRateScheme> flatRateScheme;

    bool operator==(const TaxSetting& other) const
    {
        return taxMode == other.taxMode && flatRateScheme.has_value() == other.flatRateScheme.has_value();
    }

    // The setting a choice stands for: a margin-scheme choice takes the country's first margin mode.
    static TaxSetting fromChoice(TaxModeChoice choice, CompanyCountry country);

    // A client's stored default choice while a company of the country (with or without the flat-rate
    // scheme) still offers it to clients; nothing without a stored default or for a text that is no
    // choice. The stored text is left as it is.
    static std::optional<TaxModeChoice> clientDefaultChoice(
        const std::optional<QString>& storedChoice, CompanyCountry country, bool offersFlatRate);

    // The setting a new invoice, quote or recurring template starts with: the client's default
    // choice, else the company's own mode and scheme, else (no company) regular without scheme.
    static TaxSetting forNewDocument(std::optional<TaxModeChoice> clientDefault, CompanyCountry country,
        const std::optional<TaxSetting>& companySetting);
};
