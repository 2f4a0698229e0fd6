// The action bridges: a trigger runs its action once per change to true and always reads false
// afterwards; the dismiss views close their sheet.
#include "WidgetTestSupport.h"
#include "ui/views/DismissBridge.h"
#include "ui/views/DismissOnAppear.h"
#include "ui/views/ReviewRequestBridge.h"

#include <QDialog>

// Each test parents a bridge to a stack-built host widget or dialog and sets its trigger, or shows
// the dialog for the view that acts on appearing. The bridges report through a counter, the
// application's window list or the dialog's result. Most checks read the outcome straight after
// the trigger; only the last test polls for it.
TEST(BridgeTest, EachChangeToTrueRunsTheActionOnceAndResetsTheTrigger)
{
    QWidget host;
    int requests = 0;
    // Starts true, so the later false can only come from the action having run and found its
    // trigger already reset.
    bool triggerWhenRun = true;
    ReviewRequestBridge* bridge = nullptr;
    bridge = new ReviewRequestBridge(
        [&] {
            ++requests;
            triggerWhenRun = bridge->trigger();
        },
        &host);
    bridge->setTrigger(true);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(triggerWhenRun);
    EXPECT_FALSE(bridge->trigger());
    bridge->setTrigger(true);
    EXPECT_EQ(requests, 2);
    bridge->setTrigger(false);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(bridge->size(), QSize(0, 0));
}

TEST(BridgeTest, ThePlatformReviewRequestShowsNothing)
{
    QWidget host;
    auto* bridge = new ReviewRequestBridge(&host);
    host.show();
    // Counted after show(), so the host is in both numbers.
    const int windowsBefore = int(QApplication::topLevelWidgets().size());
    bridge->setTrigger(true);
    TestSupport::deliverQueued();
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windowsBefore);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(BridgeTest, TheDismissBridgeRejectsItsSheet)
{
    QDialog sheet;
    auto* bridge = new DismissBridge(&sheet);
    sheet.show();
    bridge->setTrigger(true);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST(BridgeTest, DismissOnAppearClosesTheSheetItIsShownIn)
{
    QDialog sheet;
    new DismissOnAppear(&sheet);
    sheet.show();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !sheet.isVisible(); }, 2000));
}
