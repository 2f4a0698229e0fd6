// A widget whose ground a function draws.
#include "ui/views/PaintedGround.h"

#include <QPainter>

PaintedGround::PaintedGround(Paint paint, QWidget* parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
{ }

void PaintedGround::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_paint(painter, *this);
}
