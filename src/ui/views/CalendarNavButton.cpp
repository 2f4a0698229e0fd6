// The small square chevron button of the calendar popovers.
#include "ui/views/CalendarNavButton.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>

// Paints a symbol in a square of fixed size, over a rounded tint while the pointer is inside. The
// enter and leave events keep the hover flag that the paint event reads.
CalendarNavButton::CalendarNavButton(const QString& symbol, const QString& labelKey, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    AppScaledFontModifier::apply(this, { TextStyle::Body, QFont::DemiBold });
    setAttribute(Qt::WA_Hover);
    setFixedSize(edge, edge);
    // A click leaves the keyboard focus where it was, for example in a text field.
    setFocusPolicy(Qt::NoFocus);
    setLabelKey(labelKey);
}

void CalendarNavButton::setLabelKey(const QString& labelKey)
{
    setAccessibleName(LocalizedStrings::text(labelKey));
    // Reads back the name set just before, so the order matters.
    setToolTip(accessibleName());
}

void CalendarNavButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, DesignTokens::withOpacity(DesignTokens::secondary(), 0.12));
    }
    // The font is the one declared in the constructor, so the symbol is painted with the current
    // text size although the square keeps its edge.
    SymbolIcon::paint(painter, rect(), m_symbol, font(), DesignTokens::secondary());
}

void CalendarNavButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CalendarNavButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
