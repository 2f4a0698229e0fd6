// A point in time after which long work (parsing, rendering, recognition) gives up with what it has.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>

namespace Murello {

// The processor time the calling thread has spent. Shares of work measured by it stay the same on a busy machine,
// where the wall clock runs on while the thread waits for a processor.
struct WorkClock
{
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<WorkClock>;
    static constexpr bool is_steady = true;

    static time_point now()
    {
        timespec spent {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        return time_point(std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec));
    }
};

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
        Deadline limited(m_limited ? std::min(m_end, end) : end);
        limited.m_workLimited = m_workLimited;
        limited.m_workEnd = m_workEnd;
        return limited;
    }
    // This deadline, and besides it that much processor time of the calling thread from now, whichever comes
    // first. Only the thread that makes it may ask it.
    Deadline withinWork(std::chrono::milliseconds duration) const
    {
        Deadline limited = *this;
        const WorkClock::time_point end = WorkClock::now() + duration;
        limited.m_workEnd = m_workLimited ? std::min(m_workEnd, end) : end;
        limited.m_workLimited = true;
        return limited;
    }

    bool isLimited() const { return m_limited || m_workLimited; }
    bool hasPassed() const
    {
        return (m_limited && Clock::now() >= m_end) || (m_workLimited && WorkClock::now() >= m_workEnd);
    }
    // What is left on the wall clock, zero once passed; a long time when there is no limit there. A limit of
    // processor time is asked by hasPassed only.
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
    bool m_workLimited = false;
    WorkClock::time_point m_workEnd {};
};

} // namespace Murello
