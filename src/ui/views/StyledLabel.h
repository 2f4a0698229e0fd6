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

    // A one-line plain text too long for the label ends in "…" instead of being cut off, and the
    // label may then shrink to a few letters; the whole text stays in text() and the tooltip.
    void setElided(bool elided);
    bool isElided() const { return m_elided; }
    // The text as drawn at the label's width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_elided = false;
};
