// The two shared field frames.
#include "ui/views/FieldFrame.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FocusRing.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace FieldFrame {

// Draws the rounded boxes of the form fields, by painter or as a style sheet for line edits. The
// background and border functions both go through paintRoundedRect, which moves the path inwards
// by half the stroke, limits the radius to half the shorter side and hands the drawing to
// paintInBands. That function may call the drawing several times under different clips, so it must
// paint the same thing on every call.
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
    paintInBands(painter, rect, [&] {
        painter.fillPath(path, fill);
        if (inset > 0) {
            painter.setPen(QPen(stroke, strokeWidth));
            painter.drawPath(path);
        }
    });
    painter.restore();
}

void paintInBands(QPainter& painter, const QRectF& rect, const std::function<void()>& paint)
{
    // Bands of 16 device rows stay under the raster engine's threshold, about 96 spans, even where
    // the antialiased edges give a row five spans. Only where a band's edges fall on whole device
    // rows: a band clipped across a row would share that row with its neighbour.
    constexpr int bandRows = 16;
    const QTransform device = painter.deviceTransform();
    // A scale of 1 or 2 passes; 1.5, a rotation or a fractional vertical offset draws once,
    // unbanded.
    const bool wholeRows = device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0
        && device.m22() == std::floor(device.m22()) && device.dy() == std::floor(device.dy());
    const QRect area = device.mapRect(rect).toAlignedRect();
    if (!wholeRows || area.height() <= bandRows) {
        paint();
        return;
    }
    const int scale = int(device.m22());
    const int top = int(std::floor(rect.top()));
    const int bottom = int(std::ceil(rect.bottom()));
    // Steps are in logical units: at scale 2 a band is 8 high, which makes 16 device rows, and at
    // scale 3 it is 5, which makes 15. Above scale 16 the division gives 0, and the minimum of 1
    // keeps the loop moving.
    const int step = std::max(1, bandRows / scale);
    // The clip is wider than the shape on both sides, so that only the horizontal band edges cut:
    // for 0 to 100 it runs from -1 to 102.
    const int left = int(std::floor(rect.left())) - 1;
    const int width = int(std::ceil(rect.right())) - left + 2;
    for (int y = top; y < bottom; y += step) {
        // Saved and restored for each band, because the clips intersect: without it the second
        // band would meet the first one's clip and paint nothing.
        painter.save();
        painter.setClipRect(QRect(left, y, width, std::min(step, bottom - y)), Qt::IntersectClip);
        paint();
        painter.restore();
    }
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
    // The arguments fill the places by number, not by position in the text, so the radius comes
    // last although %5 stands second.
    return QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: %5px; padding: %3px %4px; background: %2; }")
        .arg(DesignTokens::border().name(QColor::HexArgb),
            DesignTokens::withOpacity(DesignTokens::secondary(), 0.06).name(QColor::HexArgb), QString::number(verticalPadding),
            QString::number(horizontalPadding), QString::number(lineEditCornerRadius));
}

void styleLineEdit(QLineEdit* edit, int verticalPadding, int horizontalPadding)
{
    edit->setStyleSheet(lineEditStyleSheet(verticalPadding, horizontalPadding));
    edit->setProperty(FocusRing::radiusProperty, lineEditCornerRadius);
}

} // namespace FieldFrame
