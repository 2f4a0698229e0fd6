// A recognition's shares of time are kept in the reading thread's processor time: a thread that waits for a
// processor on a busy machine has not spent its share.
#include "Murello/Deadline.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

using namespace Murello;
using namespace std::chrono_literals;

namespace {

// Spends the calling thread's processor time until the deadline passes, or gives up after a wall minute.
bool workUntil(const Deadline &deadline)
{
    const Deadline wallLimit = Deadline::in(60s);
    std::atomic<unsigned> sink = 0;
    while (!deadline.hasPassed()) {
        if (wallLimit.hasPassed())
            return false;
        for (int i = 0; i < 1000; ++i)
            sink.fetch_add(1, std::memory_order_relaxed);
    }
    return true;
}

} // namespace

TEST(DeadlineTest, AShareOfWorkPassesOnlyWithTheProcessorTimeOfItsOwnThread)
{
    const Deadline share = Deadline().withinWork(20ms);
    const Deadline wallShare = Deadline::in(20ms);
    ASSERT_TRUE(share.isLimited());
    ASSERT_FALSE(share.hasPassed());

    // This thread waits while another one works 60 ms of its own processor time: the wall clock runs on past
    // both shares, but this thread's share of work is untouched.
    std::mutex mutex;
    std::condition_variable done;
    bool worked = false;
    bool workedInTime = false;
    std::thread other([&] {
        const bool inTime = workUntil(Deadline().withinWork(60ms));
        const std::lock_guard lock(mutex);
        worked = true;
        workedInTime = inTime;
        done.notify_one();
    });
    {
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return worked; });
    }
    other.join();
    ASSERT_TRUE(workedInTime);
    EXPECT_TRUE(wallShare.hasPassed());
    EXPECT_FALSE(share.hasPassed());

    // Working itself, the thread spends its share.
    EXPECT_TRUE(workUntil(share));
}

TEST(DeadlineTest, AShareOfWorkKeepsTheWallDeadlineItWasTakenFrom)
{
    const Deadline given = Deadline::in(0ms);
    const Deadline share = given.withinWork(10s);
    EXPECT_TRUE(share.hasPassed());
    EXPECT_EQ(share.remaining(), 0ms);
    // The earlier of two shares of work stands, as the earlier of two wall deadlines does.
    const Deadline narrowed = Deadline().withinWork(10s).withinWork(5ms).within(10s);
    EXPECT_TRUE(workUntil(narrowed));
    EXPECT_FALSE(Deadline().withinWork(10s).hasPassed());
}
