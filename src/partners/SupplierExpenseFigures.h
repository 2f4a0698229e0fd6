// What a supplier's expenses add up to: how many there are, their gross total and the part not yet paid.
#pragma once

#include <QString>

class Supplier;

struct SupplierExpenseFigures
{
    // The expenses outside the trash (a locked one always counts).
    int count = 0;
    // Gross amounts in the company's currency, credit notes negative; an expense in another currency
    // without a converted gross counts but adds nothing. Each sum is rounded to cents once, at the end.
    double total = 0;
    // The same over the expenses whose status is not "paid".
    double open = 0;

    static SupplierExpenseFigures of(const Supplier& supplier, const QString& currencyCode);
    // "CHF" while the active company works in Swiss francs, "EUR" otherwise.
    static QString currentCurrencyCode();
};
