// The pause before the supplier editor's duplicate search: restarted by every keystroke, cancelled
// when the editor goes. Tests put a timer in its place that they fire themselves.
#pragma once

#include <chrono>
#include <functional>

class DuplicateSearchTimer
{
public:
    virtual ~DuplicateSearchTimer() = default;
    // Runs the action once after the pause, on the main thread; a pending action is dropped first.
    virtual void start(std::chrono::milliseconds pause, std::function<void()> action) = 0;
    // Drops the pending action, if any.
    virtual void cancel() = 0;
};
