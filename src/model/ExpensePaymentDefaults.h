// The payment state that a new expense from a recognised receipt or a received e-invoice starts with.
#pragma once

#include "store/Date.h"

#include <optional>

struct ExpensePaymentDefaults
{
    bool isPaid = false;
    std::optional<Date> paidDate;
    std::optional<Date> dueDate;

    bool operator==(const ExpensePaymentDefaults&) const = default;
};
