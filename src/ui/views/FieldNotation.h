// The notation in which the amount, percent and quantity fields write and read their numbers: the
// active company's, so that a Swiss company's fields read "1’850.50" like the sums beside them.
#pragma once

#include "format/AmountInput.h"
#include "tax/CurrencyStore.h"

inline AmountInput::Notation fieldNotation()
{
    return CurrencyStore::notation();
}
