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
    // The trigger is back at false before the action runs: it never stays set.
    if (!trigger)
        return;
    if (m_action)
        m_action();
}
