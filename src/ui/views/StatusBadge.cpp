// A short text in a small tinted capsule.
#include "ui/views/StatusBadge.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

StatusBadge::StatusBadge(const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    AppScaledFontModifier::apply(this, { TextStyle::Caption, QFont::Medium });
    // With the fixed policy a layout neither stretches the badge nor squeezes it below sizeHint().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void StatusBadge::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    // The width follows the text, so the layout must ask for the size again; a new colour needs
    // only a repaint.
    updateGeometry();
    update();
}

void StatusBadge::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize StatusBadge::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up before the padding is added, so a fraction of a pixel never cuts the text: an
    // advance of 41.3 gives 42 + 2 * 10 = 62.
    return { int(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * horizontalPadding,
        int(std::ceil(metrics.height())) + 2 * verticalPadding };
}

void StatusBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // A radius of half the height makes both ends semicircles.
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(capsule, DesignTokens::withOpacity(m_color, 0.15));
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
