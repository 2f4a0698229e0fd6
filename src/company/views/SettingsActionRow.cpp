// The settings row with a symbol tile.
#include "company/views/SettingsActionRow.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolIcon.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

// Combines laid-out texts with a hand-painted tile: the base class's addTexts() fills the row
// layout, while paintEvent() draws the background, tile and symbol into the left margin kept free
// for them. The margins, sizeHint() and paintEvent() share tileSize and the inset of 16, so they
// have to change together.
SettingsActionRow::SettingsActionRow(
    const QString& icon, const QColor& iconColor, const QString& titleKey, const QString& subtitleKey, QWidget* parent)
    : TitledActionButton(Hover::ignored, parent)
    , m_icon(icon)
    , m_iconColor(iconColor)
{
    auto* row = new QHBoxLayout(this);
    // The left margin is 16 + 36 + 14 = 66: the tile covers 16 to 52, then a gap of 14 precedes
    // the texts.
    row->setContentsMargins(16 + tileSize + 14, 14, 16, 14);
    row->setSpacing(14);
    addTexts(row, titleKey, subtitleKey,
        { .titleFont = { TextStyle::Body, QFont::Medium },
            .titleWraps = false,
            .chevronFont = { TextStyle::Subheadline, QFont::DemiBold },
            .chevronAlignment = {} });
}

QSize SettingsActionRow::sizeHint() const
{
    const QSize content = TitledActionButton::sizeHint();
    // The minimum of 36 + 28 = 64 leaves 14 above and below the tile; taller texts make the row
    // grow.
    return { content.width(), qMax(content.height(), tileSize + 28) };
}

void SettingsActionRow::changeEvent(QEvent* event)
{
    TitledActionButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The texts fade with the tile.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        // The effect is created at the first change of the enabled state and then reused; the
        // widget owns it.
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(drawnOpacity());
        // The effect is active just while the row is disabled, so an enabled row is painted
        // directly.
        effect->setEnabled(!isEnabled());
    }
}

void SettingsActionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse()) {
        painter.fillRect(rect(), DesignTokens::withOpacity(DesignTokens::secondary(), isDown() ? 0.12 : 0.05));
    }
    // Dividing by 2.0 keeps the half: a height of 65 puts the tile at 14.5.
    const QRectF tile(16, (height() - tileSize) / 2.0, tileSize, tileSize);
    QPainterPath path;
    path.addRoundedRect(tile, 9, 9);
    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    gradient.setColorAt(0, m_iconColor);
    gradient.setColorAt(1, DesignTokens::withOpacity(m_iconColor, 0.8));
    painter.fillPath(path, gradient);
    const int edge = 18;
    const QPixmap symbol = SymbolIcon::pixmap(m_icon, edge, Qt::white, devicePixelRatioF());
    // The tile's centre is at x = 34, so the symbol of 18 starts at 25.
    painter.drawPixmap(QPointF(tile.center().x() - edge / 2.0, tile.center().y() - edge / 2.0), symbol);
}
