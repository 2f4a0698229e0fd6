// A clock that only moves when told to, running what was scheduled once its time has come.
#pragma once

#include <chrono>
#include <functional>
#include <map>

struct IntakeTestClock
{
    std::chrono::milliseconds now { 0 };
    std::multimap<std::chrono::milliseconds, std::function<void()>> pending;

    void schedule(std::chrono::milliseconds delay, std::function<void()> action)
    {
        pending.emplace(now + delay, std::move(action));
    }
    // Runs everything due up to the new time, including what the actions schedule within it.
    void advance(std::chrono::milliseconds by = std::chrono::milliseconds(0))
    {
        const std::chrono::milliseconds target = now + by;
        while (!pending.empty() && pending.begin()->first <= target) {
            now = std::max(now, pending.begin()->first);
            auto action = std::move(pending.begin()->second);
            pending.erase(pending.begin());
            action();
        }
        now = target;
    }
};
