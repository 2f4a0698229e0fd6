// The German interface texts of a received e-invoice: labels of its codes and identifiers, dates,
// percentages, quantities and amounts, and the titles and details of its check results.
#pragma once

#include "einvoice_reading/CheckResult.h"
#include "einvoice_reading/Decimal.h"
#include "einvoice_reading/EInvoiceDocument.h"
#include "receipts/EInvoicePresentation.h"

#include <QDate>
#include <QString>

#include <optional>

// Beside the profile label of the receipt intake (receipts/EInvoicePresentation.h). Pure text
// functions over the reading's values; the texts come from the string tables. Amounts
// without a currency of their own take the active company's (CHF for a Swiss company, else EUR).
// An absent value reads "–".
namespace EInvoicePresentation {

inline constexpr char16_t missing[] = u"\u2013";

// The code of amounts whose document names none: "CHF" or "EUR" by the active company.
QString defaultCurrencyCode();
// The document's currency, else the default one.
QString currencyCode(const EInvoiceDocument& document);

// The text of a key in the active company's own words where its country has them: "MWST" for
// "Umsatzsteuer" in Switzerland.
QString companyText(const QString& key);

QString typeCodeLabel(const EInvoiceDocument& document);
QString dateText(const std::optional<QDate>& date);
// 0 to 2 fraction digits with the percent sign.
QString percentText(const std::optional<Decimal>& value);
// 0 to 4 fraction digits.
QString decimalText(const std::optional<Decimal>& value);
// The expense screens' currency text for an amount in cents; up to six fraction digits for a finer
// amount (unit prices), so that 0.0125 is not shown as a cent amount.
QString amountText(const std::optional<Decimal>& amount, const std::optional<QString>& currency);
// The expense screens' currency text of the amount as a double; "–" when absent.
QString centsText(const std::optional<Decimal>& amount, const QString& currency);
QString paymentMeansLabel(const QString& code);
// Without whitespace, upper case, in groups of four.
QString formattedIBAN(const QString& iban);
QString vatCategoryName(const QString& code);
std::optional<QString> exemptionReasonLabel(const QString& code);
std::optional<QString> noteSubjectLabel(const QString& code);
// The name of an identifier scheme, compared exactly; none for an unknown scheme or none.
std::optional<QString> schemeName(const std::optional<QString>& schemeID);
// Empty for no unit; an unknown code unchanged. The name of the unit itself ("Tag"), for no count.
QString unitName(const std::optional<QString>& code);
// A count of the unit as the line reads it: `number` is the count's text ("2,5"), followed by the unit
// in the count's plural form for units that have one ("1 Tag", "2,5 Tage"), else by `unitName`
// ("3 Stück", "12 kg"); the number alone without a unit.
QString quantityText(const QString& number, const std::optional<Decimal>& count, const std::optional<QString>& code);
// The interface locale's name of a region code (trimmed, upper-cased); the trimmed code when it has
// none; none for an absent or blank code.
std::optional<QString> countryName(const std::optional<QString>& code);

// Built from the result's topic, severity and values, never from its stored title and detail.
QString checkTitle(const CheckResult& result);
std::optional<QString> checkDetail(const CheckResult& result, const std::optional<QString>& currency);
// "Berechnet …, angegeben …" when the result has both values.
std::optional<QString> expectedActualText(const CheckResult& result, const std::optional<QString>& currency);

} // namespace EInvoicePresentation
