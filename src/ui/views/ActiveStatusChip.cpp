// The status chip of a record that can be switched on and off, such as a recurring template.
#include "ui/views/ActiveStatusChip.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws a status word on a tinted capsule, as a widget or straight onto a caller's painter. The
// static functions do the measuring and drawing and take the state as an argument; the widget
// stores the state and passes it to them. Measuring and drawing use the same font, so the capsule
// fits its word.
QFont chipFont()
{
    return ScaledFont::font({ TextStyle::Caption, QFont::Medium });
}

QColor chipColor(bool isActive)
{
    return isActive ? ActiveStatusChip::activeColor() : DesignTokens::secondary();
}

} // namespace

ActiveStatusChip::ActiveStatusChip(bool isActive, QWidget* parent)
    : QWidget(parent)
    , m_isActive(isActive)
{
    // Keeps a layout from stretching the chip beyond its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ActiveStatusChip::setActive(bool active)
{
    if (m_isActive == active)
        return;
    m_isActive = active;
    // The two words can differ in width, so the layout has to ask for sizeHint again; update alone
    // would repaint at the old size.
    updateGeometry();
    update();
}

QColor ActiveStatusChip::activeColor()
{
    return DesignTokens::darkGreen();
}

QString ActiveStatusChip::text(bool isActive)
{
    return LocalizedStrings::text(isActive ? QStringLiteral("Aktiv") : QStringLiteral("Inaktiv"));
}

QSize ActiveStatusChip::size(bool isActive)
{
    const QFontMetrics metrics(chipFont());
    // Leaves 8 pixels at each side and 3 above and below: a word 34 wide and 13 high gives a chip
    // of 50 by 19.
    return QSize(metrics.horizontalAdvance(text(isActive)) + 16, metrics.height() + 6);
}

void ActiveStatusChip::paint(QPainter& painter, const QPoint& topLeft, bool isActive)
{
    const QRectF rect(topLeft, size(isActive));
    QPainterPath capsule;
    capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(capsule, DesignTokens::withOpacity(chipColor(isActive), 0.12));
    painter.setFont(chipFont());
    painter.setPen(chipColor(isActive));
    painter.drawText(rect, Qt::AlignCenter, text(isActive));
    painter.restore();
}

QSize ActiveStatusChip::sizeHint() const
{
    return size(m_isActive);
}

void ActiveStatusChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QPoint(0, 0), m_isActive);
}
