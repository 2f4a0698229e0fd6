// The allocator's trim after large background readings: on a thread of the pool, once they pause.
#include "TestSupport.h"

#include "store/BackgroundReading.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Waits until the trims asked for so far are done: the pause's timer has fired and the pool is idle.
void settle(int atLeast)
{
    ASSERT_TRUE(TestSupport::waitUntil([&] { return BackgroundReading::trimsDone() >= atLeast; }, 10000));
    QThreadPool::globalInstance()->waitForDone();
    TestSupport::deliverQueued();
}

} // namespace

TEST(BackgroundTrimTest, ReadingsInARowAreTrimmedOnceTheyPause)
{
    BackgroundReading::setTrimPauseMs(20);
    const int before = BackgroundReading::trimsDone();
    // Large readings ending on several threads while the interface thread is busy: their requests
    // wait for its event loop, where each one starts the pause again.
    std::vector<std::thread> readers;
    for (int thread = 0; thread < 4; ++thread) {
        readers.emplace_back([] {
            for (int reading = 0; reading < 5; ++reading)
                BackgroundReading::trimSoon();
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(BackgroundReading::trimsDone(), before) << "a trim ran before the interface thread's loop turned";
    settle(before + 1);
    EXPECT_EQ(BackgroundReading::trimsDone(), before + 1);

    // A later reading is trimmed again.
    BackgroundReading::trimSoon();
    settle(before + 2);
    EXPECT_EQ(BackgroundReading::trimsDone(), before + 2);
    BackgroundReading::setTrimPauseMs(1500);
}
