// The look of prominent actions: white semibold text on a capsule with a vertical accent
// gradient, a soft shadow, and a slight shrink while pressed.
#pragma once

#include <QColor>
#include <QFont>
#include <QGradient>
#include <QMargins>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace PrimaryActionButtonStyle {

inline constexpr int horizontalPadding = 18;
inline constexpr int verticalPadding = 9;
inline constexpr double pressedScale = 0.97;
inline constexpr double pressedOpacity = 0.92;
// Between the symbol and the title.
inline constexpr double iconGap = 6;
// The room round the capsule that the toolbar buttons keep for its shadow.
inline constexpr QMargins capsuleMargins { 6, 3, 6, 9 };

struct Shadow
{
    QColor color;
    double radius;
    double offsetY;
};

// The room the label needs, padding and shadow excluded.
QSize labelSize(const QString& title, const QString& icon, const QFont& font);
QLinearGradient fill(const QRectF& rect, bool enabled);
QLinearGradient outline(const QRectF& rect, bool enabled);
Shadow shadow(bool enabled, bool pressed);
// Draws the button in the rectangle; pressedAmount runs from 0 (released) to 1 (pressed).
void paint(QPainter& painter, const QRectF& rect, const QString& title, const QString& icon, const QFont& font,
    bool enabled, double pressedAmount);

} // namespace PrimaryActionButtonStyle
