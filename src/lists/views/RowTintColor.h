// The shades of the named row colours, following the light and dark appearance.
#pragma once

#include "lists/RowTint.h"

#include <QColor>

namespace RowTintColor {

QColor of(RowTint tint);

} // namespace RowTintColor
