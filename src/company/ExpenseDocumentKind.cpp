// What kind of document an expense is.
#include "company/ExpenseDocumentKind.h"

#include "store/LocalizedStrings.h"
#include "store/RawValueTable.h"

namespace {

// The raw texts are what `documentKindRaw` stores, so they have to stay as they are for existing
// expenses to be recognised.
constexpr auto expenseDocumentKindTable = rawValueTable<ExpenseDocumentKind>({
    { ExpenseDocumentKind::invoice, u"invoice" },
    { ExpenseDocumentKind::creditNote, u"creditNote" },
    { ExpenseDocumentKind::receipt, u"receipt" },
    { ExpenseDocumentKind::ownReceipt, u"ownReceipt" },
}, u"expense.kind.");

} // namespace

TALLWICK_DEFINE_RAW_VALUE_TYPE(ExpenseDocumentKind, expenseDocumentKindTable)

QString ExpenseDocumentKind::localizedName() const
{
    return expenseDocumentKindTable.localizedName(*this);
}

QString ExpenseDocumentKind::shortName() const
{
    // Only receipt has a short text. ownReceipt gets its full name, although isReceipt() groups
    // the two together.
    return m_value == receipt ? LocalizedStrings::text(QStringLiteral("expense.kind.short.receipt")) : localizedName();
}
