// The time the recognition of a page may spend, in shares of what its first reading cost.
#pragma once

#include "Murello/Deadline.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Murello {

// What a page's recognition spends until the main reading of its first reading is done (the page made ready and read
// once, as the command line reads a file once) is the measure. The second looks at that reading may take small shares
// of it more: the blocks of print it left out or read on end first, then the head's and the days' lines, which take
// little, each share from its own start, so that the lines keep theirs when a block's page analysis ran over. Further
// readings of the page (in other segmentations, of the whole scan, turned upright), with their second looks, may take
// about as much again and a little: a page is read twice at the most. Each stops at its deadline with what it read
// until then, and the best reading so far stands; the deadline given stays the last. Every share is measured and
// kept in the reading thread's processor time: on a busy machine a reading keeps what it would read on a quiet one.
class ReadingBudget
{
public:
    static constexpr double blocksShare = 0.3;
    static constexpr double linesShare = 0.3;
    // A further reading costs what the first did, and its second looks a quarter of that.
    static constexpr double furtherReadingsShare = 1.25;

    explicit ReadingBudget(const Deadline &deadline)
        : m_given(deadline)
        , m_reading(deadline)
        , m_blocks(deadline)
        , m_started(WorkClock::now())
    { }

    // The deadline of a main reading, and of the blocks of its print read again.
    const Deadline &reading() const { return m_reading; }
    const Deadline &blocks() const { return m_blocks; }
    // The deadline of the lines of a reading read again, from now on.
    Deadline lines() const
    {
        if (m_further)
            return m_reading;
        return m_given.withinWork(share(linesShare));
    }

    // A main reading is done: the second looks of a first reading may take their shares of what was spent until now.
    void mainReadingDone()
    {
        if (m_further)
            return;
        m_spent = milliseconds(WorkClock::now() - m_started);
        if (m_firstSpent < 0)
            m_firstSpent = m_spent;
        m_blocks = m_given.withinWork(share(blocksShare));
    }
    // The readings from now on are further readings, their second looks included.
    void beginFurtherReadings()
    {
        if (m_further)
            return;
        m_further = true;
        const double now = milliseconds(WorkClock::now() - m_started);
        const double first = m_firstSpent < 0 ? now : m_firstSpent;
        const double left = first * (1 + furtherReadingsShare) - now;
        m_reading = m_given.withinWork(std::chrono::milliseconds(std::max<long long>(0, std::llround(left))));
        m_blocks = m_reading;
    }

private:
    static double milliseconds(WorkClock::duration duration)
    {
        return double(std::chrono::duration_cast<std::chrono::microseconds>(duration).count()) / 1000;
    }
    std::chrono::milliseconds share(double of) const { return std::chrono::milliseconds(std::llround(m_spent * of)); }

    Deadline m_given;
    Deadline m_reading;
    Deadline m_blocks;
    WorkClock::time_point m_started;
    double m_spent = 0;
    double m_firstSpent = -1;
    bool m_further = false;
};

} // namespace Murello
