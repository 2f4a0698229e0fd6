// The look the dashboard and the reports screen share.
#include "reports/views/ReportStyle.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

namespace ReportStyle {

// Keeps the shared colour and row fonts in one place, so that rows measure and paint with
// identical fonts.
QColor pink()
{
    return DesignTokens::pink();
}

QFont rowTitleFont()
{
    return ScaledFont::font(FontSpec(TextStyle::Body, QFont::Medium));
}

QFont rowCaptionFont()
{
    return ScaledFont::font(FontSpec(TextStyle::Caption));
}

QFont rowAmountFont()
{
    return ScaledFont::font(FontSpec(TextStyle::Body, QFont::DemiBold, true));
}

QFont sizedFont(double points, QFont::Weight weight, bool monospaced)
{
    QFont font = ScaledFont::font(FontSpec(TextStyle::Body, weight, false, monospaced));
    // Scales the body font in proportion: if it has 16 points, a request for 26 gives 16 * 26 / 13
    // = 32.
    font.setPointSizeF(font.pointSizeF() * points / 13.0);
    return font;
}

} // namespace ReportStyle
