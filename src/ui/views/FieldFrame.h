// The two shared field frames: the light fill behind a field group and its thin border.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace FieldFrame {

// A rounded rectangle of the radius, filled with the secondary colour at 4 %.
void paintFieldBackground(QPainter& painter, const QRectF& rect, double cornerRadius);
// The same shape stroked 1 point wide with the border token.
void paintFieldBorder(QPainter& painter, const QRectF& rect, double cornerRadius);
// Fills and strokes one rounded rectangle, keeping the stroke inside the rectangle.
void paintRoundedRect(QPainter& painter, const QRectF& rect, double cornerRadius, const QBrush& fill,
    const QColor& stroke, double strokeWidth);
// The style sheet that puts a plain line edit in the forms' rounded, lightly filled box, its border
// tinted with the accent while it has the focus.
QString lineEditStyleSheet(int verticalPadding = 6, int horizontalPadding = 10);

} // namespace FieldFrame
