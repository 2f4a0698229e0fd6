// The duplicate search's pause on a precise single-shot timer.
#include "partners/PreciseDuplicateSearchTimer.h"

PreciseDuplicateSearchTimer::PreciseDuplicateSearchTimer()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The action is moved out before it runs, so it can call `start` itself without its new
        // action being cleared afterwards.
        std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        if (action)
            action();
    });
}

void PreciseDuplicateSearchTimer::start(std::chrono::milliseconds pause, std::function<void()> action)
{
    // Starting a running `QTimer` begins the pause anew, so only the last action runs.
    m_action = std::move(action);
    m_timer.start(pause);
}

void PreciseDuplicateSearchTimer::cancel()
{
    m_timer.stop();
    m_action = nullptr;
}
