// The expense values of a received e-invoice.
#include "receipts/EInvoiceExpenseDraft.h"

#include "receipts/SupplierMatcher.h"

#include <algorithm>

ExpenseTaxTreatment EInvoiceExpenseDraft::suggestedTaxTreatment(const std::optional<QString>& companyCountry) const
{
    if (taxCategories.contains(QStringLiteral("AE")))
        return ExpenseTaxTreatment::reverseCharge;
    if (taxCategories.contains(QStringLiteral("K")))
        return ExpenseTaxTreatment::intraCommunity;
    const bool bearsVAT = std::any_of(vatLines.cbegin(), vatLines.cend(),
        [](const ExpenseVATLine& line) { return line.isValueAddedTax() && line.vat != 0; });
    const QString company = companyCountry.value_or(QString()).toUpper();
    if (bearsVAT && sellerTaxCountryCode && !company.isEmpty() && sellerTaxCountryCode->toUpper() != company)
        return ExpenseTaxTreatment::foreignVAT;
    return ExpenseTaxTreatment::standard;
}

std::optional<QString> vatCountryCode(const std::optional<QString>& vatID, const std::optional<QString>& fallback)
{
    if (const std::optional<QString> normalized = SupplierMatcher::normalizedVATID(vatID)) {
        const QString prefix = normalized->left(2);
        const auto isLetter = [](QChar c) { return c.isLetter(); };
        if (prefix.size() == 2 && isLetter(prefix.at(0)) && isLetter(prefix.at(1))) {
            if (prefix == QLatin1String("EL"))
                return QStringLiteral("GR");
            if (prefix == QLatin1String("XI"))
                return QStringLiteral("GB");
            return prefix;
        }
    }
    const QString trimmed = fallback.value_or(QString()).trimmed().toUpper();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}
