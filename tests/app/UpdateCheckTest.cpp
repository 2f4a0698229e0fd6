// The update notice and menu item: a newer version is offered with its download, and the menu item
// works without a feed.
#include "ShellFixture.h"
#include "logic/UpdateCheckFixture.h"

#include "app/AppMenus.h"
#include "app/logic/UpdateChecker.h"
#include "app/UpdateNotice.h"
#include "store/LocalizedStrings.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>

namespace {

using LocalizedStrings::text;

// The tests run against m_server, which answers with a prepared reply, and m_defaults, which holds
// the feed address, so no real feed is asked.
class UpdateCheckTest : public UpdateCheckFixture
{
protected:
    void TearDown() override
    {
        // The notices are windows of their own.
        deleteOpenWindows();
        TestSupport::deliverQueued();
    }
};

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedWithItsDownload)
{
    m_server.answer(R"({"version": "1.10.0", "url": "https://downloads.example.org/quorvel_1.10.0_amd64.deb",
        "notes": "Mahnungen mit Zinsen"})");
    useFeed(m_server.url());
    // The versions are chosen so that comparing them as text fails: "1.10.0" sorts before "1.9.2",
    // and only a comparison by number sees that 10 is greater than 9.
    UpdateChecker checker(*m_defaults, QStringLiteral("1.9.2"));
    const UpdateChecker::Outcome outcome = run(checker);
    // Both ASSERTs guard the dereferencing of the offer below; on failure the reason is printed.
    ASSERT_EQ(outcome.kind, UpdateChecker::Outcome::Kind::available) << qPrintable(outcome.reason);
    ASSERT_TRUE(outcome.offer.has_value());
    EXPECT_EQ(outcome.offer->version, QStringLiteral("1.10.0"));
    EXPECT_EQ(outcome.offer->downloadURL, QUrl(QStringLiteral("https://downloads.example.org/quorvel_1.10.0_amd64.deb")));
    EXPECT_EQ(m_server.requests(), 1);

    // The notice names both versions and hands the download to the opener.
    QList<QUrl> opened;
    // The opener only records the address, so the click starts no browser.
    QMessageBox* notice = UpdateNotice::present(nullptr, outcome, checker.currentVersion(), [&](const QUrl& url) { opened.append(url); });
    EXPECT_TRUE(notice->informativeText().startsWith(QStringLiteral("Quorvel 1.10.0 ist verfügbar.\n\n")));
    EXPECT_TRUE(notice->informativeText().contains(QStringLiteral("1.9.2")));
    EXPECT_TRUE(notice->informativeText().contains(QStringLiteral("Mahnungen mit Zinsen")));
    auto* download = notice->findChild<QPushButton*>(QStringLiteral("download"));
    ASSERT_NE(download, nullptr);
    download->click();
    // Comparing the whole list also shows that one click opens the address exactly once.
    EXPECT_EQ(opened, QList<QUrl>({ outcome.offer->downloadURL }));
}

// Runs in the whole application, since the menu item belongs to its menus.
class UpdateMenuTest : public AppShellTest
{
};

TEST_F(UpdateMenuTest, TheMenuItemWorksAndSaysWhenNoFeedIsSetUp)
{
    QAction* item = m_app->menus().checkForUpdates();
    // Without a feed the item stays enabled and explains itself in its status tip.
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->statusTip(), text(QStringLiteral("update.noFeed.tip")));
    item->trigger();
    QMessageBox* notice = nullptr;
    // The notice is a window of its own and the trigger returns no pointer, so it is searched for
    // by object name among the top-level windows.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->objectName() == QStringLiteral("updateNotice"))
                notice = box;
        }
        return notice != nullptr;
    }));
    EXPECT_TRUE(notice->informativeText().startsWith(text(QStringLiteral("update.noFeed")) + QStringLiteral("\n\n")));
    notice->close();
}

} // namespace
