// The duplicate search's pause on a precise single-shot timer of the event loop.
#pragma once

#include "partners/DuplicateSearchTimer.h"

#include <QTimer>

class PreciseDuplicateSearchTimer : public DuplicateSearchTimer
{
public:
    PreciseDuplicateSearchTimer();
    void start(std::chrono::milliseconds pause, std::function<void()> action) override;
    void cancel() override;

private:
    QTimer m_timer;
    std::function<void()> m_action;
};
