// The look of prominent actions.
#include "ui/views/PrimaryActionButtonStyle.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace PrimaryActionButtonStyle {

// Measures and draws the capsule button without keeping any state. paint() does the whole job: it
// shrinks and fades the painter by the pressed amount, then lays down shadow, fill, outline and
// label in that order, each covering part of the one before. It takes its colours from fill(),
// outline() and shadow(), and its label width from labelSize(), so measuring and drawing agree as
// long as both get the same title, icon and font.
QSize labelSize(const QString& title, const QString& icon, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // A marked letter ("&Sichern") is drawn underlined, its "&" takes no room.
    double width = metrics.size(Qt::TextShowMnemonic, title).width();
    if (!icon.isEmpty())
        width += double(SymbolIcon::edge(font)) + iconGap;
    return { int(std::ceil(width)), int(std::ceil(metrics.height())) };
}

QLinearGradient fill(const QRectF& rect, bool enabled)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    if (enabled) {
        gradient.setColorAt(0, DesignTokens::accent());
        gradient.setColorAt(1, DesignTokens::withOpacity(DesignTokens::accent(), 0.82));
    } else {
        gradient.setColorAt(0, DesignTokens::withOpacity(DesignTokens::secondary(), 0.35));
        gradient.setColorAt(1, DesignTokens::withOpacity(DesignTokens::secondary(), 0.30));
    }
    return gradient;
}

QLinearGradient outline(const QRectF& rect, bool enabled)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, DesignTokens::whiteOverlay(enabled ? 64 : 0));
    gradient.setColorAt(1, Qt::transparent);
    return gradient;
}

Shadow shadow(bool enabled, bool pressed)
{
    const QColor color = enabled ? DesignTokens::withOpacity(DesignTokens::accent(), 0.28) : QColor(Qt::transparent);
    return pressed ? Shadow { color, 2, 1 } : Shadow { color, 6, 2 };
}

void paint(QPainter& painter, const QRectF& rect, const QString& title, const QString& icon, const QFont& font,
    bool enabled, double pressedAmount)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Interpolates from 1 down to pressedScale: an amount of 0.5 gives 0.985, an amount of 1 gives
    // 0.97. The opacity below follows the same pattern.
    const double scale = 1 - (1 - pressedScale) * pressedAmount;
    painter.setOpacity(1 - (1 - pressedOpacity) * pressedAmount);
    // Moving the origin to the centre and back makes the button shrink towards its middle instead
    // of its top left corner.
    painter.translate(rect.center());
    painter.scale(scale, scale);
    painter.translate(-rect.center());

    const Shadow current = shadow(enabled, pressedAmount > 0.5);
    const double margin = 6;
    // These insets of 6, 3, 6 and 9 equal capsuleMargins and have to change together with it. A
    // rectangle of 200 by 48 leaves a capsule of 188 by 36 with a corner radius of 18.
    const QRectF capsule = rect.adjusted(margin, margin / 2, -margin, -margin * 1.5);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    if (current.color.alpha() > 0) {
        // A few widening strokes stand in for the blurred shadow.
        for (int i = 1; i <= 3; ++i) {
            QColor layer = current.color;
            // Wider strokes are fainter: with radius 6 the widths are 2, 4 and 6, at a half, a
            // third and a quarter of the shadow's alpha.
            layer.setAlphaF(float(current.color.alphaF() / (i + 1)));
            painter.setPen(QPen(layer, current.radius * i / 3.0));
            painter.drawPath(path.translated(0, current.offsetY));
        }
    }
    painter.fillPath(path, fill(capsule, enabled));
    painter.setPen(QPen(QBrush(outline(capsule, enabled)), 0.75));
    painter.drawPath(path);

    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(font);
    // The width includes symbol and gap, so the pair is centred as a whole and the title then
    // starts after the symbol.
    const QSize label = labelSize(title, icon, font);
    double x = capsule.center().x() - label.width() / 2.0;
    if (!icon.isEmpty()) {
        const double iconWidth = double(SymbolIcon::edge(font));
        SymbolIcon::paint(painter, QRectF(x, capsule.top(), iconWidth, capsule.height()), icon, font, Qt::white);
        x += iconWidth + iconGap;
    }
    painter.drawText(QRectF(x, capsule.top(), capsule.right() - x, capsule.height()),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, title);
    painter.restore();
}

} // namespace PrimaryActionButtonStyle
