// One month of the month grid.
#include "ui/views/MonthCell.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Paints one month as a rounded button whose look comes from three flags set from outside. Pointer
// events are only reported, with the month number; the cell does not highlight itself, so its
// owner can keep a single highlight across cells.
MonthCell::MonthCell(int month, QWidget* parent)
    : QAbstractButton(parent)
    , m_month(month)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Checked stands for the selected trait of assistive technologies; clicks do not toggle it.
    setCheckable(true);
}

void MonthCell::setMarks(bool selected, bool current)
{
    m_selected = selected;
    m_current = current;
    setChecked(selected);
    update();
}

// The grid calls this on its whole set of cells at each hover change, so cells that stay the same
// skip the repaint.
void MonthCell::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

QColor MonthCell::textColor() const
{
    // Selected wins over current, since accent text would vanish on the accent fill.
    if (m_selected)
        return Qt::white;
    return m_current ? DesignTokens::accent() : DesignTokens::primary();
}

QSize MonthCell::sizeHint() const
{
    // Measured in the heavier of the two weights used for painting, so a cell needs no more room
    // once it is marked.
    const QFontMetricsF metrics(ScaledFont::font({ TextStyle::Body, QFont::DemiBold }));
    return { int(std::ceil(metrics.horizontalAdvance(text()))) + 8, int(std::ceil(metrics.height())) + 4 };
}

QSize MonthCell::minimumSizeHint() const
{
    // Lets the layout squeeze cells below their text size to fit a fixed grid height.
    return { 0, 0 };
}

void MonthCell::paintEvent(QPaintEvent*)
{
    using namespace DesignTokens;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    const QColor fill = m_selected ? accent() : withOpacity(secondary(), m_highlighted ? 0.14 : 0.05);
    painter.fillPath(shape, fill);
    painter.setFont(ScaledFont::font({ TextStyle::Body, (m_selected || m_current) ? QFont::DemiBold : QFont::Normal }));
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void MonthCell::enterEvent(QEnterEvent* event)
{
    Q_EMIT hoverEntered(m_month);
    QAbstractButton::enterEvent(event);
}

void MonthCell::leaveEvent(QEvent* event)
{
    Q_EMIT hoverLeft(m_month);
    QAbstractButton::leaveEvent(event);
}
