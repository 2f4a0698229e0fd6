// An invisible view that runs an action when its trigger becomes true: a model or a task sets the
// trigger, and the bridge sets it back to false before it runs the action.
#pragma once

#include <QWidget>

#include <functional>

class ActionBridge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool trigger READ trigger WRITE setTrigger)

public:
    ActionBridge(std::function<void()> action, QWidget* parent);

    bool trigger() const { return m_trigger; }
    // A change to true resets the trigger first and then runs the action once; a change to false
    // does nothing.
    void setTrigger(bool trigger);

private:
    std::function<void()> m_action;
    bool m_trigger = false;
};
