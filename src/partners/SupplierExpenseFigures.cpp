// A supplier's expense figures.
#include "partners/SupplierExpenseFigures.h"

#include "model/Expense.h"
#include "model/Supplier.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

// Walks the supplier's active expenses once and sums their gross amounts in one currency, counting
// also those without an amount in it.
SupplierExpenseFigures SupplierExpenseFigures::of(const Supplier& supplier, const QString& currencyCode)
{
    SupplierExpenseFigures figures;
    double total = 0;
    double open = 0;
    for (const Expense* expense : supplier.activeExpenses()) {
        ++figures.count;
        const std::optional<ExpenseAmounts> amounts = expense->amounts(currencyCode);
        if (!amounts)
            continue;
        // Paid 100, unpaid 50 and an unpaid credit note of -20 give a total of 130 and 30 open.
        total += amounts->gross;
        if (expense->paymentStatusRaw() != QLatin1String("paid"))
            open += amounts->gross;
    }
    figures.total = Money::roundedToCents(total);
    figures.open = Money::roundedToCents(open);
    return figures;
}

QString SupplierExpenseFigures::currentCurrencyCode()
{
    return CurrencyStore::current() == Currency::chf ? QStringLiteral("CHF") : QStringLiteral("EUR");
}
