// The two shared field frames.
#include "ui/views/FieldFrame.h"

#include "ui/views/DesignTokens.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace FieldFrame {

void paintRoundedRect(QPainter& painter, const QRectF& rect, double cornerRadius, const QBrush& fill,
    const QColor& stroke, double strokeWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = strokeWidth > 0 && stroke.alpha() > 0 ? strokeWidth / 2 : 0;
    const QRectF shape = rect.adjusted(inset, inset, -inset, -inset);
    const double radius = std::min(cornerRadius, std::min(shape.width(), shape.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, fill);
    if (inset > 0) {
        painter.setPen(QPen(stroke, strokeWidth));
        painter.drawPath(path);
    }
    painter.restore();
}

void paintFieldBackground(QPainter& painter, const QRectF& rect, double cornerRadius)
{
    paintRoundedRect(
        painter, rect, cornerRadius, DesignTokens::withOpacity(DesignTokens::secondary(), 0.04), Qt::transparent, 0);
}

void paintFieldBorder(QPainter& painter, const QRectF& rect, double cornerRadius)
{
    paintRoundedRect(painter, rect, cornerRadius, Qt::NoBrush, DesignTokens::border(), 1);
}

QString lineEditStyleSheet(int verticalPadding, int horizontalPadding)
{
    return QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: %4px %5px; background: %2; }"
                          " QLineEdit:focus { border: 1px solid %3; }")
        .arg(DesignTokens::border().name(QColor::HexArgb),
            DesignTokens::withOpacity(DesignTokens::secondary(), 0.06).name(QColor::HexArgb),
            DesignTokens::withOpacity(DesignTokens::accent(), 0.6).name(QColor::HexArgb), QString::number(verticalPadding),
            QString::number(horizontalPadding));
}

} // namespace FieldFrame
