// The two shared field frames: the light fill behind a field group and its thin border.
#pragma once

#include <QRectF>
#include <QString>

#include <functional>

class QLineEdit;
class QPainter;

namespace FieldFrame {

// A rounded rectangle of the radius, filled with the secondary colour at 4 %.
void paintFieldBackground(QPainter& painter, const QRectF& rect, double cornerRadius);
// The same shape stroked 1 point wide with the border token.
void paintFieldBorder(QPainter& painter, const QRectF& rect, double cornerRadius);
// Fills and strokes one rounded rectangle, keeping the stroke inside the rectangle.
void paintRoundedRect(QPainter& painter, const QRectF& rect, double cornerRadius, const QBrush& fill,
    const QColor& stroke, double strokeWidth);
// Runs `paint`, which draws within `rect`, once for each band of a few device rows, clipped to
// it: drawn whole, a tall antialiased shape gives the raster engine enough spans to hand them to
// worker threads and wait for them, which on a busy machine costs more than the drawing. The
// pixels are the same; where a band could not end on a whole device row it draws once.
void paintInBands(QPainter& painter, const QRectF& rect, const std::function<void()>& paint);
// The style sheet that puts a plain line edit in the forms' rounded, lightly filled box. The focus
// shows as the focus ring round the box, not as a border of its own.
QString lineEditStyleSheet(int verticalPadding = 6, int horizontalPadding = 10);
// The radius of that box's corners, which the focus ring follows.
constexpr int lineEditCornerRadius = 8;
// Gives a line edit that box: the style sheet, and the corner radius for its focus ring.
void styleLineEdit(QLineEdit* edit, int verticalPadding = 6, int horizontalPadding = 10);

} // namespace FieldFrame
