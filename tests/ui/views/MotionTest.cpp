// The shared motion: rolling numbers and their reduced form, sliding grids, the delayed announcement.
#include "WidgetTestSupport.h"
#include "ui/views/Motion.h"
#include "ui/views/SlideTransition.h"

#include <QElapsedTimer>
#include <QLabel>

namespace {

class MotionTest : public ::testing::Test
{
protected:
    void TearDown() override { Motion::setReduceMotion(false); }
};

TEST_F(MotionTest, ARollMovesTheDigitsInTheDirectionOfTheChangeAndReducedMotionOnlyCrossFades)
{
    const Motion::RollFrame up = Motion::numericRollFrame(0.25, 1, false);
    EXPECT_DOUBLE_EQ(up.oldOpacity, 0.75);
    EXPECT_DOUBLE_EQ(up.newOpacity, 0.25);
    EXPECT_LT(up.oldOffset, 0) << "a larger value pushes the old text up";
    EXPECT_GT(up.newOffset, 0);
    const Motion::RollFrame down = Motion::numericRollFrame(0.25, -1, false);
    EXPECT_GT(down.oldOffset, 0);
    EXPECT_LT(down.newOffset, 0);
    const Motion::RollFrame reduced = Motion::numericRollFrame(0.25, 1, true);
    EXPECT_DOUBLE_EQ(reduced.oldOffset, 0);
    EXPECT_DOUBLE_EQ(reduced.newOffset, 0);
    EXPECT_DOUBLE_EQ(reduced.newOpacity, 0.25);
    const Motion::RollFrame done = Motion::numericRollFrame(1.5, 1, false);
    EXPECT_DOUBLE_EQ(done.newOpacity, 1);
    EXPECT_DOUBLE_EQ(done.newOffset, 0);
}

TEST_F(MotionTest, TheSharedSpringsHaveTheirResponses)
{
    EXPECT_DOUBLE_EQ(SpringAnimation::quickSpring().response, 0.12);
    EXPECT_DOUBLE_EQ(SpringAnimation::standardSpring().response, 0.2);
    EXPECT_DOUBLE_EQ(SpringAnimation::slowSpring().response, 0.3);
    EXPECT_LT(SpringAnimation::standardSpring().durationMs(), SpringAnimation::slowSpring().durationMs());
}

TEST_F(MotionTest, ARevealedCardEndsInPlaceAndFullyVisible)
{
    auto* card = new QLabel(QStringLiteral("Erkannt"));
    ControlWindow window(card);
    const QPoint place = card->pos();
    Motion::reveal(card);
    EXPECT_TRUE(card->graphicsEffect());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !card->graphicsEffect(); }, 3000));
    EXPECT_EQ(card->pos(), place);
}

TEST_F(MotionTest, AnAnnouncementIsPostedAboutSixTenthsOfASecondLater)
{
    QElapsedTimer clock;
    clock.start();
    Motion::postAccessibilityAnnouncement(QStringLiteral("Ausgabe gespeichert"));
    EXPECT_NE(Motion::lastAnnouncement(), QStringLiteral("Ausgabe gespeichert"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return Motion::lastAnnouncement() == QStringLiteral("Ausgabe gespeichert"); }));
    EXPECT_GE(clock.elapsed(), 590);
}

TEST_F(MotionTest, AnAnnouncementOutlivesTheWindowThatAskedForIt)
{
    {
        auto* label = new QLabel(QStringLiteral("Blatt"));
        ControlWindow window(label);
        Motion::postAccessibilityAnnouncement(QStringLiteral("Beleg gesichert"));
    }
    EXPECT_TRUE(TestSupport::waitUntil([] { return Motion::lastAnnouncement() == QStringLiteral("Beleg gesichert"); }));
}

} // namespace
