// How the VAT of an expense is treated.
#include "company/ExpenseTaxTreatment.h"

#include "store/RawValueTable.h"

namespace {

constexpr auto expenseTaxTreatmentTable = rawValueTable<ExpenseTaxTreatment>({
    { ExpenseTaxTreatment::standard, u"standard" },
    { ExpenseTaxTreatment::reverseCharge, u"reverseCharge" },
    { ExpenseTaxTreatment::intraCommunity, u"intraCommunity" },
    { ExpenseTaxTreatment::foreignVAT, u"foreignVAT" },
}, u"expense.tax.");

} // namespace

const QList<ExpenseTaxTreatment>& ExpenseTaxTreatment::allCases()
{
    static const QList<ExpenseTaxTreatment> cases = expenseTaxTreatmentTable.allCases();
    return cases;
}

std::optional<ExpenseTaxTreatment> ExpenseTaxTreatment::fromRawValue(QStringView text)
{
    return expenseTaxTreatmentTable.fromRawValue(text);
}

std::optional<ExpenseTaxTreatment> ExpenseTaxTreatment::fromJson(const QJsonValue& value)
{
    return expenseTaxTreatmentTable.fromJson(value);
}

QString ExpenseTaxTreatment::rawValue() const
{
    return expenseTaxTreatmentTable.rawValue(*this);
}

QString ExpenseTaxTreatment::localizedName() const
{
    return expenseTaxTreatmentTable.localizedName(*this);
}
