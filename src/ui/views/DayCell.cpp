// One day of the calendar's day grid.
#include "ui/views/DayCell.h"

#include "ui/DateFieldMetrics.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Draws one day from a State handed in by setState, a highlight flag and a scale; the cell works
// out none of these itself. setState also mirrors the selection into the button's checked flag and
// the day number into its text, which paintEvent reads back. Painting goes from back to front:
// range band, circle, partner ring, today's dot, number. Pointer entry and exit are only reported
// with the day, and the highlight changes when the owner calls setHighlighted.
DayCell::DayCell(QWidget* parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Checked stands for the selected trait of assistive technologies; clicks do not toggle it.
    setCheckable(true);
}

void DayCell::setState(const State& state)
{
    m_state = state;
    setChecked(state.isSelected);
    setText(QString::number(state.day.day()));
    update();
}

void DayCell::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void DayCell::setScale(double scale)
{
    m_scale = scale;
    // Rounded the same way as in sizeHint, so the fixed and the hinted height agree.
    setFixedHeight(int(std::round(DateFieldMetrics { scale }.weekRowHeight())));
    updateGeometry();
}

QColor DayCell::textColor() const
{
    using namespace DesignTokens;
    // The order of the cases decides: a selected day is white even outside the month, and today
    // outside the month is dimmed rather than accented.
    if (m_state.isSelected)
        return Qt::white;
    if (!m_state.inMonth)
        return withOpacity(secondary(), 0.45);
    if (m_state.isToday || m_state.isPartner)
        return accent();
    return m_state.isWeekend ? secondary() : primary();
}

QSize DayCell::sizeHint() const
{
    const DateFieldMetrics metrics { m_scale };
    return { int(std::ceil(metrics.dayMark())), int(std::round(metrics.weekRowHeight())) };
}

void DayCell::paintEvent(QPaintEvent*)
{
    using namespace DesignTokens;
    const DateFieldMetrics metrics { m_scale };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF cell(rect());
    const QPointF centre = cell.center();

    if (m_state.inRange) {
        // From the centre of the lower end to the centre of the upper end, rounded where a row breaks.
        const double band = metrics.dayMark();
        // In a cell 40 wide the lower end fills 20 to 40, the upper end 0 to 20 and a day between
        // them 0 to 40, so neighbours join into one band.
        const double left = m_state.isLower ? centre.x() : cell.left();
        const double right = m_state.isUpper ? centre.x() : cell.right();
        const QRectF bandRect(left, centre.y() - band / 2, right - left, band);
        const double radius = band / 2;
        const bool roundLeading = m_state.column == 0 && !m_state.isLower;
        const bool roundTrailing = m_state.column == 6 && !m_state.isUpper;
        QPainterPath path;
        path.addRoundedRect(bandRect, radius, radius);
        QPainterPath squared;
        if (!roundLeading)
            squared.addRect(QRectF(bandRect.left(), bandRect.top(), bandRect.width() / 2, bandRect.height()));
        if (!roundTrailing)
            squared.addRect(QRectF(bandRect.center().x(), bandRect.top(), bandRect.width() / 2, bandRect.height()));
        // Uniting the shapes before a single fill keeps the 12 % tint even; filling them one after
        // the other would darken the overlap.
        painter.fillPath(path.united(squared), withOpacity(accent(), 0.12));
    }

    const double mark = metrics.dayMark();
    const QRectF circle(centre.x() - mark / 2, centre.y() - mark / 2, mark, mark);
    painter.setPen(Qt::NoPen);
    if (m_state.isSelected) {
        painter.setBrush(accent());
        painter.drawEllipse(circle);
    } else if (m_highlighted) {
        painter.setBrush(withOpacity(secondary(), 0.14));
        painter.drawEllipse(circle);
    }
    if (m_state.isPartner && !m_state.isSelected) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(accent(), 1.5));
        // The inset is half the pen width, so the outer edge of the ring meets the edge of the
        // circle.
        painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    if (m_state.isToday) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_state.isSelected ? QColor(Qt::white) : accent());
        // With the circle's bottom at 36 the dot spans 29 to 33, which leaves 3 below it.
        painter.drawEllipse(QRectF(centre.x() - 2, circle.bottom() - 3 - 4, 4, 4));
    }

    const bool strong = m_state.isSelected || m_state.isToday;
    painter.setFont(ScaledFont::font({ TextStyle::Body, strong ? QFont::DemiBold : QFont::Normal, true }, m_scale));
    painter.setPen(textColor());
    painter.drawText(circle, Qt::AlignCenter, text());
}

void DayCell::enterEvent(QEnterEvent* event)
{
    Q_EMIT hoverEntered(m_state.day);
    QAbstractButton::enterEvent(event);
}

void DayCell::leaveEvent(QEvent* event)
{
    Q_EMIT hoverLeft(m_state.day);
    QAbstractButton::leaveEvent(event);
}
