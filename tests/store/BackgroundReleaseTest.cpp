// What a screen leaves behind is freed on a background thread, below the interface thread.
#include "store/BackgroundPriority.h"
#include "store/BackgroundRelease.h"

#include "TestSupport.h"

#include <QHash>
#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// Tells where and at which priority it went; a list holding one destroys it once, with its data.
struct Witness
{
    struct Seen
    {
        std::atomic<bool> gone = false;
        std::thread::id thread;
        int nice = 0;
    };
    std::shared_ptr<Seen> seen;

    ~Witness()
    {
        if (!seen)
            return;
        seen->thread = std::this_thread::get_id();
        seen->nice = BackgroundPriority::currentNice();
        seen->gone = true;
    }
};

} // namespace

TEST(BackgroundReleaseTest, TheValuesGoOnAnotherThreadBelowTheCallerAndLeaveTheirOwnersEmpty)
{
    QHash<int, QString> texts;
    for (int i = 0; i < 1000; ++i)
        texts.insert(i, QStringLiteral("Rechnung %1").arg(i));
    QList<Witness> witnesses(1);
    const auto seen = std::make_shared<Witness::Seen>();
    witnesses.first().seen = seen;

    BackgroundRelease::release(texts, witnesses);

    EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(witnesses.isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return seen->gone.load(); }, 20000));
    EXPECT_NE(seen->thread, std::this_thread::get_id());
    EXPECT_EQ(seen->nice, std::min(19, BackgroundPriority::currentNice() + BackgroundPriority::niceSteps));
}
