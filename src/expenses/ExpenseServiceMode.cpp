// Whether an expense records a service date, a service period or neither.
#include "expenses/ExpenseServiceMode.h"

#include "store/RawValueTable.h"

namespace {

// Pairs each service mode with its raw text; the methods below take the list of cases and both
// directions of the lookup from this one table.
constexpr auto expenseServiceModeTable = rawValueTable<ExpenseServiceMode>({
    { ExpenseServiceMode::none, u"none" },
    { ExpenseServiceMode::date, u"date" },
    { ExpenseServiceMode::period, u"period" },
});

} // namespace

const QList<ExpenseServiceMode>& ExpenseServiceMode::allCases()
{
    // Built on the first call and kept, because callers get a reference that must stay valid
    // afterwards.
    static const QList<ExpenseServiceMode> cases = expenseServiceModeTable.allCases();
    return cases;
}

std::optional<ExpenseServiceMode> ExpenseServiceMode::fromRawValue(QStringView text)
{
    return expenseServiceModeTable.fromRawValue(text);
}

QString ExpenseServiceMode::rawValue() const
{
    return expenseServiceModeTable.rawValue(*this);
}
