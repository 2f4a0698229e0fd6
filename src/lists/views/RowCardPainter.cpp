// The drawing steps the invoice and quote row cards share.
#include "lists/views/RowCardPainter.h"

#include "ui/views/BandedPainting.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionViewItem>

namespace RowCardPainter {

namespace {

// Only the weight depends on the style; badgeHeight uses the default style, so all badges share
// one height.
QFont badgeFont(const BadgeStyle &style)
{
    return ScaledFont::font({TextStyle::Caption, style.bold ? QFont::Bold : QFont::Medium});
}

} // namespace

// Paints from back to front: shadow, ground, hover and selection washes, border, status bar, then
// the chevron. The card and inner rectangles are worked out again in contentRect, so a change to
// the insets has to be made in both.
QRect paintCard(QPainter &painter, const QStyleOptionViewItem &option, const QColor &statusColor)
{
    // The half-pixel inset puts the border's one-pixel stroke on pixel centres, so its straight
    // edges stay sharp.
    const QRectF card = QRectF(option.rect.adjusted(2, cardSpacing / 2, -2, -cardSpacing / 2)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath ground;
    ground.addRoundedRect(card, 10, 10);
    const QPainterPath shadow = ground.translated(0, 1);
    const QRect inner = card.toRect().adjusted(padding, padding, -padding, -padding);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(inner.left(), inner.top(), barWidth, inner.height()), barWidth / 2.0, barWidth / 2.0);
    // In bands, as every visible row repaints at each keystroke of a search: filled whole, each card
    // woke the raster engine's pool threads several times.
    const QRect extent = shadow.boundingRect().united(ground.boundingRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
    // Whatever is drawn in here must lie within extent, whose margin of 2 leaves room for the
    // border stroke and the smoothed edges.
    BandedPainting::paint(painter, extent, [&](QPainter& band) {
        band.fillPath(shadow, DesignTokens::withOpacity(Qt::black, 0.05));
        band.fillPath(ground, QGuiApplication::palette().color(QPalette::Base));
        // The two washes add up: a selected row under the mouse gets both, together about 14.5
        // percent of accent, as 1 - 0.95 * 0.90 = 0.145.
        if (option.state & QStyle::State_MouseOver)
            band.fillPath(ground, DesignTokens::withOpacity(DesignTokens::accent(), 0.05));
        if (option.state & QStyle::State_Selected)
            band.fillPath(ground, DesignTokens::withOpacity(DesignTokens::accent(), 0.10));
        band.setPen(QPen(DesignTokens::border(), 1));
        band.drawPath(ground);
        band.fillPath(bar, statusColor);
    });
    painter.setPen(QPen(DesignTokens::border(), 1));

    const QFont chevronFont = ScaledFont::font({TextStyle::Subheadline});
    const int chevronWidth = SymbolIcon::edge(chevronFont);
    SymbolIcon::paint(painter, QRectF(inner.right() - chevronWidth + 1, inner.top(), chevronWidth, inner.height()),
                      QStringLiteral("chevron.right"), chevronFont, DesignTokens::quaternary());
    return contentRect(option.rect);
}

// Needs only the row's rectangle, so a text width can be measured without painting, and it matches
// what paintCard returns for that row.
QRect contentRect(const QRect &row)
{
    const QRectF card = QRectF(row.adjusted(2, cardSpacing / 2, -2, -cardSpacing / 2)).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRect inner = card.toRect().adjusted(padding, padding, -padding, -padding);
    const int chevronWidth = SymbolIcon::edge(ScaledFont::font({TextStyle::Subheadline}));
    // QRect corners are inclusive, so 10 free pixels remain on each side, after the bar and before
    // the chevron.
    return QRect(QPoint(inner.left() + barWidth + 10, inner.top()), QPoint(inner.right() - chevronWidth - 10, inner.bottom()));
}

int badgeHeight()
{
    return QFontMetrics(badgeFont({})).height() + 4;
}

// The 14 are 7 at each end, and a symbol adds its edge and a gap of 3. A text of 40 with a symbol
// of 12 gives 40 + 14 + 12 + 3 = 69. paintBadge uses the same 7 and 3 for its text, so they have
// to change together.
int badgeWidth(const QString &text, const BadgeStyle &style)
{
    const QFont font = badgeFont(style);
    int width = QFontMetrics(font).horizontalAdvance(text) + 14;
    if (!style.symbol.isEmpty())
        width += SymbolIcon::edge(font) + 3;
    return width;
}

// Centres the badge on the line's height but takes its left edge from x alone. It does not check
// the line's width, so a caller that needs the badge to fit asks badgeWidth first. The returned
// width holds no gap to the next badge.
int paintBadge(QPainter &painter, int x, const QRect &line, const QString &text, const BadgeStyle &style)
{
    const QFont font = badgeFont(style);
    const int width = badgeWidth(text, style);
    const int height = badgeHeight();
    const QRectF capsule(x, line.center().y() - height / 2.0 + 0.5, width, height);
    QPainterPath path;
    path.addRoundedRect(capsule, height / 2.0, height / 2.0);
    painter.fillPath(path, style.solid ? style.tint : DesignTokens::withOpacity(style.tint, 0.13));
    const QColor textColor = style.solid ? QColor(Qt::white) : style.tint;
    int textLeft = x + 7;
    if (!style.symbol.isEmpty()) {
        const int edge = SymbolIcon::edge(font);
        SymbolIcon::paint(painter, QRectF(textLeft, capsule.top(), edge, capsule.height()), style.symbol, font, textColor);
        textLeft += edge + 3;
    }
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(QRectF(textLeft, capsule.top(), x + width - 7 - textLeft, capsule.height()), Qt::AlignCenter | Qt::TextDontClip, text);
    return width;
}

// Returns the width in use, symbol included, so that a caller can place the next label right
// behind it.
int paintLabel(QPainter &painter, int x, const QRect &line, int maxWidth, const QString &symbol, const QString &text,
               const QFont &font, const QColor &color)
{
    const QFontMetrics metrics(font);
    int used = 0;
    if (!symbol.isEmpty()) {
        const int edge = SymbolIcon::edge(font);
        // With no room for text beside the symbol nothing is drawn, and the 0 tells the caller so.
        // With a width of 100 and an edge of 14, the text gets 100 - 18 = 82.
        if (maxWidth <= edge + 4)
            return 0;
        SymbolIcon::paint(painter, QRectF(x, line.top(), edge, line.height()), symbol, font, color);
        used = edge + 4;
    }
    // Eliding measures more strictly than the advance: a text that fits by its advance stays whole.
    const QString shown = metrics.horizontalAdvance(text) <= maxWidth - used ? text
                                                                             : metrics.elidedText(text, Qt::ElideRight, maxWidth - used);
    painter.setFont(font);
    painter.setPen(color);
    // The 2 extra pixels only give the text slack while drawing; they are not part of the returned
    // width.
    painter.drawText(QRect(x + used, line.top(), maxWidth - used + 2, line.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shown);
    return used + metrics.horizontalAdvance(shown);
}

} // namespace RowCardPainter
