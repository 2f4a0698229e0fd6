// The currency and country of the active company, and the currency texts of amounts.
#pragma once

#include "tax/CompanyCountry.h"
#include "tax/Currency.h"

#include <QString>

#include <optional>

class CurrencyStore
{
public:
    CurrencyStore() = delete;

    // Euro and Germany until the active company is first loaded. Read and written on the main thread.
    static Currency current();
    static CompanyCountry companyCountry();

    // Sets both values from the active company's stored country: Swiss francs for "CH" (in any
    // case), euro otherwise; the country read as a company country, Germany for any other text or
    // for no active company.
    static void setActiveCompanyCountry(const std::optional<QString>& country);

    // The amount in the active company's currency: "1.234,50 €" (de_DE) or "CHF 1’234.50" (de_CH).
    static QString format(double amount);
    // The amount in the given currency; the fixed zero text of the currency when formatting fails.
    static QString format(double amount, Currency currency);
    // A unit price as documents print it, with two to four decimals: "1,235 €", "12,50 €".
    static QString formatUnitPrice(double amount);
    // The amount as a plain German number with two decimals, without currency: "1.234,50".
    static QString formatDecimal(double amount);
};
