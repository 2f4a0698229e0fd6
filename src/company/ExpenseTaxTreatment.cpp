// How the VAT of an expense is treated.
#include "company/ExpenseTaxTreatment.h"

#include "company/RawTextCases.h"

#include "store/LocalizedStrings.h"

#include <array>

namespace {

constexpr std::array<const char16_t*, 4> rawTexts = { u"standard", u"reverseCharge", u"intraCommunity", u"foreignVAT" };

} // namespace

const QList<ExpenseTaxTreatment>& ExpenseTaxTreatment::allCases()
{
    static const QList<ExpenseTaxTreatment> cases = { standard, reverseCharge, intraCommunity, foreignVAT };
    return cases;
}

std::optional<ExpenseTaxTreatment> ExpenseTaxTreatment::fromRawValue(QStringView text)
{
    return rawTextCase<ExpenseTaxTreatment>(text);
}

std::optional<ExpenseTaxTreatment> ExpenseTaxTreatment::fromJson(const QJsonValue& value)
{
    return rawTextCaseFromJson<ExpenseTaxTreatment>(value);
}

QString ExpenseTaxTreatment::rawValue() const
{
    return QString::fromUtf16(rawTexts[m_value]);
}

QString ExpenseTaxTreatment::localizedName() const
{
    return LocalizedStrings::text(QStringLiteral("expense.tax.") + rawValue());
}
