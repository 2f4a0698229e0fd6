// A store that does not load: every window shows the failure screen instead of its content, the
// file is left as it was, and a successful retry brings the content back in the same window.
#include "LayoutCheck.h"
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/FocusedWindowTracker.h"
#include "ui/views/SheetDialog.h"
#include "app/StoreLoadFailureView.h"
#include "app/TallwickApp.h"
#include "app/WindowRoot.h"
#include "company/ActiveCompany.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <gmock/gmock.h>

namespace {

QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(FailureScreen, ReplacesEveryWindowsContentUntilARetrySucceeds)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Tallwick.sqlite"));
    {
        QFile corrupt(store);
        ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("Dies ist keine Datenbank, sondern eine Notiz.\n");
    }
    const QByteArray before = digest(store);
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, store, &defaults);
    ASSERT_TRUE(controller.loadState()->error().has_value());
    ActiveCompany company(defaults);
    {
        TallwickApp app([&]() -> AppServices { return { controller, company, defaults }; });
        app.openMainWindow();
        AppWindow* main = app.windows().windows().first();
        AppWindow* additional = app.windows().openAdditionalWindow();
        AppWindow* settings = app.windows().showSettingsWindow();
        for (AppWindow* window : { main, additional, settings }) {
            EXPECT_TRUE(window->root().showsFailureScreen());
            EXPECT_NE(qobject_cast<StoreLoadFailureView*>(window->root().failureScreen()), nullptr);
            EXPECT_EQ(window->root().content(), nullptr);
            EXPECT_EQ(window->appState(), nullptr);
        }
        main->activateWindow();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == main; }));
        EXPECT_EQ(app.focus().focusedAppState(), nullptr);

        EXPECT_THAT(LayoutCheck::picture(main, QCoreApplication::applicationDirPath(), QStringLiteral("store-failure.png")),
            testing::IsEmpty());
        EXPECT_GT(QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("store-failure.png"))).size(), 0);

        // Retrying on the unreadable file fails and leaves it alone.
        auto* screen = static_cast<StoreLoadFailureView*>(main->root().failureScreen());
        screen->retryButton()->click();
        EXPECT_TRUE(screen->retryFailed());
        EXPECT_TRUE(main->root().showsFailureScreen());
        EXPECT_EQ(digest(store), before);

        // The user moved the file away: the retry opens a fresh store and every window its content.
        ASSERT_TRUE(QFile::rename(store, store + QStringLiteral(".beiseite")));
        screen->retryButton()->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !main->root().showsFailureScreen(); }));
        for (AppWindow* window : { main, additional, settings }) {
            EXPECT_FALSE(window->root().showsFailureScreen());
            EXPECT_NE(window->root().content(), nullptr);
        }
        EXPECT_NE(main->appState(), nullptr);
        EXPECT_NE(additional->appState(), nullptr);
        EXPECT_NE(main->appState(), additional->appState());
    }
    EXPECT_EQ(digest(store + QStringLiteral(".beiseite")), before);
}
