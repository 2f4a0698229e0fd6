// The filter bar's scroll area.
#include "lists/views/FilterBarScroll.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

// Shows the chip bar in a scroll area whose height follows its content. eventFilter() watches the
// bar and the horizontal scroll bar; layout requests, shows and hides there, like a resize, make
// the parent layout ask again for the size that neededHeight() computes. Wheel turns move the
// chips sideways.
FilterBarScroll::FilterBarScroll(QWidget* bar, QWidget* parent)
    : QScrollArea(parent)
{
    setWidget(bar);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Counts in the chips change their height; the area follows.
    bar->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
}

int FilterBarScroll::neededHeight() const
{
    const int bar = widget() ? widget()->sizeHint().height() : 0;
    // A bar 36 high with a visible scroll bar of 12 asks for 48, and for 36 once the scroll bar
    // hides.
    return bar + (horizontalScrollBar()->isVisibleTo(this) ? horizontalScrollBar()->sizeHint().height() : 0);
}

QSize FilterBarScroll::sizeHint() const
{
    return { QScrollArea::sizeHint().width(), neededHeight() };
}

QSize FilterBarScroll::minimumSizeHint() const
{
    // Width 0 lets the window become narrower than the chips.
    return { 0, neededHeight() };
}

bool FilterBarScroll::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::LayoutRequest || type == QEvent::Show || type == QEvent::Hide)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void FilterBarScroll::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    updateGeometry();
}

void FilterBarScroll::wheelEvent(QWheelEvent* event)
{
    // A mouse wheel turns only up and down; here that moves the chips sideways.
    const QPoint delta = event->angleDelta();
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    // With nothing to scroll the event is ignored, so Qt offers it to the parent widget.
    if (bar->maximum() <= 0 || steps == 0) {
        event->ignore();
        return;
    }
    // One notch down is -120 and raises the value by 60.
    bar->setValue(bar->value() - steps / 2);
    event->accept();
}
