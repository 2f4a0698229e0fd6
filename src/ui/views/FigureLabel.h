// A figure in a column of fixed width (a line's sum): the label is as wide as the widest figure it
// is told of, whatever it shows now, so that nothing beside it moves as the figure changes; a figure
// wider still is drawn smaller, whole.
#pragma once

#include "ui/views/StyledLabel.h"

class FigureLabel : public StyledLabel
{
    Q_OBJECT

public:
    FigureLabel(const FontSpec& font, const QColor& color, QWidget* parent = nullptr);

    // The figures whose width the label keeps, at the text size of the moment.
    void setWidestFigures(const QStringList& figures);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_widest;
};
