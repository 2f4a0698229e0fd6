// The status chip of a recurring template.
#include "recurring/views/RecurringStatusChip.h"

#include "recurring/views/RecurringPalette.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Provides the active or inactive chip both as a widget and as static painting onto a caller's
// painter. The static size and paint methods hold the measures, and the widget's sizeHint and
// paintEvent call them with its stored state, so both forms look alike.
QFont chipFont()
{
    return ScaledFont::font({ TextStyle::Caption, QFont::Medium });
}

QColor chipColor(bool isActive)
{
    return isActive ? RecurringPalette::green() : DesignTokens::secondary();
}

} // namespace

RecurringStatusChip::RecurringStatusChip(bool isActive, QWidget* parent)
    : QWidget(parent)
    , m_isActive(isActive)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The two texts can differ in width, so the layout has to ask for the size again as well as
// repaint; an unchanged state skips both.
void RecurringStatusChip::setActive(bool active)
{
    if (m_isActive == active)
        return;
    m_isActive = active;
    updateGeometry();
    update();
}

QString RecurringStatusChip::text(bool isActive)
{
    return LocalizedStrings::text(isActive ? QStringLiteral("Aktiv") : QStringLiteral("Inaktiv"));
}

// A text 40 wide and 14 high gives a chip of 56 by 20, whose ends paint then rounds with a radius
// of 10.
QSize RecurringStatusChip::size(bool isActive)
{
    const QFontMetrics metrics(chipFont());
    return QSize(metrics.horizontalAdvance(text(isActive)) + 16, metrics.height() + 6);
}

void RecurringStatusChip::paint(QPainter& painter, const QPoint& topLeft, bool isActive)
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

QSize RecurringStatusChip::sizeHint() const
{
    return size(m_isActive);
}

void RecurringStatusChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QPoint(0, 0), m_isActive);
}
