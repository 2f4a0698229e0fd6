// The parked rating request: which window may take it, hand-over when a window goes, and the
// watch that takes it once the window is not busy.
#include "ui/AppRatingPrompt.h"
#include "TestSupport.h"
#include "ui/RatingPromptWatcher.h"

#include <gtest/gtest.h>

class AppRatingPromptTest : public ::testing::Test
{
protected:
    void SetUp() override { prompt.setRequest(std::nullopt); }
    void TearDown() override
    {
        // The test's handlers capture its locals: they must not see the reset below.
        QObject::disconnect(&prompt, nullptr, &guard, nullptr);
        prompt.setRequest(std::nullopt);
    }

    AppRatingPrompt& prompt = AppRatingPrompt::shared();
    // Ends the test's connections to the shared prompt with the test.
    QObject guard;
    const QUuid windowA = QUuid::createUuid();
    const QUuid windowB = QUuid::createUuid();
};

TEST_F(AppRatingPromptTest, WithoutRequestNothingIsPendingAndReleasingChangesNothing)
{
    EXPECT_FALSE(prompt.pendingRequest(windowA));
    int changes = 0;
    QObject::connect(&prompt, &AppRatingPrompt::requestChanged, &guard, [&] { ++changes; });
    prompt.releaseRequest(windowA);
    EXPECT_FALSE(prompt.request().has_value());
    EXPECT_EQ(changes, 0);
}

TEST_F(AppRatingPromptTest, ARequestForAnyWindowIsPendingEverywhere)
{
    prompt.setRequest(AppRatingPrompt::Request { QUuid::createUuid(), std::nullopt });
    EXPECT_TRUE(prompt.pendingRequest(windowA));
    EXPECT_TRUE(prompt.pendingRequest(windowB));
    // Released by a window it was not addressed to, it stays as it is.
    const auto before = prompt.request();
    prompt.releaseRequest(windowA);
    EXPECT_EQ(prompt.request(), before);
}

TEST_F(AppRatingPromptTest, ARequestForAWindowGoesToAnyWindowWhenThatWindowGoes)
{
    const QUuid id = QUuid::createUuid();
    prompt.setRequest(AppRatingPrompt::Request { id, windowA });
    EXPECT_FALSE(prompt.pendingRequest(windowB));
    prompt.releaseRequest(windowB);
    EXPECT_EQ(prompt.request()->id, id);
    prompt.releaseRequest(windowA);
    ASSERT_TRUE(prompt.request().has_value());
    EXPECT_NE(prompt.request()->id, id);
    EXPECT_FALSE(prompt.request()->window.has_value());
    EXPECT_TRUE(prompt.pendingRequest(windowB));
}

TEST_F(AppRatingPromptTest, StoringTheSameRequestAgainNotifiesNobody)
{
    const AppRatingPrompt::Request request { QUuid::createUuid(), windowA };
    prompt.setRequest(request);
    int changes = 0;
    QObject::connect(&prompt, &AppRatingPrompt::requestChanged, &guard, [&] { ++changes; });
    prompt.setRequest(request);
    EXPECT_EQ(changes, 0);
    prompt.setRequest(AppRatingPrompt::Request { request.id, windowB });
    EXPECT_EQ(changes, 1);
}

TEST_F(AppRatingPromptTest, TheFirstWindowThatIsNotBusyTakesTheRequestAndTheOtherFindsItGone)
{
    bool busyA = true;
    int shownA = 0;
    int shownB = 0;
    RatingPromptWatcher watcherA(
        windowA, [&] { return busyA; }, [&] { ++shownA; }, prompt);
    RatingPromptWatcher watcherB(
        windowB, [] { return false; }, [&] { ++shownB; }, prompt);
    prompt.setRequest(AppRatingPrompt::Request { QUuid::createUuid(), std::nullopt });
    // B is not busy and takes it at once; the request is cleared before its prompt shows.
    EXPECT_FALSE(prompt.request().has_value());
    EXPECT_EQ(shownB, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownB == 1; }, 3000));
    busyA = false;
    // A retry of A's that was still waiting has looked by now, and a prompt it would have started shown.
    TestSupport::waitPastTimersOf(RatingPromptWatcher::busyRetryMs, Qt::CoarseTimer);
    TestSupport::waitPastTimersOf(RatingPromptWatcher::promptDelayMs);
    EXPECT_EQ(shownA, 0);
}

TEST_F(AppRatingPromptTest, ABusyWindowTakesItsRequestOnceItIsFree)
{
    bool busy = true;
    int asked = 0;
    int shown = 0;
    RatingPromptWatcher watcher(
        windowA, [&] { ++asked; return busy; }, [&] { ++shown; }, prompt);
    prompt.setRequest(AppRatingPrompt::Request { QUuid::createUuid(), windowA });
    // Asked again after the retry time, and still busy: the request waits.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return asked >= 2; }, 3000));
    EXPECT_TRUE(prompt.request().has_value());
    busy = false;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shown == 1; }, 3000));
    EXPECT_FALSE(prompt.request().has_value());
}

TEST_F(AppRatingPromptTest, AWindowThatGoesAwayHandsItsRequestOn)
{
    auto watcher = std::make_unique<RatingPromptWatcher>(
        windowA, [] { return true; }, [] {}, prompt);
    prompt.setRequest(AppRatingPrompt::Request { QUuid::createUuid(), windowA });
    int shownB = 0;
    RatingPromptWatcher watcherB(
        windowB, [] { return false; }, [&] { ++shownB; }, prompt);
    EXPECT_TRUE(prompt.request().has_value());
    watcher.reset();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownB == 1; }, 3000));
}
