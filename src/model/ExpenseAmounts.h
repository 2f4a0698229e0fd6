// The amounts of an expense in the company's own currency, signed by its kind (negative for a credit note).
#pragma once

struct ExpenseAmounts
{
    double gross = 0;
    // The input tax that may be deducted.
    double inputTax = 0;
    // What the expense costs after deducting the input tax.
    double netCost = 0;

    bool operator==(const ExpenseAmounts&) const = default;
    // Field by field, each sum rounded to cents.
    ExpenseAmounts operator+(const ExpenseAmounts& other) const;
};
