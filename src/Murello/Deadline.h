// A point in time after which long work (parsing, rendering, recognition) gives up with what it has.
#pragma once

#include <algorithm>
#include <chrono>

namespace Murello {

class Deadline
{
public:
    using Clock = std::chrono::steady_clock;

    // No limit.
    Deadline() = default;
    static Deadline in(std::chrono::milliseconds duration) { return Deadline(Clock::now() + duration); }
    // This deadline or the one that far from now, whichever comes first.
    Deadline within(std::chrono::milliseconds duration) const
    {
        const Clock::time_point end = Clock::now() + duration;
        return Deadline(m_limited ? std::min(m_end, end) : end);
    }

    bool isLimited() const { return m_limited; }
    bool hasPassed() const { return m_limited && Clock::now() >= m_end; }
    // What is left, zero once passed; a long time when there is no limit.
    std::chrono::milliseconds remaining() const
    {
        if (!m_limited)
            return std::chrono::hours(24);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now());
        return left.count() > 0 ? left : std::chrono::milliseconds(0);
    }

private:
    explicit Deadline(Clock::time_point end)
        : m_limited(true)
        , m_end(end)
    { }

    bool m_limited = false;
    Clock::time_point m_end {};
};

} // namespace Murello
