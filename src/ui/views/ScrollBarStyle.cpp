// The house scroll bar.
#include "ui/views/ScrollBarStyle.h"

#include "ui/views/DesignTokens.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

bool isScrollBar(QStyle::ComplexControl control, const QStyleOptionComplex* option)
{
    return control == QStyle::CC_ScrollBar && qstyleoption_cast<const QStyleOptionSlider*>(option);
}

// The handle's place along the whole bar: as long as the visible part is of the whole, at least the
// least length, and as far along as the position is; the whole bar when there is nothing to scroll.
QRect handleRect(const QStyleOptionSlider& bar)
{
    const QRect whole = bar.rect;
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? whole.width() : whole.height();
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    int handle = length;
    if (range > 0) {
        const qint64 page = std::max(bar.pageStep, 1);
        handle = int(page * length / (range + page));
        handle = std::clamp(handle, std::min(ScrollBarStyle::leastHandleLength, length), length);
    }
    const int offset
        = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - handle, bar.upsideDown);
    return horizontal ? QRect(whole.x() + offset, whole.y(), handle, whole.height())
                      : QRect(whole.x(), whole.y() + offset, whole.width(), handle);
}

} // namespace

void ScrollBarStyle::install(QApplication& application)
{
    Q_UNUSED(application)
    // The application's style moves into the new one, which the application then owns.
    QApplication::setStyle(new ScrollBarStyle(QApplication::style()));
}

ScrollBarStyle::ScrollBarStyle(QStyle* base)
    : QProxyStyle(base)
{
}

int ScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return extent;
    case PM_ScrollBarSliderMin:
        return leastHandleLength;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ScrollBarStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex* option, SubControl subControl, const QWidget* widget) const
{
    if (!isScrollBar(control, option))
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const auto& bar = *qstyleoption_cast<const QStyleOptionSlider*>(option);
    const QRect whole = bar.rect;
    const QRect handle = handleRect(bar);
    const bool horizontal = bar.orientation == Qt::Horizontal;
    QRect rect;
    switch (subControl) {
    case SC_ScrollBarGroove:
        rect = whole;
        break;
    case SC_ScrollBarSlider:
        rect = handle;
        break;
    // The track before and after the handle: a click there moves by a page.
    case SC_ScrollBarSubPage:
        rect = horizontal ? QRect(whole.left(), whole.top(), handle.left() - whole.left(), whole.height())
                          : QRect(whole.left(), whole.top(), whole.width(), handle.top() - whole.top());
        break;
    case SC_ScrollBarAddPage:
        rect = horizontal ? QRect(handle.right() + 1, whole.top(), whole.right() - handle.right(), whole.height())
                          : QRect(whole.left(), handle.bottom() + 1, whole.width(), whole.bottom() - handle.bottom());
        break;
    // No arrow buttons, and no first and last buttons.
    default:
        return {};
    }
    return visualRect(bar.direction, whole, rect);
}

void ScrollBarStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    if (!isScrollBar(control, option)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The track stays clear; a bar with nothing to scroll shows no handle either.
    const auto& bar = *qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (bar.maximum <= bar.minimum || !(bar.subControls & SC_ScrollBarSlider))
        return;
    const bool dragged = (bar.state & State_Sunken) && (bar.activeSubControls & SC_ScrollBarSlider);
    const bool active = dragged || (bar.state & State_MouseOver);
    const int breadth = active ? activeHandle : restingHandle;
    QRectF handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
    // Centred across the bar, a little apart from the bar's ends.
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const double across = ((horizontal ? handle.height() : handle.width()) - breadth) / 2.0;
    const double along = (extent - restingHandle) / 2.0;
    handle = horizontal ? handle.adjusted(along, across, -along, -across) : handle.adjusted(across, along, -across, -along);
    QColor fill = active ? DesignTokens::secondary() : DesignTokens::tertiary();
    if (!(bar.state & State_Enabled))
        fill = DesignTokens::withOpacity(fill, 0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(handle, breadth / 2.0, breadth / 2.0);
    painter->restore();
}

void ScrollBarStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // The handle answers the pointer over the bar.
    if (qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_Hover);
}
