// A backup opened with the application is restored in exactly one window: the active one, once it is
// ready; a window that already shows a restore lets the request wait until its sheet has closed.
#include "ShellFixture.h"
#include "app/AppDelegate.h"
#include "app/AppWindows.h"
#include "app/ContentView.h"
#include "app/TallwickApp.h"
#include "app/logic/BackupOpenRequests.h"
#include "backup/views/BackupRestoreSheet.h"

#include <gtest/gtest.h>

namespace backupOpenHostTest {

class BackupOpenHost : public AppShellTest
{
protected:
    void TearDown() override
    {
        BackupOpenRequests::shared().setPending(std::nullopt);
        AppShellTest::TearDown();
    }

    QString file(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(BackupOpenHost, TheActiveWindowTakesTheRequestOnceAndABusyOneLetsTheNextWait)
{
    AppWindow* first = openWindow();
    AppWindow* second = openWindow();
    ContentView* one = contentOf(first);
    ContentView* two = contentOf(second);
    ASSERT_EQ(BackupOpenRequests::shared().activeWindow(), two->windowID());

    m_app->openFiles({ file("Eins.twbackup") });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return two->restoreSheet() != nullptr; }));
    EXPECT_EQ(two->restoreSheet()->session().fileURL(), file("Eins.twbackup"));
    EXPECT_EQ(one->restoreSheet(), nullptr);
    EXPECT_FALSE(BackupOpenRequests::shared().pending().has_value());
    EXPECT_FALSE(two->isReadyForBackup());

    // The second window is busy with its restore: a further backup waits for it, not for the other.
    m_app->openFiles({ file("Zwei.twbackup") });
    TestSupport::deliverQueued();
    ASSERT_TRUE(BackupOpenRequests::shared().pending().has_value());
    EXPECT_EQ(one->restoreSheet(), nullptr);

    BackupRestoreSheet* sheet = two->restoreSheet();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->session().phase() == BackupRestoreSession::Phase::failed; }));
    sheet->close();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return two->restoreSheet() && two->restoreSheet()->session().fileURL() == file("Zwei.twbackup"); }));
    EXPECT_EQ(one->restoreSheet(), nullptr);
    EXPECT_FALSE(BackupOpenRequests::shared().pending().has_value());

    // The key window wins once it has become key.
    two->restoreSheet()->close();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return two->restoreSheet() == nullptr; }));
    ASSERT_TRUE(activate(first));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return BackupOpenRequests::shared().activeWindow() == one->windowID(); }));
    m_app->openFiles({ file("Drei.twbackup") });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return one->restoreSheet() != nullptr; }));
    EXPECT_EQ(two->restoreSheet(), nullptr);
}

TEST_F(BackupOpenHost, AWindowThatGoesAwayHandsTheActiveRoleToTheOneRegisteredLast)
{
    BackupOpenRequests requests;
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    requests.registerWindow(a);
    requests.registerWindow(b);
    requests.registerWindow(c);
    requests.markActive(a);
    // A window registered again keeps its place.
    requests.registerWindow(b);
    EXPECT_EQ(requests.windows(), (QList<QUuid> { a, b, c }));
    EXPECT_EQ(requests.activeWindow(), b);
    requests.unregisterWindow(b);
    EXPECT_EQ(requests.activeWindow(), c);
    // An unregistered window cannot become active.
    requests.markActive(b);
    EXPECT_EQ(requests.activeWindow(), c);

    requests.setPending(BackupRestoreItem { QUuid::createUuid(), QStringLiteral("/x.twbackup") });
    EXPECT_FALSE(requests.takePending(a).has_value());
    EXPECT_TRUE(requests.pending().has_value());
    EXPECT_TRUE(requests.takePending(c).has_value());
    EXPECT_FALSE(requests.takePending(c).has_value());

    requests.unregisterWindow(c);
    requests.unregisterWindow(a);
    EXPECT_FALSE(requests.activeWindow().has_value());
    requests.setPending(BackupRestoreItem { QUuid::createUuid(), QStringLiteral("/y.twbackup") });
    EXPECT_FALSE(requests.takePending(a).has_value());
    EXPECT_TRUE(requests.pending().has_value());
}

} // namespace backupOpenHostTest
