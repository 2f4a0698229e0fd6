// The look the dashboard and the reports screen share: the pink of expenses, the width below which
// they take the compact spacing, and the fonts of their rows.
#pragma once

#include <QColor>
#include <QFont>

namespace ReportStyle {

inline constexpr int compactWidth = 600;

QColor pink();
QFont rowTitleFont();
QFont rowCaptionFont();
QFont rowAmountFont();
// A point size of the design relative to a 13-point body text, scaled with the app's text size.
QFont sizedFont(double points, QFont::Weight weight, bool monospaced = false);

} // namespace ReportStyle
