// A text in a scaled text style and one of the design's colours.
#include "ui/views/StyledLabel.h"

#include "ui/views/AppScaledFontModifier.h"

#include <QPainter>

#include <algorithm>

StyledLabel::StyledLabel(const QString& text, const FontSpec& font, const QColor& color, QWidget* parent)
    : QLabel(text, parent)
{
    AppScaledFontModifier::apply(this, font);
    setColor(color);
}

void StyledLabel::setColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

QColor StyledLabel::color() const
{
    return palette().color(QPalette::WindowText);
}

void StyledLabel::setElided(bool elided)
{
    m_elided = elided;
    updateGeometry();
    update();
}

QString StyledLabel::shownText() const
{
    if (!m_elided || wordWrap())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize StyledLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    if (!m_elided || wordWrap())
        return hint;
    // Room for a letter and the ellipsis.
    return { std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("W…"))), hint.height() };
}

void StyledLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown);
}
