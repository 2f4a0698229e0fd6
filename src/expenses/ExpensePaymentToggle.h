// The one-step paid/open action of the expense list and detail: flip, save at once, and undo on failure.
#pragma once

#include "store/Date.h"

class Expense;

namespace ExpensePaymentToggle {

// Paid becomes open without a paid date; anything else becomes paid at the moment. Not saved.
void togglePaymentStatus(Expense& expense, const Date& now = Date::now());

// Flips and saves the expense's context, a locked expense too. A failed save rolls the context back to
// where it was, logs under "Aktion" and shows the save-failure alert. An expense without a context is
// left alone.
void toggleAndSavePaymentStatus(Expense* expense);

} // namespace ExpensePaymentToggle
