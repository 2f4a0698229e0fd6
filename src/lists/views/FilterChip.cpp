// A status filter button of the document lists.
#include "lists/views/FilterChip.h"

#include "lists/views/FilterMenuChip.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FocusRing.h"
#include "ui/views/ScaledFont.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws a filter button by hand: a capsule, the title and, for a count above 0, a badge.
// sizeHint() and paintEvent() work out the same widths from the same fonts and constants, so a
// change to one must be made in the other. The setters drop unchanged values; a new count also
// asks for a new layout, since it can change the width, while a new selection only repaints.
QFont titleFont()
{
    return ScaledFont::font({TextStyle::Subheadline, QFont::Medium});
}
QFont countFont()
{
    return ScaledFont::font({TextStyle::Caption, QFont::Bold});
}
constexpr int horizontalPadding = 12;
// As tall as the menu chips in the same bar.
constexpr int verticalPadding = FilterMenuChip::verticalPadding;
constexpr int countGap = 6;

} // namespace

FilterChip::FilterChip(const QString &title, QWidget *parent) : QAbstractButton(parent)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The focus shows as the focus ring round the capsule.
    setProperty(FocusRing::radiusProperty, FocusRing::capsule);
    // Fixed both ways, so a layout keeps the chip at its sizeHint() and adds no spare width beside
    // the left-aligned drawing.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FilterChip::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    updateGeometry();
    update();
}

void FilterChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize FilterChip::sizeHint() const
{
    const QFontMetrics title(titleFont());
    int width = title.horizontalAdvance(text()) + 2 * horizontalPadding;
    // A title 50 wide and a count 8 wide give 50 + 24 + 6 + 8 + 12 = 100; the last 12 is the room
    // inside the badge, 6 on each side of the number.
    if (m_count > 0)
        width += countGap + QFontMetrics(countFont()).horizontalAdvance(LocalizedStrings::count(m_count)) + 12;
    return QSize(width, title.height() + 2 * verticalPadding);
}

void FilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    const QColor fill = m_selected ? DesignTokens::accent() : DesignTokens::withOpacity(DesignTokens::secondary(), 0.12);
    painter.fillPath(path, fill);
    const QColor textColor = m_selected ? QColor(Qt::white) : DesignTokens::primary();
    painter.setFont(titleFont());
    painter.setPen(textColor);
    const QFontMetrics title(titleFont());
    const QRect titleRect(horizontalPadding, 0, title.horizontalAdvance(text()), height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (m_count <= 0)
        return;
    const QString number = LocalizedStrings::count(m_count);
    const QFontMetrics countMetrics(countFont());
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. For a title 50 wide
    // the badge starts at 61 + 1 + 6 = 68 and, 20 wide, ends at 88, which leaves 12 to the edge of
    // the 100 wide chip.
    const QRectF badge(titleRect.right() + 1 + countGap, (height() - countMetrics.height() - 2) / 2.0,
                       countMetrics.horizontalAdvance(number) + 12, countMetrics.height() + 2);
    QPainterPath badgePath;
    badgePath.addRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter.fillPath(badgePath, m_selected ? DesignTokens::whiteOverlay(64) : DesignTokens::withOpacity(DesignTokens::secondary(), 0.16));
    painter.setFont(countFont());
    painter.drawText(badge, Qt::AlignCenter, number);
}
