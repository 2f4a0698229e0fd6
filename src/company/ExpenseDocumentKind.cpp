// What kind of document an expense is.
#include "company/ExpenseDocumentKind.h"

#include "store/LocalizedStrings.h"
#include "store/RawValueTable.h"

namespace {

constexpr auto expenseDocumentKindTable = rawValueTable<ExpenseDocumentKind>({
    { ExpenseDocumentKind::invoice, u"invoice" },
    { ExpenseDocumentKind::creditNote, u"creditNote" },
    { ExpenseDocumentKind::receipt, u"receipt" },
    { ExpenseDocumentKind::ownReceipt, u"ownReceipt" },
}, u"expense.kind.");

} // namespace

const QList<ExpenseDocumentKind>& ExpenseDocumentKind::allCases()
{
    static const QList<ExpenseDocumentKind> cases = expenseDocumentKindTable.allCases();
    return cases;
}

std::optional<ExpenseDocumentKind> ExpenseDocumentKind::fromRawValue(QStringView text)
{
    return expenseDocumentKindTable.fromRawValue(text);
}

std::optional<ExpenseDocumentKind> ExpenseDocumentKind::fromJson(const QJsonValue& value)
{
    return expenseDocumentKindTable.fromJson(value);
}

QString ExpenseDocumentKind::rawValue() const
{
    return expenseDocumentKindTable.rawValue(*this);
}

QString ExpenseDocumentKind::localizedName() const
{
    return expenseDocumentKindTable.localizedName(*this);
}

QString ExpenseDocumentKind::shortName() const
{
    return m_value == receipt ? LocalizedStrings::text(QStringLiteral("expense.kind.short.receipt")) : localizedName();
}
