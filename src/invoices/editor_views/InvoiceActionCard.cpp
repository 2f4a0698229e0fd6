// The large action card of the status area.
#include "invoices/editor_views/InvoiceActionCard.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int shadowMargin = 4;

} // namespace

InvoiceActionCard::InvoiceActionCard(const QString& symbol, const QColor& foreground, const QColor& tile,
    const QString& titleKey, const QString& subtitleKey, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_foreground(foreground)
    , m_tile(tile)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding + shadowMargin + tileSize + 14, padding + shadowMargin, padding + shadowMargin,
        padding + shadowMargin);
    row->setSpacing(14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = new StyledLabel(LocalizedStrings::text(titleKey), { TextStyle::Body, QFont::DemiBold }, DesignTokens::primary());
    m_subtitle = new StyledLabel(LocalizedStrings::text(subtitleKey), { TextStyle::Subheadline }, DesignTokens::secondary());
    // The actions column can be narrower than a title: it wraps like the subtitle, never cut off.
    m_title->setWordWrap(true);
    m_title->setMinimumSize(1, 1);
    m_subtitle->setWordWrap(true);
    m_subtitle->setMinimumSize(1, 1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addWidget(new SymbolView(QStringLiteral("chevron.right"), { TextStyle::Subheadline, QFont::DemiBold },
                       DesignTokens::quaternary()),
        0, Qt::AlignVCenter);
    setText(m_title->text());
    setAccessibleName(m_title->text());
    setAccessibleDescription(m_subtitle->text());
}

QString InvoiceActionCard::titleText() const
{
    return m_title->text();
}

QString InvoiceActionCard::subtitleText() const
{
    return m_subtitle->text();
}

QSize InvoiceActionCard::sizeHint() const
{
    const QSize content = layout()->sizeHint();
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
    const QRectF card = QRectF(rect()).adjusted(shadowMargin, shadowMargin - 2, -shadowMargin, -shadowMargin - 2);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    // A soft shadow below the card.
    for (int step = 3; step >= 1; --step) {
        QPainterPath shadow;
        shadow.addRoundedRect(card.adjusted(-step, -step + 2, step, step + 2), cornerRadius + step, cornerRadius + step);
        painter.fillPath(shadow, DesignTokens::shadow(5));
    }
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

void InvoiceActionCard::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void InvoiceActionCard::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}
