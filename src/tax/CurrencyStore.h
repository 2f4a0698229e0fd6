// The currency and country of the active company, and the currency texts of amounts.
#pragma once

#include "format/AmountInput.h"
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

    // How the active company writes and reads amounts, rates and quantities on its screens: in the
    // form of its documents, Swiss ("1’234.50", "8.1", "2.5") for Swiss francs, German otherwise.
    static AmountInput::Notation notation();
    static AmountInput::Notation notation(Currency currency);

    // The amount in the active company's currency: "1.234,50 €" (de_DE) or "CHF 1’234.50" (de_CH).
    static QString format(double amount);
    // The amount in the given currency; the fixed zero text of the currency when formatting fails.
    static QString format(double amount, Currency currency);
    // A unit price as documents print it, with two to four decimals: "1,235 €", "12,50 €".
    static QString formatUnitPrice(double amount);
    // The amount as a plain number with two decimals, without currency, in the active company's
    // form: "1.234,50", or "1’234.50" for a Swiss company.
    static QString formatDecimal(double amount);
};
