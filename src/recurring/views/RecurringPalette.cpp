// The colours of the recurring screens.
#include "recurring/views/RecurringPalette.h"

#include "ui/views/ActiveStatusChip.h"
#include "ui/views/DesignTokens.h"

namespace RecurringPalette {

// Maps template status and recurrence intervals to colours taken from the design tokens and the
// status chip.
QColor green()
{
    return ActiveStatusChip::activeColor();
}

QColor purple()
{
    return DesignTokens::deepPurple();
}

QColor intervalColor(RecurrenceInterval interval)
{
    switch (interval.value()) {
    case RecurrenceInterval::weekly:
        return purple();
    case RecurrenceInterval::quarterly:
        return DesignTokens::orange();
    case RecurrenceInterval::yearly:
        return green();
    // Monthly leaves the switch for the blue below, which also catches a value outside the
    // enumerators.
    case RecurrenceInterval::monthly:
        break;
    }
    return DesignTokens::blue();
}

} // namespace RecurringPalette
