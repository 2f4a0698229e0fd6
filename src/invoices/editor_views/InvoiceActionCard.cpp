// The large action card of the status area.
#include "invoices/editor_views/InvoiceActionCard.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// Lets a layout place the title, subtitle and chevron and paints the rest by hand: shadow, card,
// tile and symbol. The layout knows nothing of the painted tile, so the constructor's margins,
// both size functions and paintEvent() have to agree on the same measures. This margin is the
// strip inside the widget that the shadow needs.
constexpr int shadowMargin = 4;

} // namespace

InvoiceActionCard::InvoiceActionCard(const QString& symbol, const QColor& foreground, const QColor& tile,
    const QString& titleKey, const QString& subtitleKey, QWidget* parent)
    : TitledActionButton(Hover::repaints, parent)
    , m_symbol(symbol)
    , m_foreground(foreground)
    , m_tile(tile)
{
    auto* row = new QHBoxLayout(this);
    // The left margin is 18 + 4 + 44 + 14 = 80 pixels: the tile is painted from 22 to 66, and the
    // texts start 14 pixels after it.
    row->setContentsMargins(padding + shadowMargin + tileSize + 14, padding + shadowMargin, padding + shadowMargin,
        padding + shadowMargin);
    row->setSpacing(14);
    addTexts(row, titleKey, subtitleKey,
        { .titleFont = { TextStyle::Body, QFont::DemiBold },
            .chevronFont = { TextStyle::Subheadline, QFont::DemiBold } });
}

QSize InvoiceActionCard::sizeHint() const
{
    const QSize content = layout()->sizeHint();
    // With short texts the layout alone could be lower than the tile, so the height is at least 44
    // + 2 * 22 = 88.
    return { content.width(), qMax(content.height(), tileSize + 2 * (padding + shadowMargin)) };
}

QSize InvoiceActionCard::minimumSizeHint() const
{
    const QSize content = layout()->minimumSize();
    return { content.width(), qMax(content.height(), tileSize + 2 * (padding + shadowMargin)) };
}

void InvoiceActionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card sits 2 pixels above the middle, leaving 2 pixels free above and 6 below for the
    // shadow.
    const QRectF card = QRectF(rect()).adjusted(shadowMargin, shadowMargin - 2, -shadowMargin, -shadowMargin - 2);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    // A soft shadow below the card.
    for (int step = 3; step >= 1; --step) {
        // The widest shape, step 3, reaches 5 pixels below the card and 1 above it, so the
        // widget's edge cuts nothing off.
        QPainterPath shadow;
        shadow.addRoundedRect(card.adjusted(-step, -step + 2, step, step + 2), cornerRadius + step, cornerRadius + step);
        painter.fillPath(shadow, DesignTokens::shadow(5));
    }
    // Pressed is tested before hovered, as the mouse is usually over the card during a press too.
    QColor ground = palette().color(QPalette::Base);
    if (isDown())
        ground = DesignTokens::blend(ground, DesignTokens::secondary(), 0.10);
    else if (underMouse())
        ground = DesignTokens::blend(ground, DesignTokens::secondary(), 0.04);
    painter.fillPath(shape, ground);
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.10), 1));
    painter.drawPath(shape);

    const QRectF tile(card.left() + padding, card.center().y() - tileSize / 2.0, tileSize, tileSize);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 11, 11);
    painter.fillPath(tilePath, m_tile);
    const int edge = 22;
    painter.drawPixmap(QPointF(tile.center().x() - edge / 2.0, tile.center().y() - edge / 2.0),
        SymbolIcon::pixmap(m_symbol, edge, m_foreground, devicePixelRatioF()));
}
