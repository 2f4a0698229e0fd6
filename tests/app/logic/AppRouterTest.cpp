// The request router alone, over stand-in windows: which window is current, which section takes a
// route, and when a window is opened for a request nobody took.
#include "TestSupport.h"

#include "app/logic/AppRouter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window as the router sees it; the test says whether it holds unsaved input.
class StandInWindow : public RoutedWindow
{
public:
    bool holdsUnsavedInput() const override { return unsaved; }
    bool unsaved = false;
};

} // namespace

TEST(AppRouterAlone, KeepsTheCurrentWindowAndFallsBackToTheLastRegisteredOne)
{
    AppRouter router;
    EXPECT_FALSE(router.hasUnsavedChanges()) << "no window";
    auto first = std::make_unique<StandInWindow>();
    auto second = std::make_unique<StandInWindow>();
    router.registerWindow(first.get());
    router.registerWindow(second.get());
    EXPECT_EQ(router.current(), first.get()) << "the first registered window becomes current";
    router.registerWindow(first.get());
    EXPECT_EQ(router.windows(), (QList<RoutedWindow*> { second.get(), first.get() })) << "registered once, now last";

    router.setCurrent(second.get());
    second->unsaved = true;
    EXPECT_TRUE(router.hasUnsavedChanges());
    router.unregisterWindow(second.get());
    EXPECT_EQ(router.current(), first.get());
    EXPECT_FALSE(router.hasUnsavedChanges());

    // A window that goes away without unregistering is dropped from the list.
    first.reset();
    EXPECT_TRUE(router.windows().isEmpty());
    EXPECT_EQ(router.current(), nullptr);
}

TEST(AppRouterAlone, RoutesEveryRequestToItsSection)
{
    const std::pair<AppRoute, AppTab> cases[] = {
        { AppRoute::newInvoice(), AppTab::invoices },
        { AppRoute::newQuote(QUuid::createUuid()), AppTab::quotes },
        { AppRoute::invoice(QUuid::createUuid()), AppTab::invoices },
        { AppRoute::client(QUuid::createUuid()), AppTab::clients },
        { AppRoute::captureReceipt(), AppTab::dashboard },
    };
    for (const auto& [route, tab] : cases)
        EXPECT_EQ(AppRouter::section(route.kind()), tab) << int(route.kind());
}

TEST(AppRouterAlone, OpensOneWindowOnlyForAnUntakenRequestWhenNoneIsOpen)
{
    AppRouter router;
    int opened = 0;
    router.setWindowOpener([&] { ++opened; });
    router.open(AppRoute::newInvoice());
    // A second request replaces the first: the first one's watchdog opens nothing.
    router.open(AppRoute::newQuote());
    TestSupport::waitPastTimersOf(AppRouter::windowWatchdogMs);
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(router.pending());
    EXPECT_EQ(router.pending()->route, AppRoute::newQuote());

    // With a window registered nothing is opened, even though nobody took the request.
    StandInWindow window;
    router.registerWindow(&window);
    router.open(AppRoute::captureReceipt());
    TestSupport::waitPastTimersOf(AppRouter::windowWatchdogMs);
    EXPECT_EQ(opened, 1);

    // A request taken before the watchdog runs needs no window either.
    router.unregisterWindow(&window);
    router.open(AppRoute::newInvoice());
    router.consume(*router.pending());
    TestSupport::waitPastTimersOf(AppRouter::windowWatchdogMs);
    EXPECT_EQ(opened, 1);
}
