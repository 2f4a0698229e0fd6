// The unit beside a number, read anew each time it is drawn.
#include "ui/views/UnitLabel.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

UnitLabel::UnitLabel(std::function<QString()> text, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
{
    AppScaledFontModifier::apply(this, { TextStyle::Subheadline });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void UnitLabel::setTextSource(std::function<QString()> text)
{
    m_text = std::move(text);
    updateGeometry();
    update();
}

QSize UnitLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return { int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height())) };
}

void UnitLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(DesignTokens::secondary());
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void UnitLabel::showEvent(QShowEvent* event)
{
    // The unit may have changed while the label was hidden (another company became active).
    updateGeometry();
    QWidget::showEvent(event);
}
