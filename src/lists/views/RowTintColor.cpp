// The shades of the named row colours.
#include "lists/views/RowTintColor.h"

#include "ui/views/DesignTokens.h"

namespace RowTintColor {

// Maps each named row colour to the design token of the same name, asked for again on every call.
// A value that matches no case leaves the switch and gets the secondary colour.
QColor of(RowTint tint)
{
    switch (tint) {
    case RowTint::gray: return DesignTokens::gray();
    case RowTint::blue: return DesignTokens::blue();
    case RowTint::green: return DesignTokens::green();
    case RowTint::red: return DesignTokens::red();
    case RowTint::orange: return DesignTokens::orange();
    case RowTint::purple: return DesignTokens::purple();
    case RowTint::teal: return DesignTokens::teal();
    case RowTint::indigo: return DesignTokens::indigo();
    case RowTint::brown: return DesignTokens::brown();
    case RowTint::mint: return DesignTokens::mint();
    }
    return DesignTokens::secondary();
}

} // namespace RowTintColor
