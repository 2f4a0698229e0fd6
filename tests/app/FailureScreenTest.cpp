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
#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <gmock/gmock.h>

namespace {

// The SHA-256 of the whole file, so that two calls tell whether any byte changed between them. A
// file that cannot be opened gives an empty array, which never equals the 32 bytes of a real
// digest, so a store gone missing counts as a difference.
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
        // The block ends the QFile's life, which flushes and closes it before digest() and the
        // controller read the path.
        QFile corrupt(store);
        ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("Dies ist keine Datenbank, sondern eine Notiz.\n");
    }
    // Taken before the controller first touches the file, so that a write during the failed load
    // would show as well.
    const QByteArray before = digest(store);
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, store, &defaults);
    ASSERT_TRUE(controller.loadState()->error().has_value());
    ActiveCompany company(defaults);
    {
        // The lambda captures by reference, so controller, company and defaults have to outlive
        // app. The block also ends app and its windows before the last digest is taken.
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
        // The window has to be active before the tracker is asked: with no active window, a null
        // app state would say nothing about the failure screen.
        main->activateWindow();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == main; }));
        EXPECT_EQ(app.focus().focusedAppState(), nullptr);

        EXPECT_THAT(LayoutCheck::picture(main, QCoreApplication::applicationDirPath(), QStringLiteral("store-failure.png")),
            testing::IsEmpty());
        // QFileInfo gives 0 for a file that does not exist, so this also proves that the picture
        // was written.
        EXPECT_GT(QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("store-failure.png"))).size(), 0);

        // Retrying on the unreadable file fails and leaves it alone.
        auto* screen = static_cast<StoreLoadFailureView*>(main->root().failureScreen());
        // The result is read right after the click, without waiting: a failed retry has to be
        // settled by the time click() returns.
        screen->retryButton()->click();
        EXPECT_TRUE(screen->retryFailed());
        EXPECT_TRUE(main->root().showsFailureScreen());
        EXPECT_EQ(digest(store), before);

        // The user moved the file away: the retry opens a fresh store and every window its content.
        ASSERT_TRUE(QFile::rename(store, store + QStringLiteral(".beiseite")));
        screen->retryButton()->click();
        // Only the main window is waited for. The other two are checked straight after it, so the
        // one click has to bring back all three together.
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

// A store damaged on disk: the screen's face says so, and once the user has put the intact copy
// back, "Erneut versuchen" opens it with everything in it.
TEST(FailureScreen, SaysTheCauseOnItsFaceAndARetryOpensTheStoreOnceTheCauseIsGone)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Tallwick.sqlite"));
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    QByteArray intact;
    {
        PersistenceController writer(false, store, &defaults);
        for (int i = 0; i < 40; ++i)
            writer.viewContext().insert<Client>()->setLastName(QStringLiteral("Kundin %1").arg(i));
        ASSERT_TRUE(writer.viewContext().saveIfChanged().ok());
        // The store is closed before its file is read and overwritten by hand below, so no open
        // connection stands between the test and the bytes.
        ASSERT_TRUE(writer.closeStore());
    }
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        intact = file.readAll();
        ASSERT_GT(intact.size(), 8192);
        // Everything behind the file's header overwritten, as a failing disk leaves it.
        file.seek(100);
        // readAll() left the position at the end, hence the seek. Writing size - 100 bytes from
        // offset 100 ends exactly at the old end: a file of 20480 bytes gets 20380 new ones and
        // keeps its length.
        file.write(QByteArray(intact.size() - 100, '\x5a'));
    }
    PersistenceController controller(false, store, &defaults);
    ASSERT_TRUE(controller.loadState()->error().has_value());
    ActiveCompany company(defaults);
    TallwickApp app([&]() -> AppServices { return { controller, company, defaults }; });
    app.openMainWindow();
    AppWindow* main = app.windows().windows().first();
    auto* screen = qobject_cast<StoreLoadFailureView*>(main->root().failureScreen());
    ASSERT_NE(screen, nullptr);
    // Zero-width spaces in the label's text are taken out, as they would break both the comparison
    // with the description and the search for the path.
    const QString cause = screen->causeLabel()->text().remove(QChar(0x200B));
    EXPECT_TRUE(screen->causeLabel()->isVisible());
    EXPECT_EQ(cause, controller.loadState()->error()->description());
    EXPECT_TRUE(cause.contains(QStringLiteral("beschädigt"))) << qPrintable(cause);
    EXPECT_TRUE(cause.contains(store)) << qPrintable(cause);

    screen->retryButton()->click();
    EXPECT_TRUE(screen->retryFailed());

    {
        QFile file(store);
        // The intact copy replaces the whole content, and the block closes the file before the
        // retry opens it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(intact);
    }
    screen->retryButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !main->root().showsFailureScreen(); }));
    EXPECT_NE(main->root().content(), nullptr);
    // Asked of the same controller that failed at first, so the retry must have opened the store
    // in place. A failed count becomes -1 and cannot pass for 40.
    EXPECT_EQ(controller.viewContext().count(Client::fetchRequest()).valueOr(-1), 40);
}
