// The visible frame the date and month fields share.
#include "ui/views/DateFieldChrome.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Measures and paints the field's frame from plain values: a rounded box, an icon tile unless
// compact, the value, and an optional hint at the right. sizeHint() and paint() add up the same
// paddings and gaps, so a change to one has to be made in the other or the text no longer fits its
// own ideal size. When the room is smaller, the value's font is reduced first and the text elided
// after that. The animation values arrive ready-made, and nothing is kept between paints.
QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

QFont DateFieldChrome::valueFont() const
{
    return ScaledFont::font({ compact ? TextStyle::Callout : TextStyle::Body, QFont::Medium, true }, scale);
}

QFont DateFieldChrome::hintFont() const
{
    return ScaledFont::font({ TextStyle::Subheadline }, scale);
}

QFont DateFieldChrome::iconFont() const
{
    QFont font = ScaledFont::font({ TextStyle::Body, QFont::DemiBold }, scale);
    font.setPointSizeF(ScaledFont::scaledMetric(metrics().iconGlyph(), TextStyle::Body));
    return font;
}

QSizeF DateFieldChrome::sizeHint() const
{
    const QFontMetricsF value(valueFont());
    double width = leadingPadding() + trailingPadding();
    double height = value.height();
    if (!compact) {
        width += metrics().iconTile() + 8;
        height = std::max(height, metrics().iconTile());
    }
    // The template reserves room for its own width, so shorter values do not make the field
    // narrower; a longer text still widens it.
    width += std::max(value.horizontalAdvance(widthTemplate), value.horizontalAdvance(text));
    if (!compact)
        width += 8; // the flexible space at its minimum
    if (hint) {
        const QFontMetricsF hintMetrics(hintFont());
        // The wide form has already counted its gap of 8 before the hint, so only the compact form
        // adds one here.
        width += (compact ? 8 : 0) + hintMetrics.horizontalAdvance(*hint);
        height = std::max(height, hintMetrics.height());
    }
    return { std::ceil(width), std::ceil(height + 2 * verticalPadding()) };
}

QFont DateFieldChrome::fittedValueFont(double width) const
{
    QFont font = valueFont();
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    // Empty text has no width, and returning here also avoids dividing by zero.
    if (natural <= width || natural <= 0)
        return font;
    // A text 100 wide gets a factor of 0.9 in a room of 90. In a room of 60 it stops at 0.8, and
    // paint() elides the rest.
    const double factor = std::max(0.8, width / natural);
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

void DateFieldChrome::paint(QPainter& painter, const QRectF& rect) const
{
    using namespace DesignTokens;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled)
        painter.setOpacity(0.5);

    const double active = std::max(open, hovered);
    // Half a pixel of inset keeps a border one pixel wide inside the rectangle.
    const QPainterPath shape = rounded(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius);
    painter.fillPath(shape, withOpacity(secondary(), 0.04 + 0.04 * active));
    // The open field's halo lies inside its border: drawn outside, it would need a margin round
    // the field that no text field beside it has.
    if (open > 0) {
        // A pen is centred on its path, so half its width of inset puts the ring's outer edge on
        // the rectangle. The radius shrinks by the same amount to keep the corners parallel.
        const double inset = openRingWidth / 2;
        painter.setPen(QPen(withOpacity(accent(), 0.25 * open), openRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(rounded(rect.adjusted(inset, inset, -inset, -inset), cornerRadius - inset));
    }
    // Border: accent while open, a stronger grey under the pointer, the design's border at rest.
    const QColor resting = blend(border(), withOpacity(secondary(), 0.3), hovered);
    // Blending towards the accent comes last, so a fully open field shows it whether hovered or
    // not.
    painter.setPen(QPen(blend(resting, accent(), open), 1 + 0.5 * open));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    QRectF content = rect.adjusted(leadingPadding(), verticalPadding(), -trailingPadding(), -verticalPadding());
    double x = content.left();
    if (!compact) {
        const double tile = metrics().iconTile();
        const QRectF tileRect(x, content.center().y() - tile / 2, tile, tile);
        painter.fillPath(rounded(tileRect, 6), withOpacity(accent(), 0.12));
        SymbolIcon::paint(painter, tileRect, icon, iconFont(), accent());
        x += tile + 8;
    }

    double hintWidth = 0;
    if (hint) {
        const QFontMetricsF hintMetrics(hintFont());
        hintWidth = hintMetrics.horizontalAdvance(*hint);
        painter.save();
        // Multiplying keeps the dimming of a disabled field: 0.5 with a hint at 0.4 gives 0.2.
        painter.setOpacity(painter.opacity() * hintOpacity);
        painter.setFont(hintFont());
        painter.setPen(secondary());
        painter.drawText(QRectF(content.right() - hintWidth, content.top(), hintWidth, content.height()),
            Qt::AlignVCenter | Qt::AlignRight, *hint);
        painter.restore();
        hintWidth += 8;
    }

    // With the content ending at 200, a hint of 50 plus its gap of 8, and the value starting at
    // 40, a wide field leaves 200 - 58 - 40 - 8 = 94. It never goes below zero.
    const double valueWidth = std::max(0.0, content.right() - hintWidth - x - (compact ? 0 : 8));
    const QFont font = fittedValueFont(valueWidth);
    painter.setFont(font);
    painter.setPen(primary());
    const QRectF valueRect(x, content.top(), valueWidth, content.height());
    const double line = QFontMetricsF(font).height();
    // Clips the rolling texts to the value's area, with two pixels to spare above and below.
    painter.setClipRect(valueRect.adjusted(0, -2, 0, 2));
    const double baseOpacity = painter.opacity();
    if (previousText && roll.oldOpacity > 0) {
        painter.setOpacity(baseOpacity * roll.oldOpacity);
        const QString old = QFontMetricsF(font).elidedText(*previousText, Qt::ElideRight, valueWidth);
        // Roll offsets count in line heights: 0.5 with a line of 20 moves the text by 10.
        painter.drawText(valueRect.translated(0, roll.oldOffset * line), Qt::AlignVCenter | Qt::AlignLeft, old);
    }
    // Starts again from the saved opacity, so the old text's fade does not carry over to the new
    // one.
    painter.setOpacity(baseOpacity * (previousText ? roll.newOpacity : 1.0));
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, valueWidth);
    painter.drawText(valueRect.translated(0, previousText ? roll.newOffset * line : 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
    painter.restore();
}
