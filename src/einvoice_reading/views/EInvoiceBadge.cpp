// The tinted capsule of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceBadge.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Paints a short text, led by a symbol if the style names one, inside a rounded capsule filled
// with a faint tint. The constructor without a Style passes a default one on to the other, which
// stores the values and sets the font. Both sizeHint() and paintEvent() then work from that font,
// the paddings and symbolWidth(), so a change to one of them has to be matched in the other or the
// text no longer fits.
EInvoiceBadge::EInvoiceBadge(const QString& text, const QColor& color, QWidget* parent)
    : EInvoiceBadge(text, color, Style {}, parent)
{ }

EInvoiceBadge::EInvoiceBadge(const QString& text, const QColor& color, const Style& style, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_style(style)
{
    AppScaledFontModifier::apply(this, style.font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize EInvoiceBadge::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounding up keeps a fractional text width from being cut. With the default paddings and no
    // symbol, a text 40.2 wide and 14.5 high gives 41 + 0 + 16 = 57 by 15 + 6 = 21.
    return { int(std::ceil(metrics.horizontalAdvance(m_text))) + symbolWidth() + 2 * m_style.horizontalPadding,
        int(std::ceil(metrics.height())) + 2 * m_style.verticalPadding };
}

void EInvoiceBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(capsule, DesignTokens::withOpacity(m_color, m_style.fillOpacity));
    const QColor textColor = m_style.textColor.value_or(m_color);
    QRectF content = QRectF(rect()).adjusted(m_style.horizontalPadding, 0, -m_style.horizontalPadding, 0);
    if (m_style.symbol) {
        const int edge = SymbolIcon::edge(font());
        SymbolIcon::paint(painter, QRectF(content.left(), content.center().y() - edge / 2.0, edge, edge),
            *m_style.symbol, font(), textColor);
        // The text is centred in what is left, so the symbol's edge and its gap have to come off
        // first.
        content.setLeft(content.left() + symbolWidth());
    }
    painter.setPen(textColor);
    painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

int EInvoiceBadge::symbolWidth() const
{
    return m_style.symbol ? SymbolIcon::edge(font()) + 3 : 0;
}
