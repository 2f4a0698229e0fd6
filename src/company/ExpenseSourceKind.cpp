// Where an expense came from.
#include "company/ExpenseSourceKind.h"

#include "store/RawValueTable.h"

namespace {

// Passes no key prefix, unlike the tables of the types that have a localizedName(). The texts are
// the stored form in `sourceKindRaw` and must stay unchanged.
constexpr auto expenseSourceKindTable = rawValueTable<ExpenseSourceKind>({
    { ExpenseSourceKind::eInvoiceXML, u"eInvoiceXML" },
    { ExpenseSourceKind::eInvoicePDF, u"eInvoicePDF" },
    { ExpenseSourceKind::pdf, u"pdf" },
    { ExpenseSourceKind::image, u"image" },
    { ExpenseSourceKind::scan, u"scan" },
    { ExpenseSourceKind::manual, u"manual" },
});

} // namespace

TALLWICK_DEFINE_RAW_VALUE_TYPE(ExpenseSourceKind, expenseSourceKindTable)
