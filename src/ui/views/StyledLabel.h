// A text in a scaled text style and one of the design's colours.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QLabel>

class StyledLabel : public QLabel
{
    Q_OBJECT

public:
    StyledLabel(const QString& text, const FontSpec& font, const QColor& color, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const;
};
