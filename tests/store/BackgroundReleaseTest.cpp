// What a screen leaves behind is freed on a background thread.
#include "store/BackgroundRelease.h"

#include "TestSupport.h"

#include <QHash>
#include <QList>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Tells where it went; a list holding one destroys it once, with its data.
struct Witness
{
    struct Seen
    {
        std::atomic<bool> gone = false;
        std::thread::id thread;
    };
    std::shared_ptr<Seen> seen;

    ~Witness()
    {
        if (!seen)
            return;
        seen->thread = std::this_thread::get_id();
        seen->gone = true;
    }
};

} // namespace

TEST(BackgroundReleaseTest, TheValuesGoOnAnotherThreadAndLeaveTheirOwnersEmpty)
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
}
