// An invisible view that runs an action when its trigger becomes true.
#include "ui/views/ActionBridge.h"

ActionBridge::ActionBridge(std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_action(std::move(action))
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ActionBridge::setTrigger(bool trigger)
{
    if (trigger == m_trigger)
        return;
    m_trigger = trigger;
    Q_EMIT triggerChanged(m_trigger);
    if (!trigger)
        return;
    m_trigger = false;
    Q_EMIT triggerChanged(false);
    if (m_action)
        m_action();
}
