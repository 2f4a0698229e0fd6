// The watch on a widget's visibility.
#include "ui/views/VisibilityWatch.h"

#include <QEvent>
#include <QWidget>

// Runs the callback from an event filter on the watched widget, which is also its parent; events
// pass on unconsumed, and the callback must not be empty.
VisibilityWatch::VisibilityWatch(QWidget* watched, std::function<void()> changed)
    : QObject(watched)
    , m_changed(std::move(changed))
{
    watched->installEventFilter(this);
}

bool VisibilityWatch::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        m_changed();
    return false;
}
