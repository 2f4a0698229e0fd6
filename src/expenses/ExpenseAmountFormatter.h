// The amount text of a sum of an expense in its currency, the same on every expense screen.
#pragma once

#include <QString>

class ExpenseAmountFormatter
{
public:
    ExpenseAmountFormatter() = delete;

    // Euro and Swiss francs by the company currency texts ("119,00 €", "CHF 119.00"), any other code as
    // the locale of the active company writes it; an empty code means the active company's currency.
    static QString format(const QString& currencyCode, double amount);
};
