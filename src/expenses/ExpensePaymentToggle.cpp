// The paid/open action of expenses.
#include "expenses/ExpensePaymentToggle.h"

#include "model/Expense.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

namespace ExpensePaymentToggle {

void togglePaymentStatus(Expense& expense, const Date& now)
{
    if (expense.paymentStatusRaw() == QLatin1String("paid")) {
        expense.setPaymentStatusRaw(QStringLiteral("open"));
        expense.setPaidDate(std::nullopt);
    } else {
        expense.setPaymentStatusRaw(QStringLiteral("paid"));
        expense.setPaidDate(now);
    }
    expense.setUpdatedAt(now);
}

void toggleAndSavePaymentStatus(Expense* expense)
{
    // A deleted expense has left its context, even while it still points to it.
    ObjectContext* context
        = expense && expense->isValid() && !expense->isDeleted() ? expense->managedObjectContext() : nullptr;
    if (!context)
        return;
    changeAndSave(*context, [expense] { togglePaymentStatus(*expense); }, QStringLiteral("Aktion"));
}

} // namespace ExpensePaymentToggle
