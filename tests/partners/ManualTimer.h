// A duplicate-search pause that the test ends itself, keeping every action it was given.
#pragma once

#include "partners/DuplicateSearchTimer.h"

#include <QList>

#include <memory>

struct ManualTimerState
{
    // Every action handed over, in order; `pending` is the one a real timer would still run.
    QList<std::function<void()>> started;
    std::function<void()> pending;
    std::chrono::milliseconds lastPause{0};
    int cancels = 0;

    // Ends the pause: runs the pending action.
    void fire()
    {
        std::function<void()> action = std::move(pending);
        pending = nullptr;
        if (action)
            action();
    }
};

class ManualTimer : public DuplicateSearchTimer
{
public:
    explicit ManualTimer(std::shared_ptr<ManualTimerState> state) : m_state(std::move(state)) {}
    void start(std::chrono::milliseconds pause, std::function<void()> action) override
    {
        m_state->lastPause = pause;
        m_state->started.append(action);
        m_state->pending = std::move(action);
    }
    void cancel() override
    {
        ++m_state->cancels;
        m_state->pending = nullptr;
    }

private:
    std::shared_ptr<ManualTimerState> m_state;
};
