// How an expense was paid.
#include "company/ExpensePaymentMethod.h"

#include "store/RawValueTable.h"

namespace {

// The raw texts are stored with expenses and as supplier defaults, so changing one affects both
// kinds of record.
constexpr auto expensePaymentMethodTable = rawValueTable<ExpensePaymentMethod>({
    { ExpensePaymentMethod::bankTransfer, u"bankTransfer" },
    { ExpensePaymentMethod::directDebit, u"directDebit" },
    { ExpensePaymentMethod::card, u"card" },
    { ExpensePaymentMethod::cash, u"cash" },
    { ExpensePaymentMethod::paypal, u"paypal" },
    { ExpensePaymentMethod::privateFunds, u"privateFunds" },
    { ExpensePaymentMethod::other, u"other" },
}, u"expense.payment.");

} // namespace

TALLWICK_DEFINE_RAW_VALUE_TYPE(ExpensePaymentMethod, expensePaymentMethodTable)

QString ExpensePaymentMethod::localizedName() const
{
    // The brand name is the same in every language.
    if (m_value == paypal)
        return QStringLiteral("PayPal");
    // paypal has returned by now, so its table row serves the raw value and not the displayed
    // name.
    return expensePaymentMethodTable.localizedName(*this);
}
