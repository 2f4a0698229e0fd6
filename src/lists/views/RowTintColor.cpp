// The shades of the named row colours.
#include "lists/views/RowTintColor.h"

#include "ui/views/DesignTokens.h"

namespace RowTintColor {

QColor of(RowTint tint)
{
    switch (tint) {
    case RowTint::gray: return QColor(0x8E, 0x8E, 0x93);
    case RowTint::blue: return DesignTokens::blue();
    case RowTint::green: return QColor(0x28, 0xA7, 0x45);
    case RowTint::red: return DesignTokens::red();
    case RowTint::orange: return DesignTokens::orange();
    case RowTint::purple: return QColor(0xAF, 0x52, 0xDE);
    case RowTint::teal: return QColor(0x30, 0xA2, 0xB0);
    case RowTint::indigo: return QColor(0x58, 0x56, 0xD6);
    case RowTint::brown: return QColor(0xA2, 0x84, 0x5E);
    case RowTint::mint: return QColor(0x00, 0xB8, 0xA0);
    }
    return DesignTokens::secondary();
}

} // namespace RowTintColor
