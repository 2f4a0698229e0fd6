// The feedback package in the shell: its screen in the sidebar, the unread counter on the row, and
// the configuration that only an https address in the settings starts.
#include "ShellFixture.h"

#include "app/ContentView.h"
#include "app/SidebarView.h"
#include "app/TallwickApp.h"
#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/Pellaro.h"
#include "Pellaro/views/PellaroView.h"
#include "Pellaro/views/StatusBadge.h"

#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FeedbackShell : public AppShellTest
{
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        Pellaro::resetForTests();
        FeedbackResponseTracker::shared().resetForTests(
            std::make_unique<QSettings>(m_seen.filePath(QStringLiteral("s.ini")), QSettings::IniFormat));
    }
    QTemporaryDir m_seen;
};

TEST_F(FeedbackShell, TheSidebarOpensTheFeedbackScreenAndItsRowCountsUnreadAnswers)
{
    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    QWidget* trailing = sidebar.list().itemWidget(sidebar.row(AppTab::feedback));
    ASSERT_NE(trailing, nullptr);
    auto* badge = trailing->findChild<PellaroBadge*>(QStringLiteral("feedbackUnreadBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isHidden());

    FeedbackItem answered;
    answered.id = QStringLiteral("b1");
    answered.kind = FeedbackKind::bug;
    answered.isMine = true;
    answered.adminResponse = QStringLiteral("Behoben.");
    answered.adminResponseAt = 100;
    FeedbackResponseTracker::shared().setItems(FeedbackKind::bug, { answered });
    EXPECT_EQ(badge->count(), 1);
    EXPECT_FALSE(badge->isHidden());
    // Answers come only from a configured server, and this window has none: the screen below is
    // seen as an unconfigured installation sees it, with nothing counted.
    FeedbackResponseTracker::shared().setItems(FeedbackKind::bug, {});
    EXPECT_EQ(badge->count(), 0);
    EXPECT_TRUE(badge->isHidden());

    window->appState()->select(AppTab::feedback);
    auto* screen = qobject_cast<PellaroView*>(sidebar.screen());
    ASSERT_NE(screen, nullptr);
    // No server is set up here: the screen says so and asks nobody.
    EXPECT_FALSE(screen->isConfiguredState());
    TestSupport::deliverQueued();
    // The dashboard it replaced goes with the next turn of the application's loop; the picture is
    // taken after it, as the user sees the section.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestSupport::deliverQueued();
    window->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("feedback-in-shell.png")));
}

TEST_F(FeedbackShell, OnlyAnHttpsAddressInTheSettingsLetsTheKeyringBeAsked)
{
    for (const char* address : { "", "http://feedback.example/", "kein-url" }) {
        m_defaults->setValue(QString::fromLatin1(TallwickApp::feedbackBaseURLKey), QString::fromLatin1(address));
        TallwickApp::configureFeedback(*m_defaults);
        TestSupport::deliverQueued();
        EXPECT_FALSE(Pellaro::configuration().has_value()) << address;
    }
}

} // namespace
