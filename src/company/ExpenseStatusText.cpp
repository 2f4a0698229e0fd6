// The text of an expense's payment state.
#include "company/ExpenseStatusText.h"

#include "store/LocalizedStrings.h"

QString expenseStatusText(bool isPaid)
{
    return LocalizedStrings::text(
        isPaid ? QStringLiteral("expense.status.paid") : QStringLiteral("expense.status.open"));
}
