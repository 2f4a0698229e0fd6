// The palette colours of the named expense colours.
#pragma once

#include "expenses/ExpenseColor.h"

#include <QColor>

namespace ExpenseColors {

QColor color(ExpenseColor color);

} // namespace ExpenseColors
