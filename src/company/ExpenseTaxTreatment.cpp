// How the VAT of an expense is treated.
#include "company/ExpenseTaxTreatment.h"

#include "store/RawValueTable.h"

namespace {

// The raw texts are the stored form in `taxTreatmentRaw`. Renaming one would cut off existing
// expenses; a new treatment needs a row here besides its enumerator.
constexpr auto expenseTaxTreatmentTable = rawValueTable<ExpenseTaxTreatment>({
    { ExpenseTaxTreatment::standard, u"standard" },
    { ExpenseTaxTreatment::reverseCharge, u"reverseCharge" },
    { ExpenseTaxTreatment::intraCommunity, u"intraCommunity" },
    { ExpenseTaxTreatment::foreignVAT, u"foreignVAT" },
}, u"expense.tax.");

} // namespace

TALLWICK_DEFINE_RAW_VALUE_TYPE(ExpenseTaxTreatment, expenseTaxTreatmentTable)

QString ExpenseTaxTreatment::localizedName() const
{
    return expenseTaxTreatmentTable.localizedName(*this);
}
