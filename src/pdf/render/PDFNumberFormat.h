// Numbers and amounts on documents: the document locale's number style with half-up rounding,
// never a negative zero; amounts in cents followed by the currency sign of the company's country.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/CompanyCountry.h"

#include <QString>

#include <optional>

namespace PDFNumberFormat {

// "de_DE", "en_GB", "fr_FR", "pl_PL", "nl_NL" for a language ("de_CH", "fr_CH" for a Swiss
// company); without a language "de_DE", or "de_CH" for a Swiss company.
QString localeIdentifier(std::optional<DocumentLanguage> language, CompanyCountry country);
// The number with exactly `fractionDigits` decimals in the locale, rounded half up (away from zero);
// "%.2f"-style digits when the locale formats nothing.
QString formattedNumber(double value, const QString& localeIdentifier, int fractionDigits = 2);
// The amount rounded to cents in the document's locale with " CHF" for a Swiss company and " €"
// for every other: "1.234,56 €", "1’234.56 CHF".
QString formatAmount(double amount, std::optional<DocumentLanguage> language, CompanyCountry country);

} // namespace PDFNumberFormat
