// A widget whose ground a function draws behind its children: a card, a pane's shade, a veil.
#pragma once

#include <QWidget>

#include <functional>

class QPainter;

class PaintedGround : public QWidget
{
public:
    // `paint` draws on a fresh painter of the widget, which it is given for its rectangle and palette.
    using Paint = std::function<void(QPainter& painter, const QWidget& ground)>;

    explicit PaintedGround(Paint paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint m_paint;
};
