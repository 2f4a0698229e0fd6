// A container drawn as a filled and stroked rounded rectangle behind its children.
#include "ui/views/RoundedBox.h"

#include "ui/views/FieldFrame.h"

#include <QPainter>

// Keeps shape, fill and border as plain state: the setters store their values and schedule a
// repaint, and paintEvent passes the lot to FieldFrame.
RoundedBox::RoundedBox(double cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
{ }

void RoundedBox::setCapsule(bool capsule)
{
    m_capsule = capsule;
    update();
}

void RoundedBox::setFill(const QColor& fill)
{
    m_fill = fill;
    update();
}

void RoundedBox::setBorder(const QColor& border, double width)
{
    m_border = border;
    m_borderWidth = width;
    update();
}

void RoundedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Taken from the current height at each paint, so a capsule follows resizing: a height of 30
    // gives a radius of 15.
    const double radius = m_capsule ? height() / 2.0 : m_cornerRadius;
    FieldFrame::paintRoundedRect(painter, rect(), radius, m_fill, m_border, m_borderWidth);
}
