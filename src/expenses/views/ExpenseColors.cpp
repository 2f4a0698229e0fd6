// The named expense colours on the shared palette.
#include "expenses/views/ExpenseColors.h"

#include "payments/views/PaymentColors.h"
#include "ui/views/DesignTokens.h"

namespace ExpenseColors {

// Maps each named colour to its palette entry. The switch has no default, so a compiler can warn
// about a name left out; secondary and unknown values reach the last return.
QColor color(ExpenseColor color)
{
    switch (color) {
    case ExpenseColor::green:
        return PaymentColors::received();
    case ExpenseColor::blue:
        return DesignTokens::blue();
    case ExpenseColor::red:
        return DesignTokens::red();
    case ExpenseColor::orange:
        return DesignTokens::orange();
    case ExpenseColor::purple:
        return DesignTokens::purple();
    case ExpenseColor::secondary:
        break;
    }
    return DesignTokens::secondary();
}

} // namespace ExpenseColors
