// The action performed once, shortly after a view is first shown.
#include "app/InitialActionModifier.h"

#include <QEvent>
#include <QWidget>

InitialActionModifier::InitialActionModifier(QWidget* view, std::function<void()> action)
    : QObject(view)
    , m_view(view)
    , m_action(std::move(action))
{
    m_wait.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the wait is a lower bound.
    m_wait.setTimerType(Qt::PreciseTimer);
    m_wait.setInterval(delayMs);
    connect(&m_wait, &QTimer::timeout, this, [this] {
        if (m_action)
            m_action();
    });
    view->installEventFilter(this);
    if (view->isVisible())
        viewShown();
}

bool InitialActionModifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::Show)
            viewShown();
        // The wait is tied to the view being shown: going away cancels it for good.
        else if (event->type() == QEvent::Hide && !event->spontaneous())
            m_wait.stop();
    }
    return false;
}

void InitialActionModifier::viewShown()
{
    if (!m_action || m_didRun)
        return;
    m_didRun = true;
    m_wait.start();
}
