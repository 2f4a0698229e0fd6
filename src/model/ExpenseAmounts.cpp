// The amounts of an expense in the company's own currency.
#include "model/ExpenseAmounts.h"

#include "tax/Money.h"

ExpenseAmounts ExpenseAmounts::operator+(const ExpenseAmounts& other) const
{
    return { Money::roundedToCents(gross + other.gross), Money::roundedToCents(inputTax + other.inputTax),
        Money::roundedToCents(netCost + other.netCost) };
}
