// The colours of the recurring screens: one per interval, and the green of an active template.
#pragma once

#include "recurring/RecurrenceInterval.h"

#include <QColor>

namespace RecurringPalette {

// Purple weekly, blue monthly, orange quarterly, green yearly.
QColor intervalColor(RecurrenceInterval interval);
QColor green();
QColor purple();

} // namespace RecurringPalette
