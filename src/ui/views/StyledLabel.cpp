// A text in a scaled text style and one of the design's colours.
#include "ui/views/StyledLabel.h"

#include "ui/views/AppScaledFontModifier.h"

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
