// Window frames: a reopened window takes the last closed frame, a launch opens where the last window
// was, further windows open offset, and a frame off every screen is brought back.
#include "ShellFixture.h"

#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/TallwickApp.h"
#include "app/WindowFrames.h"

#include <QGuiApplication>
#include <QScreen>

// Plain arithmetic on rectangles, with no window and no application fixture, so the screens can be
// laid out freely.
TEST(WindowFramesAlone, BringsFramesBackOntoAScreen)
{
    // Two screens side by side with different heights: the left one ends at y 1080, the right one
    // at 1024.
    const QRect left(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    // Each case holds the frame, the expected result and a message. The frame across both has 420
    // of its 1100 points on the left and 680 on the right, so it moves to x 1920. The one sticking
    // out ends at 1200 and goes up to 1080 - 600 = 480. Centred means (1920 - 1100) / 2 = 410 and
    // (1080 - 700) / 2 = 190. The sliver has 30 points on the left; on the right it ends at 1200
    // and goes up to 1024 - 700 = 324.
    const std::tuple<QRect, QRect, const char*> cases[] = {
        { QRect(100, 100, 1100, 700), QRect(100, 100, 1100, 700), "on screen: unchanged" },
        { QRect(2000, 50, 900, 600), QRect(2000, 50, 900, 600), "on the second screen: unchanged" },
        { QRect(1500, 100, 1100, 700), QRect(1920, 100, 1100, 700), "across both: pulled onto the screen it overlaps most" },
        { QRect(1000, 600, 800, 600), QRect(1000, 480, 800, 600), "sticking out below: pulled up" },
        { QRect(-5000, -5000, 1100, 700), QRect(410, 190, 1100, 700), "off every screen: centred on the first" },
        { QRect(1890, 500, 1100, 700), QRect(1920, 324, 1100, 700), "a sliver on the first screen does not count" },
        { QRect(10, 10, 4000, 3000), QRect(0, 0, 1920, 1080), "larger than the screen: shrunk to it" },
    };
    // The order of the screens matters: a frame that touches none goes to the first in the list.
    for (const auto& [frame, expected, what] : cases)
        EXPECT_EQ(WindowFrames::fitted(frame, { left, right }), expected) << what;
}

TEST(WindowFramesAlone, ReadsOnlyWellFormedFrames)
{
    EXPECT_EQ(WindowFrames::parse(QStringLiteral("120 80 1100 700")), QRect(120, 80, 1100, 700));
    // A negative position is valid, as a screen may lie to the left of the first one; a width or
    // height has to be positive.
    EXPECT_EQ(WindowFrames::parse(QStringLiteral("-40 0 900 600")), QRect(-40, 0, 900, 600));
    for (const QString& broken : { QStringLiteral(""), QStringLiteral("1 2 3"), QStringLiteral("a b c d"),
             QStringLiteral("0 0 0 700"), QStringLiteral("0 0 900 -1"), QStringLiteral("{{0, 0}, {900, 600}}") })
        EXPECT_FALSE(WindowFrames::parse(broken)) << qPrintable(broken);
    // What text() writes, parse() must read back unchanged, because stored frames pass through
    // both.
    EXPECT_EQ(WindowFrames::parse(WindowFrames::text(QRect(5, 6, 700, 500))), QRect(5, 6, 700, 500));
}

// Runs the real application with its windows. Frames live in two places: in memory at
// windows().frames() for as long as the application object lives, and as text in m_defaults for
// the next launch.
class WindowFrameRestore : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        addMainProfile(QStringLiteral("Muster GmbH"));
        m_screen = QGuiApplication::primaryScreen()->availableGeometry();
        m_app = std::make_unique<TallwickApp>([this] { return services(); });
    }
    void TearDown() override
    {
        // The application goes before the base fixture is torn down, as it was built on that
        // fixture's services.
        m_app.reset();
        ShellTest::TearDown();
    }
    // The name is the kind of window, such as SettingsWindowRoot, so windows of one kind share a
    // stored frame.
    QString key(const QString& name) const { return QString::fromLatin1(WindowFrames::keyPrefix) + name; }
    // A frame of the settings window (at least 600 × 500) well inside the small test screen.
    QRect someFrame(int offset) const
    {
        // The offset gives each test a frame of its own, so that a match is no accident:
        // someFrame(15) starts 35 points in from the corner of the screen.
        return QRect(m_screen.left() + 20 + offset, m_screen.top() + 20 + offset, 640, 520);
    }
    AppWindow* openSettings()
    {
        AppWindow* settings = m_app->windows().showSettingsWindow();
        TestSupport::deliverQueued();
        return settings;
    }

    QRect m_screen;
    std::unique_ptr<TallwickApp> m_app;
};

TEST_F(WindowFrameRestore, AReopenedWindowTakesTheLastClosedFrame)
{
    const QString name = QStringLiteral("SettingsWindowRoot");
    AppWindow* window = openSettings();
    const QRect frame = someFrame(15);
    window->setGeometry(frame);
    // The window system may apply the geometry late. The ASSERT after the wait prints the geometry
    // really reached, which the wait alone would not.
    TestSupport::waitUntil([&] { return window->geometry() == frame; });
    ASSERT_EQ(window->geometry(), frame);
    window->close();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_app->windows().windows().isEmpty(); }));
    EXPECT_EQ(m_app->windows().frames().closedFrame(name), frame);
    EXPECT_EQ(WindowFrames::parse(m_defaults->stringValue(key(name))), frame) << "kept for the next launch as well";

    AppWindow* reopened = openSettings();
    EXPECT_EQ(reopened->geometry(), frame);
    // Opening uses up the frame in memory, so a second window of this kind would not land exactly
    // on top of the first.
    EXPECT_FALSE(m_app->windows().frames().closedFrame(name)) << "taken";
    // Main windows keep a frame of their own.
    EXPECT_FALSE(m_app->windows().frames().storedFrame(QStringLiteral("MainWindowRoot")));
}

TEST_F(WindowFrameRestore, FurtherWindowsOpenOffsetAndOnlyTheLastClosedOneCounts)
{
    AppWindow* first = m_app->windows().openMainWindow();
    TestSupport::deliverQueued();
    AppWindow* further = m_app->windows().openAdditionalWindow();
    TestSupport::deliverQueued();
    EXPECT_EQ(further->geometry().top(), first->geometry().top() + WindowFrames::cascadeOffset);
    further->close();
    TestSupport::deliverQueued();
    // The frame is kept only when the last window of its kind closes; while the first is still
    // open, closing the further one records nothing.
    EXPECT_FALSE(m_app->windows().frames().closedFrame(QStringLiteral("MainWindowRoot"))) << "one of two closed";
    // Read before closing, as the window may be gone afterwards.
    const QRect last = first->geometry();
    first->close();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_app->windows().windows().isEmpty(); }));
    EXPECT_EQ(m_app->windows().frames().closedFrame(QStringLiteral("MainWindowRoot")), last);
}

TEST_F(WindowFrameRestore, ALaunchOpensWhereTheLastWindowWasAndIgnoresBrokenFrames)
{
    const QRect stored = someFrame(25);
    // SetUp has already built the application, so this test also relies on stored frames being
    // read when a window opens and not when the application starts.
    m_defaults->setValue(key(QStringLiteral("SettingsWindowRoot")), WindowFrames::text(stored));
    m_defaults->setValue(key(QStringLiteral("MainWindowRoot")), QStringLiteral("kaputt"));
    EXPECT_EQ(openSettings()->geometry(), stored);
    AppWindow* main = m_app->windows().openMainWindow();
    // On a screen of 800 × 600, for example, boundedTo() turns 1100 × 700 into 800 × 600.
    EXPECT_EQ(main->size(), QSize(1100, 700).boundedTo(m_screen.size())) << "its own default size, as far as it fits";
    EXPECT_TRUE(m_screen.contains(main->geometry()));
}

TEST_F(WindowFrameRestore, WithoutAFrameEachKindOpensCentredInsideTheScreen)
{
    for (AppWindow* window : { openSettings(), m_app->windows().openMainWindow() }) {
        SCOPED_TRACE(qPrintable(WindowFrames::text(window->geometry())));
        // The size fits; the platform's frame may push the content by a few points.
        EXPECT_LE(window->width(), m_screen.width());
        EXPECT_LE(window->height(), m_screen.height());
        EXPECT_TRUE(m_screen.contains(window->geometry().topLeft()));
        // The frame with its borders is measured, and a few points are allowed for rounding and
        // uneven borders.
        EXPECT_LE(std::abs(window->frameGeometry().center().x() - m_screen.center().x()), 4);
    }
}

TEST_F(WindowFrameRestore, AWindowClosedMaximisedOpensMaximisedOverItsFrame)
{
    const QString name = QStringLiteral("SettingsWindowRoot");
    AppWindow* window = openSettings();
    const QRect frame = someFrame(10);
    // Set before maximising, as this is the frame the window has to remember underneath.
    window->setGeometry(frame);
    TestSupport::deliverQueued();
    window->showMaximized();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isMaximized(); }));
    window->close();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_app->windows().windows().isEmpty(); }));

    // The next launch reads the stored frame and state.
    m_app.reset();
    m_app = std::make_unique<TallwickApp>([this] { return services(); });
    AppWindow* reopened = openSettings();
    EXPECT_TRUE(reopened->isMaximized());
    EXPECT_EQ(reopened->normalGeometry(), frame) << "un-maximised it returns to its frame";
    reopened->showNormal();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !reopened->isMaximized(); }));
    reopened->close();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_app->windows().windows().isEmpty(); }));
    // Closing at normal size must take back the stored flag, or the following window would open
    // maximised again.
    EXPECT_FALSE(m_defaults->boolValue(QString::fromLatin1(WindowFrames::maximizedKeyPrefix) + name));
}

TEST_F(WindowFrameRestore, AFrameOffEveryScreenIsBroughtBack)
{
    // The text is well formed, so parse() accepts it; it is the fitting to the screens that has to
    // centre it.
    m_defaults->setValue(key(QStringLiteral("SettingsWindowRoot")), QStringLiteral("-9000 -9000 640 520"));
    AppWindow* window = openSettings();
    EXPECT_TRUE(m_screen.contains(window->geometry()));
    EXPECT_EQ(window->geometry().center(), m_screen.center());
}
