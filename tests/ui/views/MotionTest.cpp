// The shared motion: rolling numbers and their reduced form, sliding grids, the delayed announcement.
#include "WidgetTestSupport.h"
#include "ui/views/Motion.h"
#include "ui/views/SlideTransition.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolView.h"
#include "ui/views/ToggleChip.h"

#include <QElapsedTimer>
#include <QLabel>

namespace {

// Checks the shared motion helpers on two levels. The frame functions are pure enough to be called
// directly with a progress value, while symbols, chips, revealed cards and announcements run for
// real and are polled until they settle. Widgets on screen sit in a ControlWindow, because a
// symbol that is not shown changes without a transition. Reduced motion is one switch shared by
// the whole process, so the fixture puts it back after each test.
class MotionTest : public ::testing::Test
{
protected:
    // Also runs when an ASSERT ends a test early, so the loops that finish with reduced motion on
    // cannot pass that setting to the next test.
    void TearDown() override { Motion::setReduceMotion(false); }
};

TEST_F(MotionTest, ARollMovesTheDigitsInTheDirectionOfTheChangeAndReducedMotionOnlyCrossFades)
{
    // The arguments are progress, direction and reduced motion. At 0.25 the old text has faded to
    // 1 - 0.25 = 0.75 and the new one has reached 0.25; a negative offset is upwards, as y grows
    // downwards in Qt.
    const Motion::RollFrame up = Motion::numericRollFrame(0.25, 1, false);
    EXPECT_DOUBLE_EQ(up.oldOpacity, 0.75);
    EXPECT_DOUBLE_EQ(up.newOpacity, 0.25);
    EXPECT_LT(up.oldOffset, 0) << "a larger value pushes the old text up";
    EXPECT_GT(up.newOffset, 0);
    const Motion::RollFrame down = Motion::numericRollFrame(0.25, -1, false);
    EXPECT_GT(down.oldOffset, 0);
    EXPECT_LT(down.newOffset, 0);
    // Reduced motion drops the offsets but keeps the fade running at the same progress.
    const Motion::RollFrame reduced = Motion::numericRollFrame(0.25, 1, true);
    EXPECT_DOUBLE_EQ(reduced.oldOffset, 0);
    EXPECT_DOUBLE_EQ(reduced.newOffset, 0);
    EXPECT_DOUBLE_EQ(reduced.newOpacity, 0.25);
    // Progress beyond the end is held at 1: 1.5 gives a new text that is fully opaque and in
    // place.
    const Motion::RollFrame done = Motion::numericRollFrame(1.5, 1, false);
    EXPECT_DOUBLE_EQ(done.newOpacity, 1);
    EXPECT_DOUBLE_EQ(done.newOffset, 0);
}

TEST_F(MotionTest, AReplacedSymbolShrinksAwayAsTheNewOneGrowsInAndReducedMotionOnlyCrossFades)
{
    const Motion::SymbolReplaceFrame start = Motion::symbolReplaceFrame(0, false);
    EXPECT_DOUBLE_EQ(start.oldOpacity, 1);
    EXPECT_DOUBLE_EQ(start.oldScale, 1);
    EXPECT_DOUBLE_EQ(start.newOpacity, 0);
    // Midway both symbols are below full size, and their opacities add up to 1.
    const Motion::SymbolReplaceFrame half = Motion::symbolReplaceFrame(0.5, false);
    EXPECT_LT(half.oldScale, 1);
    EXPECT_LT(half.newScale, 1);
    EXPECT_DOUBLE_EQ(half.oldOpacity + half.newOpacity, 1);
    const Motion::SymbolReplaceFrame reduced = Motion::symbolReplaceFrame(0.5, true);
    EXPECT_DOUBLE_EQ(reduced.oldScale, 1);
    EXPECT_DOUBLE_EQ(reduced.newScale, 1);
    EXPECT_DOUBLE_EQ(reduced.newOpacity, 0.5);
    const Motion::SymbolReplaceFrame done = Motion::symbolReplaceFrame(1.5, false);
    EXPECT_DOUBLE_EQ(done.newOpacity, 1);
    EXPECT_DOUBLE_EQ(done.newScale, 1);
    EXPECT_DOUBLE_EQ(done.oldOpacity, 0);
}

// A symbol on screen that changes starts from the old picture and ends on the new one; one not yet
// shown simply changes.
TEST_F(MotionTest, AShownSymbolIsReplacedWithTheTransitionAndAHiddenOneAtOnce)
{
    for (const bool reduce : { false, true }) {
        SCOPED_TRACE(reduce ? "reduced motion" : "full motion");
        Motion::setReduceMotion(reduce);
        // This view is never put in a window. An empty replacedSymbol() means that no transition
        // is running.
        SymbolView hidden(QStringLiteral("doc.on.doc"), FontSpec(TextStyle::Title2), DesignTokens::primary());
        hidden.setSymbol(QStringLiteral("checkmark"));
        EXPECT_TRUE(hidden.replacedSymbol().isEmpty());

        auto* symbol = new SymbolView(QStringLiteral("doc.on.doc"), FontSpec(TextStyle::Title2), DesignTokens::primary());
        ControlWindow window(symbol);
        // Taken before the change, since it is the reference for the first frame of the
        // transition.
        const QImage before = symbol->grab().toImage();
        symbol->setSymbol(QStringLiteral("checkmark"));
        EXPECT_EQ(symbol->replacedSymbol(), QStringLiteral("doc.on.doc"));
        // The test has not waited since setSymbol(), so this grab catches the transition at its
        // start.
        EXPECT_EQ(symbol->grab().toImage(), before) << "the transition starts from the old symbol";
        ASSERT_TRUE(TestSupport::waitUntil([&] { return symbol->replacedSymbol().isEmpty(); }, 3000));
        // A view built with the new symbol has no transition behind it, so comparing whole
        // pictures shows up any remnant of the old symbol or a wrong final scale.
        auto* settled = new SymbolView(QStringLiteral("checkmark"), FontSpec(TextStyle::Title2), DesignTokens::primary());
        ControlWindow settledWindow(settled);
        const QImage after = settled->grab().toImage();
        EXPECT_EQ(symbol->grab().toImage(), after) << "and ends on the new one alone";
        // Without this, two symbols that happened to draw alike would let the comparisons above
        // pass with no change at all.
        EXPECT_NE(before, after);
    }
}

// A chip's symbol changes with the same transition: the check mark of a toggle chip switched on
// replaces its plus sign on screen, and a chip not yet shown simply changes.
TEST_F(MotionTest, AChipsSymbolIsReplacedWithTheSharedTransition)
{
    for (const bool reduce : { false, true }) {
        SCOPED_TRACE(reduce ? "reduced motion" : "full motion");
        Motion::setReduceMotion(reduce);
        ToggleChip hidden(QStringLiteral("Arbeitskosten (§ 35a EStG)"), false);
        hidden.setOn(true);
        EXPECT_TRUE(hidden.replacedSymbol().isEmpty());

        auto* chip = new ToggleChip(QStringLiteral("Arbeitskosten (§ 35a EStG)"), false);
        ControlWindow window(chip);
        // The chip must be in its window before it is switched, or the change would happen at once
        // as it does for the hidden one.
        chip->setOn(true);
        EXPECT_EQ(chip->symbol(), QStringLiteral("checkmark"));
        EXPECT_EQ(chip->replacedSymbol(), QStringLiteral("plus"));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return chip->replacedSymbol().isEmpty(); }, 3000));
        auto* settled = new ToggleChip(QStringLiteral("Arbeitskosten (§ 35a EStG)"), true);
        ControlWindow settledWindow(settled);
        // Polled rather than compared once, so a chip whose remaining drawing settles later than
        // its symbol still passes.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return chip->grab().toImage() == settled->grab().toImage(); }, 3000))
            << "it ends on the check mark alone";
    }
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
    // Read after the window has placed the card and before the reveal starts, so it is the resting
    // position the card must return to.
    const QPoint place = card->pos();
    Motion::reveal(card);
    // The graphics effect marks a reveal in progress; its removal is the signal that the card is
    // at rest and its position can be compared.
    EXPECT_TRUE(card->graphicsEffect());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !card->graphicsEffect(); }, 3000));
    EXPECT_EQ(card->pos(), place);
}

TEST_F(MotionTest, AnAnnouncementIsPostedAboutSixTenthsOfASecondLater)
{
    // Started before the post, so the measured time cannot come out shorter than the real delay.
    QElapsedTimer clock;
    clock.start();
    Motion::postAccessibilityAnnouncement(QStringLiteral("Ausgabe gespeichert"));
    // The last announcement is shared between tests, so each test posts a text of its own that an
    // earlier one cannot have left behind.
    EXPECT_NE(Motion::lastAnnouncement(), QStringLiteral("Ausgabe gespeichert"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return Motion::lastAnnouncement() == QStringLiteral("Ausgabe gespeichert"); }));
    // A bound of 590 instead of 600 leaves 10 ms for a timer that fires slightly early. There is
    // no tight upper bound, so a slow machine does not fail here.
    EXPECT_GE(clock.elapsed(), 590);
}

TEST_F(MotionTest, AnAnnouncementOutlivesTheWindowThatAskedForIt)
{
    {
        // The inner scope destroys the window right after the post, so the delayed announcement
        // has to arrive without it.
        auto* label = new QLabel(QStringLiteral("Blatt"));
        ControlWindow window(label);
        Motion::postAccessibilityAnnouncement(QStringLiteral("Beleg gesichert"));
    }
    EXPECT_TRUE(TestSupport::waitUntil([] { return Motion::lastAnnouncement() == QStringLiteral("Beleg gesichert"); }));
}

} // namespace
