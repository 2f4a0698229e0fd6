// A check box in the look of the forms' choice marks: a rounded square, outlined while off and
// filled with the accent colour and a white tick while on, beside its title in the primary text
// colour. The box alone can be drawn where a list paints its rows itself.
#pragma once

#include <QCheckBox>

class QPainter;

class ModernCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    static constexpr int boxSize = 18;
    static constexpr double cornerRadius = 5;
    static constexpr int titleGap = 8;

    // The title is looked up in the string tables.
    explicit ModernCheckBox(const QString& titleKey, QWidget* parent = nullptr);

    // The square where it is drawn in the widget.
    QRect boxRect() const;
    // Draws the mark into the rectangle (a square), dimmed when disabled.
    static void paintBox(QPainter& painter, const QRectF& rect, bool checked, bool enabled);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};
